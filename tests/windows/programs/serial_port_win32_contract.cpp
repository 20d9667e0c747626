// The serial port contract on the Win32 port, run under Wine. The line is
// COM3; tqr7300_null_modem joins it to COM4, where this program plays the
// far end, and takes its commands (start clean, hang up COM3) on COM5.
#include "port/platform_serial_port.h"
#include "serial_port_contract.h"

#include <windows.h>

#include <memory>
#include <string>

namespace serial_port_contract {
namespace {

namespace port = tqr7300::port;

// A COM port of the null modem, opened as a plain synchronous handle: reads
// return as soon as anything came, or after `readWaitMs` with nothing.
class ComPort {
public:
    ComPort(const char* name, DWORD readWaitMs)
        : handle_(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL)) {
        if (!Ok()) return;
        DCB line;
        ZeroMemory(&line, sizeof(line));
        line.DCBlength = sizeof(line);
        if (GetCommState(handle_, &line)) {
            line.BaudRate = 115200;
            line.ByteSize = 8;
            line.Parity = NOPARITY;
            line.StopBits = ONESTOPBIT;
            line.fBinary = TRUE;
            line.fParity = FALSE;
            line.fOutX = FALSE;
            line.fInX = FALSE;
            line.fOutxCtsFlow = FALSE;
            line.fOutxDsrFlow = FALSE;
            line.fDtrControl = DTR_CONTROL_DISABLE;
            line.fRtsControl = RTS_CONTROL_DISABLE;
            SetCommState(handle_, &line);
        }
        COMMTIMEOUTS timeouts;
        ZeroMemory(&timeouts, sizeof(timeouts));
        timeouts.ReadIntervalTimeout = MAXDWORD;
        timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
        timeouts.ReadTotalTimeoutConstant = readWaitMs;
        timeouts.WriteTotalTimeoutConstant = 5000;
        SetCommTimeouts(handle_, &timeouts);
    }
    ~ComPort() {
        if (Ok()) CloseHandle(handle_);
    }
    ComPort(const ComPort&) = delete;
    ComPort& operator=(const ComPort&) = delete;

    bool Ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Write(const Bytes& bytes) {
        DWORD written = 0;
        return Ok() && WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) &&
               written == bytes.size();
    }
    // What came within one read's wait, at most `most` bytes.
    Bytes ReadSome(size_t most) {
        Bytes got(most);
        DWORD read = 0;
        if (!Ok() || !ReadFile(handle_, got.data(), static_cast<DWORD>(most), &read, NULL)) read = 0;
        got.resize(read);
        return got;
    }
    void DropInput() {
        if (Ok()) PurgeComm(handle_, PURGE_RXCLEAR | PURGE_RXABORT);
    }

private:
    HANDLE handle_;
};

class NullModemFarEnd : public FarEnd {
public:
    NullModemFarEnd() : line_("\\\\.\\COM4", 20), control_("\\\\.\\COM5", 5000) {
        // Bytes an earlier test left on their way must not reach this one.
        ok_ = Command('R');
        line_.DropInput();
    }
    bool Ok() const { return ok_ && line_.Ok(); }

    bool Send(const Bytes& bytes) override { return line_.Write(bytes); }
    Bytes Receive(size_t count, uint32_t limitMs) override {
        Bytes got;
        const DWORD start = GetTickCount();
        while (got.size() < count && GetTickCount() - start < limitMs) {
            const Bytes some = line_.ReadSome(count - got.size());
            got.insert(got.end(), some.begin(), some.end());
        }
        return got;
    }
    bool HangUp() override { return Command('H'); }

private:
    // Sends a command and waits for its answer.
    bool Command(char command) {
        if (!control_.Write({static_cast<uint8_t>(command)})) return false;
        const Bytes answer = control_.ReadSome(1);
        return answer.size() == 1 && answer[0] == static_cast<uint8_t>(command - 'A' + 'a');
    }

    ComPort line_;
    ComPort control_;
    bool ok_ = false;
};

class NullModemEnvironment : public Environment {
public:
    port::SerialPort& Port() override { return port::PlatformSerialPort(); }
    port::SerialHandle OpenLine() override {
        return far_.Ok() ? Port().Open("\\\\.\\COM3") : port::kInvalidSerialHandle;
    }
    // No link and no device behind it.
    port::SerialHandle OpenMissingDevice() override { return Port().Open("\\\\.\\COM199"); }
    FarEnd& Far() override { return far_; }

private:
    NullModemFarEnd far_;
};

INSTANTIATE_TEST_SUITE_P(Win32, SerialPortContract,
                         ::testing::Values(PortUnderTest{"Win32",
                                                         [] { return std::make_unique<NullModemEnvironment>(); }}),
                         NameOf);

}  // namespace
}  // namespace serial_port_contract
