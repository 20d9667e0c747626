// The simulated device library's loading of its settings file, from any
// bytes on disk. Loading is all or nothing and never fails in any other
// way; settings it accepts fit the device's fields (texts within their
// record sizes, so a getter copying them into the caller's buffer stays
// inside it) and survive being saved and loaded again unchanged.
#include "settings_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tqr7300::devsim::DeviceSettings;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "settings file fuzz check failed: %s\n", what);
    std::abort();
}

std::filesystem::path g_folder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

void CheckFields(const DeviceSettings& s) {
    auto within = [](const std::string& text, size_t limit) { return text.size() <= limit; };
    bool ok = within(s.apn, TQR7300_APN_MAX_LENGTH) && within(s.dns[0], TQR7300_ADDRESS_MAX_LENGTH) &&
              within(s.dns[1], TQR7300_ADDRESS_MAX_LENGTH) && within(s.serverIp, TQR7300_ADDRESS_MAX_LENGTH) &&
              within(s.machineName, TQR7300_MACHINE_NAME_MAX_LENGTH) &&
              within(s.smsAscii, TQR7300_SMS_ASCII_MAX_LENGTH) && s.smsUnicode.size() <= TQR7300_SMS_UNICODE_MAX_LENGTH;
    for (const std::string& card : s.rfidCards) ok = ok && within(card, TQR7300_RFID_RECORD_SIZE - 1);
    for (const std::string& phone : s.phoneNumbers) ok = ok && within(phone, TQR7300_PHONE_RECORD_SIZE - 1);
    if (!ok) Fail("accepted settings with a text longer than its field");
    // A NUL inside a text would cut it short in the caller's buffer.
    auto noNul = [](const std::string& text) { return text.find('\0') == std::string::npos; };
    ok = noNul(s.apn) && noNul(s.dns[0]) && noNul(s.dns[1]) && noNul(s.serverIp) && noNul(s.machineName) &&
         noNul(s.smsAscii) && s.smsUnicode.find(u'\0') == std::u16string::npos;
    for (const std::string& card : s.rfidCards) ok = ok && noNul(card);
    for (const std::string& phone : s.phoneNumbers) ok = ok && noNul(phone);
    if (!ok) Fail("accepted settings with a NUL inside a text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the system has such a folder: the target writes a file per run.
    char pattern[] = "/dev/shm/settings_file_fuzz.XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::snprintf(pattern, sizeof pattern, "/tmp/settings_fuzz.XXXXXX");
    if (mkdtemp(pattern) == nullptr) Fail("no temporary folder");
    g_folder = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = g_folder / "settings";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    const std::optional<DeviceSettings> loaded = tqr7300::devsim::LoadSettingsFile(file);
    const std::optional<DeviceSettings> parsed = tqr7300::devsim::ParseSettings(text);
    if (loaded.has_value() != parsed.has_value()) Fail("the file and its text are judged differently");
    if (!loaded) return 0;

    CheckFields(*loaded);
    const std::string saved = tqr7300::devsim::SerializeSettings(*loaded);
    if (!tqr7300::devsim::SaveSettingsFile(file, *loaded)) Fail("accepted settings could not be saved");
    const std::optional<DeviceSettings> again = tqr7300::devsim::LoadSettingsFile(file);
    if (!again) Fail("saved settings were not loaded again");
    if (tqr7300::devsim::SerializeSettings(*again) != saved) Fail("settings changed through a save and a load");
    return 0;
}
