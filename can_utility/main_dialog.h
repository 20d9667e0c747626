// The main window of TQR7300_CAN_Utility (dialog 102): bus configuration,
// message composition and sending, the receive log and the status box.
#pragma once

#include "can_library.h"
#include "dialog_kit/dialog_kit.h"
#include "log_hand_off.h"
#include "resource.h"

#include <memory>

class CTQR7300_CAN_UtilityDlg : public CDialog {
public:
    enum { IDD = IDD_TQR7300_CAN_UTILITY_DIALOG };

    explicit CTQR7300_CAN_UtilityDlg(CWnd* pParent = nullptr);

    // Appends one line to the receive log, dropping the oldest line first
    // when the log is full (window thread only).
    void AddLogLine(const CString& line);
    // Enables or disables the seven command buttons ("Clear" stays enabled).
    void EnableCommandButtons(BOOL enable);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Adds the lines waiting in the worker's hand-off (WM_RECEIVED_LINES).
    afx_msg LRESULT OnReceivedLines(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBnClickedClear();

    // Bus configuration (main_dialog_configuration.cpp).
    afx_msg void OnBnClickedSetSpeed();
    afx_msg void OnBnClickedSetFilter();
    afx_msg void OnBnClickedStopTransmit();
    afx_msg void OnBnClickedClearReceiveFifo();
    afx_msg void OnBnClickedGetErrorCode();

    // Sending (main_dialog_sending.cpp).
    afx_msg void OnBnClickedSend();
    afx_msg void OnBnClickedAutoSend();

    DECLARE_MESSAGE_MAP()

private:
    void FillControls();
    void StartReceiving();
    // One send from the message controls, reported in the log or status box.
    void SendMessageOnce();
    // The auto-send period edit, read as decimal milliseconds.
    UINT ReadSendPeriod();
    // Text of an edit, read into a zeroed buffer of `bufferSize` bytes (at
    // most bufferSize - 1 characters), parsed as hexadecimal.
    static int ReadHexEdit(CEdit& edit, int bufferSize);

    HICON m_hIcon;
    // The adapter, open from a successful start-up to shutdown; null otherwise.
    TQR7300_CAN_Adapter* m_adapter = nullptr;
    // Lines from the receive worker, shared with it; made when the worker starts.
    std::shared_ptr<LogHandOff> m_receivedLines;

    CComboBox m_speed;
    CEdit m_status;
    CComboBox m_filterNumber;
    CComboBox m_filterMode;
    CComboBox m_filterScale;
    CComboBox m_filterActivation;
    CEdit m_filterId;
    CEdit m_filterMaskId;
    CEdit m_messageId;
    CComboBox m_messageIde;
    CComboBox m_messageRtr;
    CComboBox m_messageDlc;
    CEdit m_data[8];
    CListBox m_receiveLog;
    CEdit m_sendPeriod;
    CButton m_autoSend;
};
