// The main window of TQR7300_CAN_Utility (dialog 102): bus configuration,
// message composition and sending, the receive log and the status box.
#pragma once

#include "can_library.h"
#include "dialog_kit/dialog_kit.h"
#include "log_hand_off.h"
#include "resource.h"

#include <cstdint>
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
    // The port to open, from the command line ("": the default port), before
    // the window is made; the title bar then names it.
    void SetPort(const CString& port) { m_requestedPort = port; }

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
    // The worker found the adapter gone (WM_ADAPTER_LOST: the probe's result,
    // the worker's session); main_dialog_connection.cpp.
    afx_msg LRESULT OnAdapterLost(WPARAM wParam, LPARAM lParam);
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
    // Stops the worker (waiting at most 1000 ms); lines not yet taken are dropped.
    void StopReceiving();

    // The connection (main_dialog_connection.cpp). Opens the adapter on the
    // chosen port and names the port in m_portName; returns Open's result.
    std::int32_t OpenAdapter();
    void CloseAdapter();
    // Closes and opens the adapter again, from the window menu.
    void Reconnect();
    // Adds "Reconnect" to the window menu, once.
    void OfferReconnect();
    // Ends periodic sending as "Stop Send" does (main_dialog_sending.cpp).
    void StopAutoSend();
    // One send from the message controls, reported in the log or status box.
    void SendMessageOnce();
    // The auto-send period edit, read as decimal milliseconds.
    UINT ReadSendPeriod();
    // Text of an edit, read into a zeroed buffer of `bufferSize` bytes (at
    // most bufferSize - 1 characters), parsed as hexadecimal.
    static int ReadHexEdit(CEdit& edit, int bufferSize);

    HICON m_hIcon;
    // The adapter while it is open; null otherwise.
    TQR7300_CAN_Adapter* m_adapter = nullptr;
    // The port given on the command line ("" for the default), and the port
    // as the status box names it.
    CString m_requestedPort;
    CString m_portName;
    // Counts the workers started, so that a loss reported by an earlier one
    // is not taken for the current connection's.
    std::uint32_t m_receiveSession = 0;
    bool m_reconnectOffered = false;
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
