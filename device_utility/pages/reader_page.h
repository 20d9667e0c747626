// What the "iButton" and "RFID" pages share: an accessory reader with a
// state box and a "Disable"/"Enable" switch combo with "Set" (the same
// controls on both pages, ReaderResource), and a table of the MCU's that
// the page lists.
#pragma once

#include "device_page.h"
#include "value_read.h"

#include <cstdint>

class CReaderPage : public CDevicePage {
    DECLARE_DYNAMIC(CReaderPage)
public:
    // The reader's library calls and the outcome texts of its "Set".
    struct Reader {
        std::int32_t (*getStatus)(std::int32_t* state);
        std::int32_t (*setControl)(std::int32_t state);
        const char* setSuccessText;
        const char* setFailureText;
    };

    CReaderPage(UINT templateId, PageHost& host, const Reader& reader, RefreshCycle refresh);

    // The reader's state into its box ("Disable", "Enable", "Undefined", or
    // "?" when the call fails).
    void ReadReaderStatus();
    // "Set": the switch combo's selection to the reader, then its state
    // read back.
    void ApplyReaderControl();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

private:
    const Reader& m_reader;
    ValueRead m_statusRead;
    CComboBox m_readerSwitch;
};
