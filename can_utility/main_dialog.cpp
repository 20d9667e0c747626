// Main window: start-up, the receive log, the status box, the system menu,
// painting and shutdown.
#include "main_dialog.h"

#include "about_dialog.h"
#include "adapter_watch.h"
#include "can_library.h"
#include "connection_texts.h"
#include "library_version.h"
#include "log_lines.h"
#include "program_state.h"
#include "receive_worker.h"
#include "status_texts.h"

#include <vector>

namespace {

// The buttons that need a connected adapter, in the order they are switched.
const int kCommandButtons[] = {
    IDC_BUTTON_SET_SPEED,  IDC_BUTTON_STOP_TRANSMIT, IDC_BUTTON_CLEAR_FIFO, IDC_BUTTON_GET_ERROR_CODE,
    IDC_BUTTON_SET_FILTER, IDC_BUTTON_SEND,          IDC_BUTTON_AUTO_SEND,
};

// Clears a combo box and inserts `items` at explicit indexes, then selects.
void FillComboBox(CComboBox& combo, const char* const* items, int count, int selection) {
    combo.ResetContent();
    for (int i = 0; i < count; ++i) {
        combo.InsertString(i, items[i]);
    }
    combo.SetCurSel(selection);
}

// Clears a combo box and inserts the numbers 0..last as its items.
void FillNumberComboBox(CComboBox& combo, int last, int selection) {
    combo.ResetContent();
    for (int i = 0; i <= last; ++i) {
        CString number;
        number.Format("%d", i);
        combo.InsertString(i, number);
    }
    combo.SetCurSel(selection);
}

const char* const kIdeItems[] = {"Standard (11bit ID)", "Extended (29bit ID)"};
const char* const kFrameTypeItems[] = {"Data", "Remote"};
const char* const kScaleItems[] = {"Standard", "Extended"};
const char* const kActivationItems[] = {"Disable", "Enable"};
const char* const kInitialData[8] = {"19", "20", "3A", "4B", "5C", "6D", "7E", "8F"};

constexpr int kFilterBankLast = 13;
constexpr int kDlcLast = 8;
constexpr UINT kWorkerStopWaitMs = 1000;
static_assert(kReceiveWaitSliceMs < kWorkerStopWaitMs, "shutdown's wait must outlast one wait in the library");

}  // namespace

BEGIN_MESSAGE_MAP(CTQR7300_CAN_UtilityDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_RECEIVED_LINES, &CTQR7300_CAN_UtilityDlg::OnReceivedLines)
ON_MESSAGE(WM_ADAPTER_LOST, &CTQR7300_CAN_UtilityDlg::OnAdapterLost)
ON_BN_CLICKED(IDC_BUTTON_SET_SPEED, &CTQR7300_CAN_UtilityDlg::OnBnClickedSetSpeed)
ON_BN_CLICKED(IDC_BUTTON_STOP_TRANSMIT, &CTQR7300_CAN_UtilityDlg::OnBnClickedStopTransmit)
ON_BN_CLICKED(IDC_BUTTON_CLEAR_FIFO, &CTQR7300_CAN_UtilityDlg::OnBnClickedClearReceiveFifo)
ON_BN_CLICKED(IDC_BUTTON_GET_ERROR_CODE, &CTQR7300_CAN_UtilityDlg::OnBnClickedGetErrorCode)
ON_BN_CLICKED(IDC_BUTTON_SET_FILTER, &CTQR7300_CAN_UtilityDlg::OnBnClickedSetFilter)
ON_BN_CLICKED(IDC_BUTTON_SEND, &CTQR7300_CAN_UtilityDlg::OnBnClickedSend)
ON_BN_CLICKED(IDC_BUTTON_AUTO_SEND, &CTQR7300_CAN_UtilityDlg::OnBnClickedAutoSend)
ON_BN_CLICKED(IDC_BUTTON_CLEAR, &CTQR7300_CAN_UtilityDlg::OnBnClickedClear)
END_MESSAGE_MAP()

CTQR7300_CAN_UtilityDlg::CTQR7300_CAN_UtilityDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr;
}

void CTQR7300_CAN_UtilityDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_CAN_SPEED, m_speed);
    DDX_Control(pDX, IDC_EDIT_STATUS, m_status);
    DDX_Control(pDX, IDC_COMBO_FILTER_NUMBER, m_filterNumber);
    DDX_Control(pDX, IDC_COMBO_FILTER_MODE, m_filterMode);
    DDX_Control(pDX, IDC_COMBO_FILTER_SCALE, m_filterScale);
    DDX_Control(pDX, IDC_COMBO_FILTER_ACTIVATION, m_filterActivation);
    DDX_Control(pDX, IDC_EDIT_FILTER_ID, m_filterId);
    DDX_Control(pDX, IDC_EDIT_FILTER_MASK_ID, m_filterMaskId);
    DDX_Control(pDX, IDC_EDIT_MESSAGE_ID, m_messageId);
    DDX_Control(pDX, IDC_COMBO_MESSAGE_IDE, m_messageIde);
    DDX_Control(pDX, IDC_COMBO_MESSAGE_RTR, m_messageRtr);
    DDX_Control(pDX, IDC_COMBO_MESSAGE_DLC, m_messageDlc);
    for (int i = 0; i < 8; ++i) {
        DDX_Control(pDX, IDC_EDIT_DATA0 + i, m_data[i]);
    }
    DDX_Control(pDX, IDC_LIST_RECEIVE_LOG, m_receiveLog);
    DDX_Control(pDX, IDC_EDIT_SEND_PERIOD, m_sendPeriod);
    DDX_Control(pDX, IDC_BUTTON_AUTO_SEND, m_autoSend);
}

BOOL CTQR7300_CAN_UtilityDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CString aboutMenu;
    if (aboutMenu.LoadString(IDS_ABOUTBOX) && !aboutMenu.IsEmpty()) {
        CMenu* systemMenu = GetSystemMenu(FALSE);
        if (systemMenu != nullptr) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    if (!m_requestedPort.IsEmpty()) {
        CString caption;
        GetWindowText(caption);
        SetWindowText(caption + " - " + m_requestedPort);
    }

    FillControls();

    std::int32_t major = 0;
    std::int32_t minor = 0;
    TQR7300_CAN_Get_DLL_Version(&major, &minor);
    AddLogLine(FormatVersionLine(major, minor));
    if (IsUnexpectedLibraryVersion(major, minor)) {
        MessageBox("Version of TQR7300_CAN.dll must be 1.7!!!", nullptr, MB_OK);
    }

    EnableCommandButtons(FALSE);
    const std::int32_t opened = OpenAdapter();
    if (opened != TQR7300_CAN_OK) {
        MessageBox("Connect to CAN BUS device failed!!!", nullptr, MB_OK);
        // Which port, and why; the window menu then offers to try again.
        m_status.SetWindowText(ConnectFailedText(m_portName, opened));
        OfferReconnect();
        return TRUE;
    }
    m_status.SetWindowText("Connect to CAN BUS device success.");
    StartReceiving();
    return TRUE;
}

void CTQR7300_CAN_UtilityDlg::FillControls() {
    FillComboBox(m_speed, kSpeedLabels, kSpeedCount, 9);
    FillComboBox(m_messageIde, kIdeItems, 2, 0);
    FillComboBox(m_messageRtr, kFrameTypeItems, 2, 0);
    FillNumberComboBox(m_messageDlc, kDlcLast, 8);
    m_messageId.SetWindowText("7FF");
    for (int i = 0; i < 8; ++i) {
        m_data[i].SetWindowText(kInitialData[i]);
    }
    FillNumberComboBox(m_filterNumber, kFilterBankLast, 0);
    FillComboBox(m_filterMode, kFrameTypeItems, 2, 0);
    FillComboBox(m_filterScale, kScaleItems, 2, 1);
    FillComboBox(m_filterActivation, kActivationItems, 2, 1);
    m_filterId.SetWindowText("00000000");
    m_filterMaskId.SetWindowText("00000000");
    m_sendPeriod.SetWindowText("1000");
}

void CTQR7300_CAN_UtilityDlg::StartReceiving() {
    g_receiveLoop = 1;
    // The hand-off and the loss report reach the window by its handle, never
    // through the object: a post to a window that is closing or gone returns
    // at once. A report names its session, so one from a worker of an
    // earlier connection is told apart.
    const HWND window = m_hWnd;
    const LPARAM session = static_cast<LPARAM>(++m_receiveSession);
    m_receivedLines =
        std::make_shared<LogHandOff>([window] { return ::PostMessage(window, WM_RECEIVED_LINES, 0, 0) != FALSE; },
                                     kReceiveLogMaxLines, LogHandOff::Pacing{kLogBatchIntervalMs, SteadyClockMs});
    g_pReceiveThread = StartReceiveWorker(m_adapter, m_receivedLines, [window, session](std::int32_t probeResult) {
        ::PostMessage(window, WM_ADAPTER_LOST, static_cast<WPARAM>(probeResult), session);
    });
    if (g_pReceiveThread == nullptr) {
        m_status.SetWindowText("Create a new thread failed!!!");
        return;
    }
    EnableCommandButtons(TRUE);
}

void CTQR7300_CAN_UtilityDlg::EnableCommandButtons(BOOL enable) {
    for (int id : kCommandButtons) {
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(enable);
        }
    }
}

void CTQR7300_CAN_UtilityDlg::AddLogLine(const CString& line) {
    if (m_receiveLog.GetCount() >= kReceiveLogMaxLines) {
        m_receiveLog.DeleteString(0);
    }
    m_receiveLog.InsertString(m_receiveLog.GetCount(), line);
}

// One batch: every line the worker has put in since the last, in order, each
// added as AddLogLine adds any line, so the log keeps the newest 15. The
// list shows the batch in one repaint instead of one per line.
LRESULT CTQR7300_CAN_UtilityDlg::OnReceivedLines(WPARAM, LPARAM) {
    if (!m_receivedLines) {
        return 0;
    }
    const std::vector<CString> lines = m_receivedLines->TakeAll();
    if (lines.empty()) {
        return 0;
    }
    m_receiveLog.SetRedraw(FALSE);
    for (const CString& line : lines) {
        AddLogLine(line);
    }
    m_receiveLog.SetRedraw(TRUE);
    return 0;
}

void CTQR7300_CAN_UtilityDlg::StopReceiving() {
    if (m_receivedLines) {
        m_receivedLines->Close();
    }
    if (g_pReceiveThread == nullptr) {
        return;
    }
    g_receiveLoop = 0;
    WaitForSingleObject(g_pReceiveThread->m_hThread, kWorkerStopWaitMs);
    // Nothing waits on the handle after this: deleting the object joins
    // the worker's thread (or, if the worker is still stuck, lets it go).
    delete g_pReceiveThread;
    g_pReceiveThread = nullptr;
}

void CTQR7300_CAN_UtilityDlg::OnBnClickedClear() {
    // Lines received and waiting for the next batch belong to the log being
    // cleared: they would have been on screen had the batch come earlier.
    if (m_receivedLines) m_receivedLines->TakeAll();
    m_receiveLog.ResetContent();
    m_status.SetWindowText("");
}

void CTQR7300_CAN_UtilityDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else if ((nID & 0xFFF0) == IDM_RECONNECT) {
        Reconnect();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

// Minimised, the window shows the program icon centred in its client area.
void CTQR7300_CAN_UtilityDlg::OnPaint() {
    if (!PaintMinimisedIcon(m_hIcon)) {
        CDialog::OnPaint();
    }
}

HCURSOR CTQR7300_CAN_UtilityDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

// Shutdown: stop the worker (waiting a bounded time), then close the adapter. The
// worker never waits for the window; lines it puts into the hand-off from
// here on are dropped, and it sees the cleared flag within one wait slice.
void CTQR7300_CAN_UtilityDlg::OnDestroy() {
    CDialog::OnDestroy();
    if (m_receivedLines) {
        m_receivedLines->Close();
    }
    EnableCommandButtons(FALSE);
    if (g_pReceiveThread != nullptr) {
        m_status.SetWindowText("Wait for thread end.\r\n");
    }
    StopReceiving();
    CloseAdapter();
    m_status.SetWindowText("Close.\r\n");
}
