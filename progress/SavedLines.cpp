/*
 * Shared reading and writing of the line-based save files. Escape and Unescape turn names into
 * text that can sit in a field and back again. EachLine hands each real line to a caller's parser,
 * and Fields splits that line at tabs. Number then checks each numeric field. LoadSavedBytes and
 * SaveSavedText are the only file access here, and a failed read is reported through SayDamaged.
 */
#include "progress/SavedLines.h"

#include <charconv>

#include "media/Files.h"
#include "media/System.h"
#include "media/TStream.h"
#include "progress/SaveFolder.h"

namespace saved_lines {

namespace {

// Accepts both upper and lower case, so "%0a" and "%0A" read the same; -1 rejects anything else.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

}  // namespace

std::string Escape(const std::string& s) {
    std::string out;
    for (const char ch : s) {
        switch (ch) {
            case '%': out += "%25"; break;
            case '\t': out += "%09"; break;
            case '\n': out += "%0A"; break;
            case '\r': out += "%0D"; break;
            // A line starting with "#" is a comment: a name that starts with
            // one (a player called "#1") must not hide its line.
            case '#': out += out.empty() ? "%23" : "#"; break;
            default: out += ch;
        }
    }
    return out;
}

bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    // Each byte escapes to at most three characters, so text longer than three times the name
    // limit cannot unescape to a name within it.
    if (s.empty() || s.size() > 3 * kMaxNameBytes) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // The "%" needs two more characters after it: "ab%4" fails, while "ab%41" gives "abA".
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked after decoding, so "%41" counts as one byte.
    return out.size() <= kMaxNameBytes;
}

bool Number(std::string_view s, long long low, long long high, long long& out) {
    // from_chars must use up the whole field and skips no spaces, so "12x", " 7" and "+5" all
    // fail, as does a value outside [low, high].
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size() && out >= low && out <= high;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // Empty fields are kept: "a\t\tb" gives "a", "" and "b", a trailing tab gives an empty
        // last field, and an empty line gives one empty field.
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool EachLine(const std::vector<uint8_t>& bytes, const std::function<bool(std::string_view)>& line) {
    if (bytes.size() > kMaxFileBytes) return false;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool whole = true;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // A last line with no line break is still read.
        if (end == std::string_view::npos) end = all.size();
        std::string_view text = all.substr(start, end - start);
        start = end + 1;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty() || text.front() == '#') continue;
        // Every line is read, damaged or not, so one bad line costs only itself.
        if (!line(text)) whole = false;
    }
    return whole;
}

std::vector<uint8_t> LoadSavedBytes(const std::string& path) {
    if (PathKind(path) == 1)
        if (const StreamPtr in = OpenRead(path)) return in->ReadAll();
    // An empty vector when the file cannot be opened. EachLine reads that as a file with no lines
    // and returns true, so a missing file is not reported as damaged.
    return {};
}

void SayDamaged(const std::string& path, const std::string& lost) {
    PrintLine(path + ": damaged, " + lost + " that cannot be read are left out");
}

bool SaveSavedText(const std::string& path, const std::string& text) {
    std::string error;
    if (SaveFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()), error)) return true;
    PrintLine(path + ": cannot be saved: " + error);
    return false;
}

}  // namespace saved_lines
