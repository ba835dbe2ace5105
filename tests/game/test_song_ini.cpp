/*
 * Checks how SongIni reads song.ini text. Each test passes raw bytes and a file name to Read, or a
 * path to Load. A test then checks one of two outcomes: an error that begins with that name and a
 * colon, or the values taken from the [song] section. A refused read must leave the object empty,
 * with no values, no name and zero delay, so nothing from an earlier read remains. A second table
 * covers the optional fields, where a malformed value loses only its own key. Single tests cover
 * case-blind lookup, arbitrary bytes, the size limit, reuse after a refusal and reading from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/SongIni.h"
#include "game/Utf8Text.h"
#include "media/TStream.h"

namespace {

// Copies each char of the text as one byte, so zero bytes and bytes above 127 reach Read
// unchanged.
std::vector<uint8_t> BytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// One table row: ok says whether Read must accept the text, and name, artist and delayMs are
// checked only when it does.
struct IniCase {
    const char* label;
    std::string text;
    bool ok;
    std::string name;
    std::string artist;
    int delayMs;
    std::string problem;  // after "<file>: " when refused
};

class SongIniTable : public testing::TestWithParam<IniCase> {};

TEST_P(SongIniTable, ReadsWhatEditorsWrite) {
    const IniCase& c = GetParam();
    SongIni ini;
    const bool ok = ini.Read(BytesOf(c.text), "songs/x/song.ini");
    // When the outcome is wrong, the streamed Error shows the reason Read gave.
    ASSERT_EQ(ok, c.ok) << ini.Error();
    if (!c.ok) {
        EXPECT_EQ(ini.Error(), "songs/x/song.ini: " + c.problem);
        // A refusal keeps no values at all, not even those from lines read before the reader gave
        // up.
        EXPECT_TRUE(ini.Values().empty());
        EXPECT_EQ(ini.Name(), "");
        EXPECT_EQ(ini.DelayMs(), 0);
        return;
    }
    EXPECT_EQ(ini.Error(), "");
    EXPECT_EQ(ini.Name(), c.name);
    EXPECT_EQ(ini.Artist(), c.artist);
    EXPECT_EQ(ini.DelayMs(), c.delayMs);
    // Whatever encoding the file used, every stored key and value must come out as valid UTF-8.
    for (const auto& [key, value] : ini.Values()) {
        EXPECT_TRUE(IsValidUtf8(key));
        EXPECT_TRUE(IsValidUtf8(value));
    }
}

// The UTF-8 byte order mark; the bom_crlf row shows Read skips it before looking for the section
// header.
const std::string BOM = "\xEF\xBB\xBF";

// Keys and section names match in any case, and spaces around them are trimmed, while spaces
// inside a value stay ("Night  Drive"). Only [song] counts, lines without '=' or with an empty key
// are passed over, and the last of repeated keys wins. Delay is rounded, so 12.6 gives 13, and
// clamped to plus or minus MAX_DELAY_MS. It becomes 0 when it is not a finite number, as with
// words, 1e999 and nan. The garbage row's length of 30 keeps its zero bytes, which a plain C
// string would cut off.
INSTANTIATE_TEST_SUITE_P(
    Table, SongIniTable,
    testing::Values(
        IniCase{"plain", "[song]\nname=Night Drive\nartist=The Lanes\ndelay=120\n", true, "Night Drive", "The Lanes", 120, ""},
        IniCase{"bom_crlf", BOM + "[song]\r\nname = Night Drive\r\nartist = The Lanes\r\ndelay = -40\r\n", true,
                "Night Drive", "The Lanes", -40, ""},
        IniCase{"spaces_tabs_case", "  [ Song ]  \n\tNAME\t=  Night  Drive \nArTiSt=   X\nDELAY =+15\n", true,
                "Night  Drive", "X", 15, ""},
        IniCase{"comments", "; made by hand\n# twice\n[song]\n;name = wrong\n#artist = wrong\nname = right\n",
                true, "right", "", 0, ""},
        IniCase{"other_sections", "[other]\nname = no\n[song]\nname = yes\n[later]\nartist = no\n", true, "yes", "",
                0, ""},
        IniCase{"equals_in_value", "[song]\nname = a = b\nartist=\n", true, "a = b", "", 0, ""},
        IniCase{"last_value_wins", "[song]\nname = first\nname = second\n", true, "second", "", 0, ""},
        IniCase{"no_final_newline", "[song]\nartist = End", true, "", "End", 0, ""},
        IniCase{"latin1", "[song]\nname = Caf\xE9\nartist = \xC6ther\n", true, "Caf\xC3\xA9", "\xC3\x86ther", 0, ""},
        IniCase{"utf8_kept", "[song]\nname = \xE2\x99\xAB Song\n", true, "\xE2\x99\xAB Song", "", 0, ""},
        IniCase{"not_settings", "[song]\njust words\n=7\nname = ok\n[broken\n", true, "ok", "", 0, ""},
        IniCase{"delay_fraction", "[song]\ndelay = 12.6\n", true, "", "", 13, ""},
        IniCase{"delay_words", "[song]\ndelay = soon\n", true, "", "", 0, ""},
        IniCase{"delay_too_late", "[song]\ndelay = 999999\n", true, "", "", SongIni::MAX_DELAY_MS, ""},
        IniCase{"delay_too_early", "[song]\ndelay = -1e9\n", true, "", "", -SongIni::MAX_DELAY_MS, ""},
        IniCase{"delay_huge", "[song]\ndelay = 1e999\n", true, "", "", 0, ""},
        IniCase{"delay_nan", "[song]\ndelay = nan\n", true, "", "", 0, ""},
        IniCase{"empty", "", false, "", "", 0, "has no [song] section"},
        IniCase{"bom_only", BOM, false, "", "", 0, "has no [song] section"},
        IniCase{"no_section", "name = Night Drive\nartist = The Lanes\n", false, "", "", 0, "has no [song] section"},
        IniCase{"other_section_only", "[songs]\nname = x\n", false, "", "", 0, "has no [song] section"},
        IniCase{"garbage", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR[song]\nname=x\n", 30), false, "", "", 0,
                "is not a text file"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- the list's fields: a sloppy value costs its key alone -----------------------

struct FieldCase {
    const char* label;
    std::string lines;  // after "[song]\nname = N\n"
    std::string charter;
    // -1 stands for a field that is absent or whose value was refused; 0 is a real value, as the
    // spaces_and_zero row shows.
    int lengthMs, previewMs, guitarDifficulty;
};

class SongIniFields : public testing::TestWithParam<FieldCase> {};

TEST_P(SongIniFields, ReadsEachFieldOrIgnoresItsBadValue) {
    const FieldCase& c = GetParam();
    SongIni ini;
    // Every row starts with a valid name line, so Read must succeed even when all of the row's
    // other values are bad.
    ASSERT_TRUE(ini.Read(BytesOf("[song]\nname = N\n" + c.lines), "song.ini")) << ini.Error();
    EXPECT_EQ(ini.Name(), "N") << "the song still reads";
    EXPECT_EQ(ini.Charter(), c.charter);
    EXPECT_EQ(ini.SongLengthMs(), c.lengthMs);
    EXPECT_EQ(ini.PreviewStartMs(), c.previewMs);
    EXPECT_EQ(ini.GuitarDifficulty(), c.guitarDifficulty);
}

// Charter comes from charter and falls back to frets when charter is missing or empty. The numbers
// take only whole, non-negative values, so 4.5, words and -5 give -1. 99999999999 is refused as
// too large, and diff_guitar accepts 0 and 6 but not 7.
INSTANTIATE_TEST_SUITE_P(
    Table, SongIniFields,
    testing::Values(
        FieldCase{"all_good", "charter = C\nsong_length = 215000\npreview_start_time = 41000\ndiff_guitar = 6\n", "C",
                  215000, 41000, 6},
        FieldCase{"missing", "", "", -1, -1, -1},
        FieldCase{"frets_when_no_charter", "frets = F\n", "F", -1, -1, -1},
        FieldCase{"charter_before_frets", "frets = F\ncharter = C\n", "C", -1, -1, -1},
        FieldCase{"empty_charter_falls_back", "charter =\nfrets = F\n", "F", -1, -1, -1},
        FieldCase{"spaces_and_zero", "song_length =  0 \npreview_start_time=0\ndiff_guitar=0\n", "", 0, 0, 0},
        FieldCase{"not_numbers", "song_length = long\npreview_start_time = 4.5\ndiff_guitar = hard\n", "", -1, -1,
                  -1},
        FieldCase{"unrated_and_negative", "song_length = -5\npreview_start_time = -1\ndiff_guitar = -1\n", "", -1,
                  -1, -1},
        FieldCase{"out_of_range", "song_length = 99999999999\ndiff_guitar = 7\n", "", -1, -1, -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SongIni, KeysAreFoundInAnyCaseAndUnknownOnesKept) {
    SongIni ini;
    ASSERT_TRUE(ini.Read(BytesOf("[song]\nCharter = Someone\nsong_length = 201000\n"), "song.ini"));
    // Has and Value ignore case, so a key written as Charter is found as CHARTER and as charter.
    EXPECT_TRUE(ini.Has("CHARTER"));
    EXPECT_EQ(ini.Value("charter"), "Someone");
    EXPECT_EQ(ini.Value("Song_Length"), "201000");
    EXPECT_FALSE(ini.Has("genre"));
    // A key in Latin-1 is kept as UTF-8 too, so any key can be shown.
    ASSERT_TRUE(ini.Read(BytesOf("[song]\nAnn\xE9\xE9 = 1999\n"), "song.ini"));
    // The second Read replaces the first one's values, and the converted UTF-8 key is still found
    // through its lower-case spelling.
    EXPECT_EQ(ini.Value("ann\xC3\xA9\xC3\xA9"), "1999");
    // The second argument is what Value returns when the key is absent.
    EXPECT_EQ(ini.Value("genre", "unknown"), "unknown");
}

TEST(SongIni, AnyBytesGiveUtf8TextOrARefusal) {
    // Every byte value once, inside a song section.
    std::string text = "[song]\nname = ";
    // Starts at 1, so no zero byte is written. It skips only the newline, which would end the
    // name's line, so every other byte lands on that one line.
    for (int b = 1; b < 256; ++b) {
        if (b != '\n') text += char(b);
    }
    text += "\nartist = \xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\n";  // overlong, surrogate, past the last
    SongIni ini;
    ASSERT_TRUE(ini.Read(BytesOf(text), "song.ini")) << ini.Error();
    EXPECT_TRUE(IsValidUtf8(ini.Name()));
    EXPECT_TRUE(IsValidUtf8(ini.Artist()));
    // The invalid sequences must still produce some text rather than an empty artist.
    EXPECT_FALSE(ini.Artist().empty());
}

TEST(SongIni, AFileTooLargeToBeOneIsRefused) {
    std::string text = "[song]\nname = big\n";
    // The filler alone is MAX_BYTES long, so with the header the text is over the limit by the
    // header's length.
    text += std::string(SongIni::MAX_BYTES, '#');
    SongIni ini;
    EXPECT_FALSE(ini.Read(BytesOf(text), "big.ini"));
    EXPECT_EQ(ini.Error(), "big.ini: is too large to be a song.ini");
    // A stream gets the same limit, and its error carries the name given to OpenMemory.
    StreamPtr stream = OpenMemory(BytesOf(text), "stream.ini");
    EXPECT_FALSE(ini.Read(*stream));
    EXPECT_EQ(ini.Error(), "stream.ini: is too large to be a song.ini");
}

TEST(SongIni, AReadAfterARefusalForgetsTheOldValuesAndError) {
    SongIni ini;
    ASSERT_TRUE(ini.Read(BytesOf("[song]\nname = one\n"), "a.ini"));
    // This text has no [song] section, so it is refused and the name "one" must be gone.
    EXPECT_FALSE(ini.Read(BytesOf("name = two\n"), "b.ini"));
    EXPECT_EQ(ini.Name(), "");
    ASSERT_TRUE(ini.Read(BytesOf("[song]\nartist = three\n"), "c.ini"));
    EXPECT_EQ(ini.Error(), "");
    // A successful read also starts from nothing: c.ini sets no name, and a.ini's name does not
    // return.
    EXPECT_EQ(ini.Name(), "");
    EXPECT_EQ(ini.Artist(), "three");
}

TEST(SongIni, LoadsFromAFileAndNamesAMissingOne) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "totem_song_ini_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "song.ini").string();
    {
        // The writer exists only inside this block, so it is released before Load opens the same
        // file.
        StreamPtr out = OpenWrite(path);
        ASSERT_TRUE(out);
        const std::string text = "[song]\nname = From Disk\ndelay = -250\n";
        out->Write(text.data(), text.size());
    }
    SongIni ini;
    ASSERT_TRUE(ini.Load(path)) << ini.Error();
    EXPECT_EQ(ini.Name(), "From Disk");
    EXPECT_EQ(ini.DelayMs(), -250);
    const std::string missing = (dir / "missing.ini").string();
    // A missing file is refused with its path and "cannot be opened", and, like any refusal, the
    // values from the previous Load are cleared.
    EXPECT_FALSE(ini.Load(missing));
    EXPECT_EQ(ini.Error(), missing + ": cannot be opened");
    EXPECT_TRUE(ini.Values().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
