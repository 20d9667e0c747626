// Main window: composing a message from the message controls, sending it
// once ("Send") or periodically under window timer 1 ("Start Send").
#include "can_ids.h"
#include "can_library.h"
#include "decimal_text.h"
#include "log_lines.h"
#include "main_dialog.h"
#include "program_state.h"

#include <cstdint>

namespace {

constexpr UINT_PTR kAutoSendTimer = 1;
// The identifier edit is read as at most 63 characters, each data edit as at most 15.
constexpr int kIdEditBuffer = 64;
constexpr int kDataEditBuffer = 16;

}  // namespace

void CTQR7300_CAN_UtilityDlg::SendMessageOnce() {
    CANMessage message = {};
    message.ID = static_cast<std::uint32_t>(ReadHexEdit(m_messageId, kIdEditBuffer));
    // Without a selection a field reads 0xFFFF, which the library refuses.
    message.IDE = static_cast<std::uint16_t>(m_messageIde.GetCurSel());
    message.RTR = static_cast<std::uint16_t>(m_messageRtr.GetCurSel());
    message.DLC = static_cast<std::uint16_t>(m_messageDlc.GetCurSel());
    // Every data edit is read, whatever the DLC; the library sends the first DLC bytes.
    for (int i = 0; i < 8; ++i) {
        message.Data[i] = static_cast<std::uint8_t>(ReadHexEdit(m_data[i], kDataEditBuffer) & 0xFF);
    }

    // The identifier keeps 11 bits for a standard frame, 29 otherwise, and
    // the edit shows what goes out.
    message.ID &= (message.IDE == 0) ? kCanStandardIdMax : kCanExtendedIdMax;
    CString idText;
    idText.Format("%X", static_cast<unsigned>(message.ID));
    m_messageId.SetWindowText(idText);

    SYSTEMTIME now;
    GetLocalTime(&now);
    const CString suffix = FormatTransmitTimeSuffix(now);

    switch (TQR7300_CAN_Adapter_SetCANSendMessage(m_adapter, &message)) {
        case TQR7300_CAN_NEGATIVE:
            AddLogLine("Transmit Fail!!!" + suffix);
            break;
        case TQR7300_CAN_OK:
            AddLogLine("Transmit Success." + suffix);
            break;
        case TQR7300_CAN_TX_PENDING:
            AddLogLine("Transmit Pending!!!" + suffix);
            break;
        case TQR7300_CAN_TX_BUFFER_FULL:
            AddLogLine("Transmit Buffer full!!!" + suffix);
            break;
        default:
            m_status.SetWindowText("Can't send message!!!" + suffix);
            break;
    }
}

UINT CTQR7300_CAN_UtilityDlg::ReadSendPeriod() {
    CString text;
    m_sendPeriod.GetWindowText(text);
    // A negative period becomes a huge elapse, which the timer caps at its longest.
    return static_cast<UINT>(DecimalTextToInt(text));
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedSend() {
    SendMessageOnce();
}

void CTQR7300_CAN_UtilityDlg::StopAutoSend() {
    if (g_autoSend == 1) {
        KillTimer(kAutoSendTimer);
        m_autoSend.SetWindowText("Start Send");
        g_autoSend = 0;
    }
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedAutoSend() {
    if (g_autoSend == 1) {
        StopAutoSend();
        return;
    }
    // The first send comes with the first tick.
    SetTimer(kAutoSendTimer, ReadSendPeriod(), nullptr);
    m_autoSend.SetWindowText("Stop Send");
    g_autoSend = 1;
}

// The auto-send timer is a one-shot re-armed after each send, so the period
// runs from the end of a send and a changed period applies from the next tick.
void CTQR7300_CAN_UtilityDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kAutoSendTimer) {
        KillTimer(kAutoSendTimer);
        SendMessageOnce();
        SetTimer(kAutoSendTimer, ReadSendPeriod(), nullptr);
    }
    CDialog::OnTimer(nIDEvent);
}
