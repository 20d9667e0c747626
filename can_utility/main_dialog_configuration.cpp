// Main window: the bus configuration buttons. Each makes one blocking library
// request on the window thread and reports its outcome in the status box.
#include "can_library.h"
#include "hex_text.h"
#include "main_dialog.h"
#include "status_texts.h"

#include <cstdint>

namespace {
// Filter edits are read as at most 63 characters.
constexpr int kFilterEditBuffer = 64;
}  // namespace

int CTQR7300_CAN_UtilityDlg::ReadHexEdit(CEdit& edit, int bufferSize) {
    char buffer[64] = {};
    if (bufferSize > static_cast<int>(sizeof(buffer))) {
        bufferSize = static_cast<int>(sizeof(buffer));
    }
    edit.GetWindowText(buffer, bufferSize);
    return HexTextToValue(buffer);
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedSetSpeed() {
    const int index = m_speed.GetCurSel();
    // No selection (-1) goes to the library as a code it refuses.
    const std::int32_t result = TQR7300_CAN_Adapter_SetCANSpeed(m_adapter, static_cast<std::uint32_t>(index));
    m_status.SetWindowText(SpeedStatusText(index, result == TQR7300_CAN_OK));
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedSetFilter() {
    CANFilter filter = {};
    // Selection indexes as they are (-1 without selection); the library checks the ranges.
    filter.Number = static_cast<std::uint32_t>(m_filterNumber.GetCurSel());
    filter.ID = static_cast<std::uint32_t>(ReadHexEdit(m_filterId, kFilterEditBuffer));
    filter.MaskID = static_cast<std::uint32_t>(ReadHexEdit(m_filterMaskId, kFilterEditBuffer));
    filter.Mode = static_cast<std::uint32_t>(m_filterMode.GetCurSel());
    filter.Scale = static_cast<std::uint32_t>(m_filterScale.GetCurSel());
    filter.Activation = static_cast<std::uint32_t>(m_filterActivation.GetCurSel());
    if (TQR7300_CAN_Adapter_SetCANFilter(m_adapter, &filter) == TQR7300_CAN_OK) {
        m_status.SetWindowText("Set CAN filter success.\r\n");
    } else {
        m_status.SetWindowText("Set CAN filter failed!!!\r\n");
    }
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedStopTransmit() {
    if (TQR7300_CAN_Adapter_SetCANStopTransmit(m_adapter) == TQR7300_CAN_OK) {
        m_status.SetWindowText("Stop Transmit success.\r\n");
    } else {
        m_status.SetWindowText("Stop Transmit failed!!!\r\n");
    }
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedClearReceiveFifo() {
    if (TQR7300_CAN_Adapter_SetCANClearReceiveFIFO(m_adapter) == TQR7300_CAN_OK) {
        // The lines still waiting for their batch came before the FIFO was
        // emptied: they go with it.
        if (m_receivedLines) m_receivedLines->TakeAll();
        m_status.SetWindowText("Clear Receive FIFO success.\r\n");
    } else {
        m_status.SetWindowText("Clear Receive FIFO failed!!!\r\n");
    }
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedGetErrorCode() {
    std::int32_t errorCode = 0;
    if (TQR7300_CAN_Adapter_GetCANErrorCode(m_adapter, &errorCode) == TQR7300_CAN_OK) {
        m_status.SetWindowText(ErrorCodeText(errorCode));
    } else {
        m_status.SetWindowText("Get CAN ErrorCode failed!!!\r\n");
    }
}
