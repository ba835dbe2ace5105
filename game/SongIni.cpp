/*
 * Reads a song.ini's raw bytes after checks for size, a UTF-8 byte order mark and zero bytes, then
 * splits them at '\n' and passes each line to ReadLine. ReadLine tracks whether the current
 * bracketed section is [song] and stores that section's settings under lower-case keys. Load and
 * the stream Read both end in the byte Read, which clears earlier values and errors first. Lookups
 * lower-case the asked key, so any case matches, and the number getters return a fallback value
 * instead of failing.
 */
#include "game/SongIni.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "game/Utf8Text.h"

namespace {

std::string_view Trim(std::string_view s) {
    // '\r' is trimmed because splitting at '\n' leaves it on each line of a Windows file.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Changes ASCII letters only; bytes above 127 pass unchanged, so UTF-8 and Latin-1 text survive.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

bool SongIni::Load(const std::string& path) {
    StreamPtr file = OpenRead(path);
    if (!file) {
        values_.clear();
        return Refuse(path, "cannot be opened");
    }
    return Read(*file);
}

bool SongIni::Read(TStream& stream) {
    // Checks the remaining size before ReadAll, so an oversized stream is never read into memory.
    const int64_t left = stream.Size() - stream.Pos();
    if (left > int64_t(MAX_BYTES)) {
        values_.clear();
        return Refuse(stream.Name(), "is too large to be a song.ini");
    }
    return Read(stream.ReadAll(), stream.Name());
}

bool SongIni::Read(const std::vector<uint8_t>& bytes, const std::string& name) {
    values_.clear();
    error_.clear();
    if (bytes.size() > MAX_BYTES) return Refuse(name, "is too large to be a song.ini");
    std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    // Text holds no zero bytes; a file that does is some other file (or one
    // saved as UTF-16, which no editor of these files writes).
    if (all.find('\0') != std::string_view::npos) return Refuse(name, "is not a text file");
    bool inSong = false, sawSong = false;
    size_t start = 0;
    // A last line without '\n' is still read: "a\nb" gives "a" (0..1), then "b" (2..3), then start
    // 4 ends the loop.
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        ReadLine(all.substr(start, end - start), inSong, sawSong);
        start = end + 1;
    }
    if (!sawSong) {
        values_.clear();
        return Refuse(name, "has no [song] section");
    }
    return true;
}

void SongIni::ReadLine(std::string_view raw, bool& inSong, bool& sawSong) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';' || line.front() == '#') return;
    if (line.front() == '[') {
        const size_t close = line.find(']');
        // "[Song]" and "[ song ]" open the section; any other name, or a missing ']', closes it.
        // The substr only runs once ']' is found.
        inSong = close != std::string_view::npos && Lower(Trim(line.substr(1, close - 1))) == "song";
        sawSong = sawSong || inSong;
        return;
    }
    const size_t eq = line.find('=');
    // Lines that are not settings are passed over, as editors do.
    if (!inSong || eq == std::string_view::npos) return;
    const std::string key = Utf8OrLatin1(Lower(Trim(line.substr(0, eq))));
    if (key.empty()) return;
    // A key given twice keeps its last value, as editors that rewrite the
    // file leave it.
    values_[key] = Utf8OrLatin1(Trim(line.substr(eq + 1)));
}

bool SongIni::Refuse(const std::string& name, const std::string& problem) {
    error_ = name + ": " + problem;
    return false;
}

bool SongIni::Has(const std::string& key) const { return values_.count(Lower(key)) != 0; }

std::string SongIni::Value(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(Lower(key));
    return it == values_.end() ? fallback : it->second;
}

// A charter key that is present but blank also falls back to frets.
std::string SongIni::Charter() const {
    const std::string charter = Value("charter");
    return charter.empty() ? Value("frets") : charter;
}

int SongIni::WholeNumber(const std::string& key, int low, int high) const {
    const std::string value = Value(key);
    const std::string_view text = Trim(value);
    int64_t number = 0;
    // Parses into int64_t, so a number beyond int's range fails the range check instead of
    // wrapping. A leading '+' is rejected; "7" with high 6 gives -1.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return -1;
    return number < low || number > high ? -1 : int(number);
}

int SongIni::DelayMs() const {
    const std::string value = Value("delay");
    std::string_view text = Trim(value);
    // std::from_chars rejects a leading '+', so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Some editors write the delay with a fraction; it is rounded.
    double ms = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(ms)) return 0;
    // Clamping before lround keeps huge values within int: "12.6" gives 13 and "-20000" gives
    // -10000.
    return int(std::lround(std::clamp(ms, double(-MAX_DELAY_MS), double(MAX_DELAY_MS))));
}
