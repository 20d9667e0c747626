/*
 * Turns a DeviceSettings into a text of key=value lines and back. VisitSettings walks the stored
 * fields with either a Writer, which appends lines, or a Reader, which takes values out of a map,
 * so both directions share the same keys. Saving writes a second file and renames it into place;
 * loading checks the size, splits the lines and fills a default DeviceSettings. A missing key
 * keeps its default, while a malformed value or an unknown key rejects the whole text.
 */
#include "settings_file.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>

namespace tqr7300::devsim {

namespace {

constexpr const char kHeader[] = "TQR7300 settings 1";
constexpr const char kEnd[] = "end";
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The one list of stored settings, walked by the writer and by the reader.
template <typename Visitor>
void VisitSettings(DeviceSettings& s, Visitor& v) {
    // These keys are the file format. Renaming or removing one makes existing files that hold it
    // fail as having an unknown key, while a newly added one takes its default when such a file is
    // loaded.
    v.Int("wwan", s.wwan);
    v.Int("wwan.wakeup", s.wwanWakeup);
    v.Int("wifi", s.wifi);
    v.Int("gps", s.gps);
    v.Int("watchdog", s.watchdog);
    v.Int("watchdog.timeout", s.watchdogTimeoutSeconds);
    v.Int("mdo.output1", s.mdoOutput1);
    v.Int("mdo.output2", s.mdoOutput2);
    v.Int("can.power", s.canPower);
    v.Int("sim.card", s.simCard);
    v.Int("poe.power", s.poePower);
    v.Int("startup.shutdown.option", s.startupShutdownOption);
    v.Int("power.type", s.powerType);
    v.Int("delay.poweroff.time", s.powerOffTime);
    v.Int("delay.poweron.time", s.powerOnTime);
    v.Int("delay.off", s.delayOff);
    v.Int("delay.on", s.delayOn);
    v.Int("alarm.hour", s.alarmHour);
    v.Int("alarm.minute", s.alarmMinute);
    v.Int("alarm.second", s.alarmSecond);
    v.Int("rtc.wakeup", s.rtcWakeup);
    v.Int("low.voltage.status", s.lowVoltageStatus);
    // The Reader wants exactly two hex digits per register, so a change of the array's size makes
    // files with the old size fail.
    v.Bytes("gsensor.registers", s.gsensorRegisters.data(), s.gsensorRegisters.size());
    v.Int("ibutton", s.iButton);
    for (size_t i = 0; i < s.iButtonKeys.size(); ++i) {
        v.Bytes("ibutton.key." + std::to_string(i), s.iButtonKeys[i].data(), s.iButtonKeys[i].size());
    }
    v.Int("rfid", s.rfid);
    for (size_t i = 0; i < s.rfidCards.size(); ++i) {
        v.Text("rfid.card." + std::to_string(i), s.rfidCards[i], TQR7300_RFID_RECORD_SIZE - 1);
    }
    v.Text("apn", s.apn, TQR7300_APN_MAX_LENGTH);
    v.Text("dns.0", s.dns[0], TQR7300_ADDRESS_MAX_LENGTH);
    v.Text("dns.1", s.dns[1], TQR7300_ADDRESS_MAX_LENGTH);
    v.Text("server.ip", s.serverIp, TQR7300_ADDRESS_MAX_LENGTH);
    v.Int("server.port", s.serverPort);
    v.Text("machine.name", s.machineName, TQR7300_MACHINE_NAME_MAX_LENGTH);
    for (size_t i = 0; i < s.phoneNumbers.size(); ++i) {
        v.Text("phone." + std::to_string(i), s.phoneNumbers[i], TQR7300_PHONE_RECORD_SIZE - 1);
    }
    v.Int("tracker", s.tracker);
    v.Int("tracker.mode", s.trackerMode);
    v.Int("tracker.delay", s.trackerDelaySeconds);
    v.Int("tracker.response", s.trackerResponseSeconds);
    v.Int("tracker.threshtap", s.trackerThreshtap);
    v.Int("tracker.angle", s.trackerAngle);
    v.Int("sms", s.sms);
    v.Int("sms.coding", s.smsCodingType);
    v.Text("sms.ascii", s.smsAscii, TQR7300_SMS_ASCII_MAX_LENGTH);
    v.Text16("sms.unicode", s.smsUnicode, TQR7300_SMS_UNICODE_MAX_LENGTH);
    v.Byte("gpo", s.gpoMask);
}

// Texts keep printable ASCII but '%' as it is; every other byte is %XX, and
// a UTF-16 unit outside printable ASCII is %uXXXX.
bool IsPlain(unsigned v) {
    // '%' is left out because it starts an escape. Line breaks fall outside the range too, so an
    // encoded value stays on one line.
    return v >= 0x20 && v <= 0x7E && v != '%';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseHex(const std::string& text, size_t at, size_t digits, unsigned& value) {
    if (at + digits > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int d = HexDigit(text[at + i]);
        if (d < 0) return false;
        // For "4A" value goes from 0 to 4, then to 4 * 16 + 10 = 74. A bad digit can leave a
        // partial number behind, so callers must not use value after false.
        value = value * 16 + static_cast<unsigned>(d);
    }
    return true;
}

class Writer {
public:
    void Int(const std::string& key, int32_t value) { Line(key, std::to_string(value)); }
    void Byte(const std::string& key, uint8_t value) { Line(key, std::to_string(value)); }
    void Bytes(const std::string& key, const uint8_t* data, size_t size) {
        std::string hex;
        char pair[3];
        for (size_t i = 0; i < size; ++i) {
            std::snprintf(pair, sizeof pair, "%02X", data[i]);
            hex += pair;
        }
        Line(key, hex);
    }
    void Text(const std::string& key, const std::string& value, size_t) {
        std::string encoded;
        char escape[4];
        // The bytes are taken as unsigned, so one above 0x7F is not sign-extended on its way to
        // the format call: 0xE9 becomes %E9.
        for (unsigned char c : value) {
            if (IsPlain(c)) {
                encoded += static_cast<char>(c);
            } else {
                std::snprintf(escape, sizeof escape, "%%%02X", c);
                encoded += escape;
            }
        }
        Line(key, encoded);
    }
    void Text16(const std::string& key, const std::u16string& value, size_t) {
        std::string encoded;
        // Room for the six characters of %uXXXX and the closing zero.
        char escape[8];
        for (char16_t unit : value) {
            if (IsPlain(unit)) {
                encoded += static_cast<char>(unit);
            } else {
                std::snprintf(escape, sizeof escape, "%%u%04X", static_cast<unsigned>(unit));
                encoded += escape;
            }
        }
        Line(key, encoded);
    }
    std::string out;

private:
    void Line(const std::string& key, const std::string& value) { out += key + "=" + value + "\n"; }
};

// Fills settings from the key and value map. Take removes each key it finds, so whatever remains
// at the end was unknown. A failure only clears ok_ and the walk goes on, so the settings may be
// partly filled and count only if Valid returns true afterwards.
class Reader {
public:
    explicit Reader(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    void Int(const std::string& key, int32_t& target) {
        long long value = 0;
        if (Take(key) &&
            ParseInteger(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())) {
            target = static_cast<int32_t>(value);
        }
    }
    void Byte(const std::string& key, uint8_t& target) {
        long long value = 0;
        if (Take(key) && ParseInteger(value, 0, 255)) target = static_cast<uint8_t>(value);
    }
    void Bytes(const std::string& key, uint8_t* data, size_t size) {
        if (!Take(key)) return;
        if (current_.size() != size * 2) return Fail();
        for (size_t i = 0; i < size; ++i) {
            unsigned v = 0;
            if (!ParseHex(current_, i * 2, 2, v)) return Fail();
            data[i] = static_cast<uint8_t>(v);
        }
    }
    void Text(const std::string& key, std::string& target, size_t maxLength) {
        if (!Take(key)) return;
        std::string decoded;
        for (size_t i = 0; i < current_.size(); ++i) {
            unsigned v = static_cast<unsigned char>(current_[i]);
            if (v == '%') {
                // A zero byte is refused even as an escape. The index moves past the two digits
                // here and past the '%' in the loop step, so "a%25b" decodes to "a%b" and the
                // decoded '%' is not read as a new escape.
                if (!ParseHex(current_, i + 1, 2, v) || v == 0) return Fail();
                i += 2;
            } else if (!IsPlain(v)) {
                return Fail();
            }
            decoded += static_cast<char>(v);
        }
        // The limit applies to the decoded text, so escapes do not use it up.
        if (decoded.size() > maxLength) return Fail();
        target = decoded;
    }
    void Text16(const std::string& key, std::u16string& target, size_t maxLength) {
        if (!Take(key)) return;
        std::u16string decoded;
        for (size_t i = 0; i < current_.size(); ++i) {
            unsigned v = static_cast<unsigned char>(current_[i]);
            if (v == '%') {
                if (i + 1 >= current_.size() || current_[i + 1] != 'u' || !ParseHex(current_, i + 2, 4, v) || v == 0) {
                    return Fail();
                }
                // Skips the 'u' and four digits; the loop step skips the '%', six characters in
                // all for one UTF-16 unit.
                i += 5;
            } else if (!IsPlain(v)) {
                return Fail();
            }
            decoded += static_cast<char16_t>(v);
        }
        if (decoded.size() > maxLength) return Fail();
        target = decoded;
    }

    // Valid when every value parsed and every key was one of ours.
    bool Valid() const { return ok_ && values_.empty(); }

private:
    bool Take(const std::string& key) {
        const auto it = values_.find(key);
        if (it == values_.end()) return false;
        current_ = it->second;
        values_.erase(it);
        return true;
    }
    bool ParseInteger(long long& value, long long min, long long max) {
        const std::string& t = current_;
        size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
        // Refuses an empty value and a lone minus sign. At most 11 digits are let through, which
        // cannot overflow long long below, and the range check then decides. The comma marks the
        // failure and returns false in one statement.
        if (i == t.size() || t.size() - i > 11) return Fail(), false;
        long long v = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return Fail(), false;
            v = v * 10 + (t[i] - '0');
        }
        if (t[0] == '-') v = -v;
        // The sign is applied before this test, so -2147483648 fits an int32_t while 2147483648 is
        // refused.
        if (v < min || v > max) return Fail(), false;
        value = v;
        return true;
    }
    void Fail() { ok_ = false; }

    std::map<std::string, std::string> values_;
    std::string current_;
    bool ok_ = true;
};

}  // namespace

std::string SerializeSettings(const DeviceSettings& settings) {
    // VisitSettings takes a non-const reference because the Reader writes through it, so the
    // Writer is given a copy.
    DeviceSettings copy = settings;
    Writer writer;
    VisitSettings(copy, writer);
    return std::string(kHeader) + "\n" + writer.out + kEnd + "\n";
}

std::optional<DeviceSettings> ParseSettings(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool header = false;
    bool ended = false;
    std::map<std::string, std::string> values;
    while (std::getline(in, line)) {
        // getline removes only the line feed; this drops the carriage return of a file with
        // Windows line ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!header) {
            if (line != kHeader) return std::nullopt;
            header = true;
            continue;
        }
        if (ended) {
            if (!line.empty()) return std::nullopt;  // nothing may follow the end line
            continue;
        }
        // The end line proves the text is complete: a file cut off earlier never sets ended and is
        // refused below.
        if (line == kEnd) {
            ended = true;
            continue;
        }
        const size_t eq = line.find('=');
        // An empty line before the end line has no '=' and is refused as well.
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        // Only the first '=' splits, so "apn=a=b" gives the value "a=b". If a key appears twice,
        // the later line wins.
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (!ended) return std::nullopt;
    DeviceSettings settings = DefaultSettings();
    Reader reader(std::move(values));
    VisitSettings(settings, reader);
    if (!reader.Valid()) return std::nullopt;
    return settings;
}

bool SaveSettingsFile(const std::filesystem::path& file, const DeviceSettings& settings) {
    if (file.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    std::filesystem::path temporary = file;
    // The new name lies in the same directory, so the rename stays on one file system, and the old
    // file is untouched while the new one is written.
    temporary += ".new";
    {
        // The enclosing block closes the stream before the rename. Binary mode keeps each line
        // feed as one byte.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << SerializeSettings(settings);
        // Pushes buffered text out now, so that a failed write, such as on a full disk, shows in
        // the test that follows.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // Some file systems refuse to rename over an existing file.
        std::filesystem::remove(file, error);
        // This call sets error anew, so the retry alone decides the result.
        std::filesystem::rename(temporary, file, error);
    }
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

std::optional<DeviceSettings> LoadSettingsFile(const std::filesystem::path& file) {
    if (file.empty()) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A missing file ends here through error, with the same empty result as an unreadable or
    // malformed one. The size is checked before the content is read into memory.
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file leaves the text empty, and ParseSettings refuses it for want of the end line.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ParseSettings(text.str());
}

}  // namespace tqr7300::devsim
