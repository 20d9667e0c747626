// Main window: the adapter's connection. It is opened on the port given on
// the command line (or the default one), watched for a loss by the receive
// worker, and opened again from the window menu's "Reconnect" without
// restarting the program.
#include "connection_texts.h"
#include "main_dialog.h"
#include "program_state.h"
#include "receive_worker.h"

#include <vector>

namespace {

constexpr const char* kReconnectMenuText = "&Reconnect to CAN BUS device";
// The longest port name the status box shows (the library takes no longer).
constexpr std::uint32_t kPortNameBuffer = 260;

}  // namespace

std::int32_t CTQR7300_CAN_UtilityDlg::OpenAdapter() {
    m_portName = m_requestedPort.IsEmpty() ? DefaultPortName() : m_requestedPort;
    // An empty name opens the default port: TQR7300_CAN_PORT, else the adapter's port 3.
    const std::int32_t result =
        TQR7300_CAN_Open(m_requestedPort.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_requestedPort), &m_adapter);
    if (result != TQR7300_CAN_OK) {
        m_adapter = nullptr;
        return result;
    }
    std::vector<char> name(kPortNameBuffer, '\0');
    if (TQR7300_CAN_Adapter_PortName(m_adapter, name.data(), kPortNameBuffer) == TQR7300_CAN_OK && name[0] != '\0') {
        m_portName = name.data();
    }
    return result;
}

void CTQR7300_CAN_UtilityDlg::CloseAdapter() {
    // A worker still held up in the library is released by the close and
    // finds the handle closed from then on.
    if (m_adapter != nullptr) {
        TQR7300_CAN_Close(m_adapter);
        m_adapter = nullptr;
    }
}

void CTQR7300_CAN_UtilityDlg::OfferReconnect() {
    if (m_reconnectOffered) {
        return;
    }
    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        systemMenu->AppendMenu(MF_STRING, IDM_RECONNECT, kReconnectMenuText);
        m_reconnectOffered = true;
    }
}

void CTQR7300_CAN_UtilityDlg::Reconnect() {
    StopAutoSend();
    EnableCommandButtons(FALSE);
    // What the worker took before it stopped still reaches the log.
    OnReceivedLines(0, 0);
    StopReceiving();
    CloseAdapter();
    const std::int32_t opened = OpenAdapter();
    if (opened != TQR7300_CAN_OK) {
        m_status.SetWindowText(ConnectFailedText(m_portName, opened));
        return;
    }
    m_status.SetWindowText("Connect to CAN BUS device success.");
    StartReceiving();
}

LRESULT CTQR7300_CAN_UtilityDlg::OnAdapterLost(WPARAM wParam, LPARAM lParam) {
    if (m_adapter == nullptr || static_cast<std::uint32_t>(lParam) != m_receiveSession) {
        return 0;  // from the worker of a connection already closed
    }
    StopAutoSend();
    EnableCommandButtons(FALSE);
    OnReceivedLines(0, 0);
    StopReceiving();
    CloseAdapter();
    m_status.SetWindowText(AdapterLostText(m_portName, static_cast<std::int32_t>(wParam)));
    OfferReconnect();
    return 0;
}
