// "Save" (SetFlashUpdate) and Connect: saved settings survive a restart,
// unsaved ones do not, and a damaged settings file is ignored as a whole.
#include "device_test_support.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace devctl_test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened gives an empty string and no error, so callers check for text
    // they expect to find.
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The settings folder need not exist yet when a test writes its own file before any save.
    // Truncating below makes sure that a shorter text leaves no tail of the old one.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string Apn() {
    char text[65] = {};
    EXPECT_EQ(Get3GAPN(text, sizeof text), 1);
    return text;
}

std::array<uint8_t, 8> Key(int32_t index) {
    std::array<uint8_t, 8> key{};
    // A count of 1 reads one record, which is exactly the 8 bytes of the array.
    EXPECT_EQ(GetiButtonKey(index, key.data(), 1), 1);
    return key;
}

class PersistenceTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        ConnectDevice();
        // The state directory is new and empty at this point, so Connect finds no file and these
        // are the factory values.
        defaults_ = ReadAllProbes();
        defaultApn_ = Apn();
    }
    void Restart() {
        // Needed before Connect: a Connect on an open session keeps the settings in memory and
        // would not read the file.
        ASSERT_EQ(Disconnect(), 1);
        ASSERT_EQ(Connect(), 1);
    }
    std::vector<int32_t> defaults_;
    std::string defaultApn_;
};

TEST_F(PersistenceTest, SavedSettingsSurviveARestartAndUnsavedOnesDoNot) {
    const uint8_t key[8] = {0x01, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x42};
    const char card[16] = "9876543210";
    const char phone[20] = "+15550100099";
    const TQR7300_UTF16 sms[] = u"Neigung 40\u00B0 %";
    const uint8_t tapThreshold = 0x30;
    ASSERT_EQ(SetWiFiControl(0), 1);
    ASSERT_EQ(SetWatchdogTimer(255), 1);
    ASSERT_EQ(SetDelayTimeOption(6, 1, 5, 0), 1);
    ASSERT_EQ(SetServerPort(70000), 1);
    ASSERT_EQ(SetGPOControl(0x0A, 1), 1);
    // The text contains =, % and a line break, which all have a meaning in the settings file, and
    // a byte outside ASCII. It survives only if saving escapes them and loading reverses that. The
    // length is 19 bytes.
    ASSERT_EQ(Set3GAPN("apn=with%odd\nchars\xE9", 19), 1);
    // 49 is the last of fifty key slots and 9 below is the last of ten card slots, so a loop that
    // stops one short when saving would be noticed.
    ASSERT_EQ(SetiButtonKey(49, key, 1), 1);
    ASSERT_EQ(SetRFIDKey(9, card, 1), 1);
    ASSERT_EQ(SetPhoneNumber(3, phone, 1), 1);
    ASSERT_EQ(SetSMSContent_Unicode(sms, 14), 1);
    ASSERT_EQ(SetGsensorData(0x1D, &tapThreshold, 1), 1);
    ASSERT_EQ(SetFlashUpdate(), 1);
    // Taken before the unsaved changes that follow. If the GPS change got into the file, or
    // outlived the restart, the comparison would differ in that one position.
    const std::vector<int32_t> saved = ReadAllProbes();

    ASSERT_EQ(SetGPSControl(0), 1);        // not saved
    ASSERT_EQ(Set3GAPN("unsaved", 7), 1);  // not saved
    Restart();

    EXPECT_EQ(ReadAllProbes(), saved);
    EXPECT_EQ(Apn(), "apn=with%odd\nchars\xE9");
    const std::array<uint8_t, 8> keyRead = Key(49);
    EXPECT_TRUE(std::equal(keyRead.begin(), keyRead.end(), key));
    char records[130] = {};
    ASSERT_EQ(GetRFIDKey(0, records, 10), 1);
    // Each RFID record takes 13 characters, so card 9 starts at 117 and ends at 130, the size of
    // the buffer.
    EXPECT_STREQ(records + 9 * 13, "9876543210");
    char phoneRead[20] = {};
    ASSERT_EQ(GetPhoneNumber(3, phoneRead, 1), 1);
    EXPECT_STREQ(phoneRead, "+15550100099");
    TQR7300_UTF16 smsRead[64] = {};
    ASSERT_EQ(GetSMSContent_Unicode(smsRead, 64), 1);
    EXPECT_EQ(std::u16string(smsRead), std::u16string(sms));
    uint8_t reg = 0;
    ASSERT_EQ(GetGsensorData(0x1D, &reg, 1), 1);
    EXPECT_EQ(reg, tapThreshold);
}

TEST_F(PersistenceTest, WithoutSaveARestartGoesBackToDefaults) {
    ASSERT_EQ(SetWiFiControl(0), 1);
    ASSERT_EQ(Set3GAPN("other", 5), 1);
    Restart();
    EXPECT_EQ(ReadAllProbes(), defaults_);
    EXPECT_EQ(Apn(), defaultApn_);
    // The setters change memory only; without a save no file may appear.
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(PersistenceTest, SaveCreatesTheStateDirectory) {
    // Neither a nor b exists, so saving has to create more than one level.
    const std::filesystem::path nested = stateDirectory_ / "a" / "b";
    ASSERT_EQ(TQR7300Test_SetStateDirectory(nested.c_str()), 1);
    ASSERT_EQ(SetFlashUpdate(), 1);
    EXPECT_TRUE(std::filesystem::exists(nested / "settings.txt"));
}

TEST_F(PersistenceTest, SaveReportsFailureWhenTheDirectoryCannotBeMade) {
    WriteFile(stateDirectory_ / "plain-file", "x");
    // A folder can't be made below a regular file, whoever runs the test. Taking away permissions
    // instead would not stop root.
    const std::filesystem::path impossible = stateDirectory_ / "plain-file" / "sub";
    ASSERT_EQ(TQR7300Test_SetStateDirectory(impossible.c_str()), 1);
    EXPECT_EQ(SetFlashUpdate(), 0);
}

struct Damage {
    const char* what;
    // Takes the text of an intact file and returns the damaged one, so each case starts from the
    // same base and damages do not add up.
    std::function<std::string(const std::string&)> apply;
};

std::string ReplaceLine(const std::string& text, const std::string& key, const std::string& line) {
    // The line break in front ties the match to the start of a line, so a key that is only the
    // tail of a longer one is not hit. The new line is given without a line break, as the rest of
    // the text brings its own.
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + line + text.substr(end);
}

TEST_F(PersistenceTest, ADamagedSettingsFileIsIgnoredAsAWhole) {
    ASSERT_EQ(SetWiFiControl(0), 1);
    ASSERT_EQ(Set3GAPN("saved.apn", 9), 1);
    ASSERT_EQ(SetFlashUpdate(), 1);
    const std::string good = ReadFile(SettingsFile());
    // The intact file must hold a value unlike the factory setting. Otherwise a load that kept the
    // part before the damage could not be told from one that ignored the file.
    ASSERT_NE(good.find("wifi=0"), std::string::npos);

    // The cases cover cut files, a wrong header, malformed lines, values out of range and broken
    // escapes. Two depend on exact numbers: 256 is one more than a byte can hold, and the garbage
    // string needs its length of 12 because its first byte is zero and would end it at once.
    const std::vector<Damage> damages = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut in half", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"cut before the end line", [](const std::string& t) { return t.substr(0, t.rfind("end")); }},
        {"cut inside the last value", [](const std::string& t) { return t.substr(0, t.rfind("end") - 3); }},
        {"other header", [](const std::string& t) { return "TQR7300 settings 2" + t.substr(t.find('\n')); }},
        {"binary garbage", [](const std::string&) { return std::string("\x00\xFF\x13garbage\n\x01", 12); }},
        {"line without =", [](const std::string& t) { return ReplaceLine(t, "gps", "gps 1"); }},
        {"unknown key", [](const std::string& t) { return ReplaceLine(t, "gps", "turbo=1"); }},
        {"number too big", [](const std::string& t) { return ReplaceLine(t, "gps", "gps=99999999999"); }},
        {"not a number", [](const std::string& t) { return ReplaceLine(t, "gps", "gps=1x"); }},
        {"empty number", [](const std::string& t) { return ReplaceLine(t, "gps", "gps="); }},
        {"byte out of range", [](const std::string& t) { return ReplaceLine(t, "gpo", "gpo=256"); }},
        {"short key record",
         [](const std::string& t) { return ReplaceLine(t, "ibutton.key.0", "ibutton.key.0=0102"); }},
        {"bad hex",
         [](const std::string& t) { return ReplaceLine(t, "ibutton.key.0", "ibutton.key.0=01020304050607ZZ"); }},
        {"text too long",
         [](const std::string& t) { return ReplaceLine(t, "machine.name", "machine.name=" + std::string(16, 'M')); }},
        {"broken escape", [](const std::string& t) { return ReplaceLine(t, "apn", "apn=abc%4"); }},
        {"escaped zero", [](const std::string& t) { return ReplaceLine(t, "apn", "apn=a%00b"); }},
        {"bad UTF-16 escape", [](const std::string& t) { return ReplaceLine(t, "sms.unicode", "sms.unicode=%u12"); }},
        {"text after the end", [](const std::string& t) { return t + "wifi=1\n"; }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string damaged = damage.apply(good);
        // ReplaceLine returns the text unchanged if the key is missing. This check stops such a
        // case from running with an intact file.
        ASSERT_NE(damaged, good);
        WriteFile(SettingsFile(), damaged);
        Restart();
        // Going back to the factory values is required, not just refusing the file: before the
        // first restart WiFi is still 0 in memory.
        EXPECT_EQ(ReadAllProbes(), defaults_);
        EXPECT_EQ(Apn(), defaultApn_);
    }
}

TEST_F(PersistenceTest, AFileFromAnOlderVersionWithFewerKeysLoadsWhatItHas) {
    // Header and end line are present, so the file is complete even with two keys. Missing keys
    // take their factory values, which the GPS check below confirms with 1.
    WriteFile(SettingsFile(), "TQR7300 settings 1\nwifi=0\nsms.ascii=Hi there\nend\n");
    Restart();
    int32_t wifi = -1;
    ASSERT_EQ(GetWiFiStatus(&wifi), 1);
    EXPECT_EQ(wifi, 0);
    char sms[128];
    ASSERT_EQ(GetSMSContent_ASCII(sms, sizeof sms), 1);
    EXPECT_STREQ(sms, "Hi there");
    int32_t gps = -1;
    ASSERT_EQ(GetGPSStatus(&gps), 1);
    EXPECT_EQ(gps, 1);
}

TEST_F(PersistenceTest, WindowsLineEndsAreAccepted) {
    // The file is written in binary mode, so the carriage returns arrive as they stand. They must
    // not become part of the header, the number or the end line.
    WriteFile(SettingsFile(), "TQR7300 settings 1\r\nwifi=0\r\nend\r\n");
    Restart();
    int32_t wifi = -1;
    ASSERT_EQ(GetWiFiStatus(&wifi), 1);
    EXPECT_EQ(wifi, 0);
}

TEST_F(PersistenceTest, SavingOverADamagedFileRepairsIt) {
    WriteFile(SettingsFile(), "garbage");
    Restart();
    ASSERT_EQ(SetGPSControl(0), 1);
    // Saving writes the whole file anew and does not merge with what is there, so nothing of the
    // garbage is left to spoil the next load.
    ASSERT_EQ(SetFlashUpdate(), 1);
    Restart();
    int32_t gps = -1;
    ASSERT_EQ(GetGPSStatus(&gps), 1);
    EXPECT_EQ(gps, 0);
}

// The environment decides the state directory unless a test overrides it.
class StateDirectoryTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        // The variables must be stored before a test changes them.
        Save("TQR7300_STATE_DIR");
        Save("XDG_STATE_HOME");
        Save("HOME");
        // Lifts the override that the base SetUp put in place; with it the environment would have
        // no effect.
        ASSERT_EQ(TQR7300Test_SetStateDirectory(nullptr), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was not set is removed again, as an empty value is not the same
                // thing.
                unsetenv(name.c_str());
            }
        }
        DeviceTest::TearDown();
    }
    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        // The value is copied because the pointer from getenv may stop being valid once setenv
        // changes that variable.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(StateDirectoryTest, TheEnvironmentChoosesTheFolder) {
    const std::string base = stateDirectory_.string();
    // All three are set at once and then removed from the top, which shows the order: the
    // library's own variable wins, then XDG_STATE_HOME, then HOME. The first names the folder
    // itself, while the other two get a subfolder added.
    setenv("TQR7300_STATE_DIR", (base + "/explicit").c_str(), 1);
    setenv("XDG_STATE_HOME", (base + "/xdg").c_str(), 1);
    setenv("HOME", (base + "/home").c_str(), 1);
    EXPECT_EQ(SettingsFile(), std::filesystem::path(base + "/explicit/settings.txt"));

    unsetenv("TQR7300_STATE_DIR");
    EXPECT_EQ(SettingsFile(), std::filesystem::path(base + "/xdg/TQR7300/settings.txt"));

    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(SettingsFile(), std::filesystem::path(base + "/home/.local/state/TQR7300/settings.txt"));

    // HOME is still set here, so this shows that a directory set by a test goes before the
    // environment.
    const std::filesystem::path forced = stateDirectory_ / "forced";
    ASSERT_EQ(TQR7300Test_SetStateDirectory(forced.c_str()), 1);
    EXPECT_EQ(SettingsFile(), forced / "settings.txt");
}

TEST_F(StateDirectoryTest, SaveAndLoadUseTheEnvironmentsFolder) {
    setenv("TQR7300_STATE_DIR", (stateDirectory_ / "env").c_str(), 1);
    ConnectDevice();
    ASSERT_EQ(SetWiFiControl(0), 1);
    ASSERT_EQ(SetFlashUpdate(), 1);
    // Looks for the file on disk and does not ask the library for its path, so it proves that
    // saving really uses the folder.
    EXPECT_TRUE(std::filesystem::exists(stateDirectory_ / "env" / "settings.txt"));
}

}  // namespace
}  // namespace devctl_test
