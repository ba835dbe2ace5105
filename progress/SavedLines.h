#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The plain-text shape the free play's own files share ("songscores.txt",
// "songplays.txt"): one tab-separated line per record, "#" lines as comments,
// and a tab, line break or "%" inside a name written as %09, %0A, %0D, %25 so
// a name never breaks a line. Kept in one place so every such file escapes,
// bounds and splits its lines the same way. Touches no file itself but
// through LoadSavedText and SaveSavedText.
namespace saved_lines {

// Past these a file or a name is not one of ours, and reading must stay cheap.
constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
constexpr size_t kMaxNameBytes = 1024;

// Tabs, line breaks, "%" and a leading "#" written as %XX, so a name keeps
// to its field and its line.
std::string Escape(const std::string& s);
// False for a "%" not followed by two hex digits, or a name too long or empty.
bool Unescape(std::string_view s, std::string& out);
// A whole decimal number within [low, high].
bool Number(std::string_view s, long long low, long long high, long long& out);
std::vector<std::string_view> Fields(std::string_view line);
// Calls `line` with each line that is neither empty nor a comment (a "\r"
// before the line break taken off); false when the bytes are past
// kMaxFileBytes (nothing is called then) or some call returned false.
bool EachLine(const std::vector<uint8_t>& bytes, const std::function<bool(std::string_view)>& line);

// The file's bytes, or none when there is no file.
std::vector<uint8_t> LoadSavedBytes(const std::string& path);
// Says on the log that `path` was damaged and what was lost.
void SayDamaged(const std::string& path, const std::string& lost);
// The whole file written again through a temporary file renamed over it;
// false, said on the log, when it cannot be.
bool SaveSavedText(const std::string& path, const std::string& text);

}  // namespace saved_lines
