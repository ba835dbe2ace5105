/*
 * Tests the core text helpers through tables of cases: decimal formatting that rounds on the
 * stored binary value, picking a field from a split line, collapsing separator runs, ASCII-only
 * case folding, class names from TOTEM_CLASS, filling "%s" places, and minute:second times. Each
 * failure message names the input that failed.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "core/TextHelpers.h"
#include "core/TObject.h"

namespace {

// Halves round away from zero on the double as stored, so 0.25 rounds up while 0.15 and 1.005,
// stored slightly low, round down; negative decimals act as 0, and -0.001 at two decimals loses
// its sign.
TEST(FormatDecimalTest, RoundsOnTheStoredDecimalDigits) {
    struct Case {
        double x;
        int decimals;
        const char* text;
    } cases[] = {
        {97.96, 1, "98.0"},
        {2.5, 0, "3"},
        {1.04, -2, "1"},
        {0.15, 1, "0.1"},   // stored just below 0.15
        {0.25, 1, "0.3"},   // exactly half: away from zero
        {1.049, 2, "1.05"},
        {1.005, 2, "1.00"}, // stored just below 1.005
        {0, 0, "0"},
        {0, 3, "0.000"},
        {100, 2, "100.00"},
        {99.999, 2, "100.00"},
        {9.5, 0, "10"},
        {0.05, 2, "0.05"},
        {0.004, 2, "0.00"},
        {0.005, 2, "0.01"},
        {0.0005, 3, "0.001"},
        {123456.789, 1, "123456.8"},
        {-2.5, 0, "-3"},
        {-97.96, 1, "-98.0"},
        {-1.049, 2, "-1.05"},
        {-0.001, 2, "0.00"},
        {1e20, 1, "100000000000000000000.0"},
        {0.1, 5, "0.10000"},
        {12.345678, 4, "12.3457"},
        // 2/3 is stored as 0.666666666666666629659...: 17 significant digits
        // round its last kept digit up, and nothing past them is used.
        {2.0 / 3, 17, "0.66666666666666663"},
        {2.0 / 3, 19, "0.6666666666666666300"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDecimal(c.x, c.decimals), c.text) << c.x << " / " << c.decimals;
}

// Fields count from 1, and numbers past the last wrap around, so field 4 of three is the first and
// field 5 the second, while 0 and negatives give the first. Adjacent separators keep an empty
// field between them, and a separator may be longer than one character.
TEST(GetFieldTest, SplitsWrapsAndKeepsEmptyFields) {
    struct Case {
        int n;
        const char* s;
        const char* sep;
        const char* field;
    } cases[] = {
        {2, "10 20 30", " ", "20"},
        {1, "10 20 30", " ", "10"},
        {3, "10 20 30", " ", "30"},
        {4, "10 20 30", " ", "10"},
        {5, "10 20 30", " ", "20"},
        {0, "10 20 30", " ", "10"},
        {-3, "10 20 30", " ", "10"},
        {1, "abc", " ", "abc"},
        {2, "abc", " ", "abc"},
        {2, "a  b", " ", ""},
        {3, "a  b", " ", "b"},
        {2, "x::y::z", "::", "y"},
        {2, "x,", ",", ""},
        {1, "", ",", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetField(c.n, c.s, c.sep), c.field) << c.n << " of '" << c.s << "'";
}

// With a space separator, tabs and newlines at the ends are trimmed too; with a comma, runs at the
// ends shrink to one separator but stay, so ",,a,," gives ",a,".
TEST(CollapseRepeatsTest, TrimsAndCollapsesRuns) {
    struct Case {
        const char* s;
        const char* sep;
        const char* out;
    } cases[] = {
        {"  12   34 ", " ", "12 34"},
        {"\t1\n", " ", "1"},
        {"a,,,,,b,,c", ",", "a,b,c"},
        {"a,b", ",", "a,b"},
        {"", " ", ""},
        {"   ", " ", ""},
        {"x--y----z", "--", "x--y--z"},
        {",,a,,", ",", ",a,"},
    };
    for (const auto& c : cases) EXPECT_EQ(CollapseRepeats(c.s, c.sep), c.out) << "'" << c.s << "'";
}

TEST(CollapseRepeatsTest, FeedsGetField) {
    const std::string line = CollapseRepeats("  7   45  300 ", " ");
    EXPECT_EQ(GetField(1, line, " "), "7");
    EXPECT_EQ(GetField(2, line, " "), "45");
    EXPECT_EQ(GetField(3, line, " "), "300");
}

// Two classes declared through TOTEM_CLASS, the second derived from the first, for ClassNameOf to
// name.
class TPRIZE_10STARS : public TObject {
    TOTEM_CLASS(TPRIZE_10STARS)
};
class TPrizeChild : public TPRIZE_10STARS {
    TOTEM_CLASS(TPrizeChild)
};

// Only A to Z and a to z change; the characters just outside those ranges and every byte of 0x80
// or above stay as they are.
TEST(AsciiCaseTest, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* text;
        const char* lower;
        const char* upper;
    } cases[] = {
        {"Media/GFX/Menu_1.PNG", "media/gfx/menu_1.png", "MEDIA/GFX/MENU_1.PNG"},
        {"", "", ""},
        {"@[`{", "@[`{", "@[`{"},                                   // neighbours of the letter ranges
        {"\xC3\x80\xC3\xA9 Zz", "\xC3\x80\xC3\xA9 zz", "\xC3\x80\xC3\xA9 ZZ"},  // UTF-8 bytes untouched
        {"\xC0\xE9", "\xC0\xE9", "\xC0\xE9"},                   // so are Latin-1 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowerAscii(c.text), c.lower) << c.text;
        EXPECT_EQ(UpperAscii(c.text), c.upper) << c.text;
    }
}

// A child held through a TObject pointer still reports its own name, and a null pointer gives an
// empty string.
TEST(ClassNameOfTest, ReturnsTheDeclaredNameOfTheDynamicType) {
    auto prize = std::make_shared<TPRIZE_10STARS>();
    std::shared_ptr<TObject> child = std::make_shared<TPrizeChild>();
    EXPECT_EQ(ClassNameOf(prize), "TPRIZE_10STARS");
    EXPECT_EQ(ClassNameOf(child), "TPrizeChild");
    EXPECT_EQ(ClassNameOf(static_cast<const TObject*>(nullptr)), "");
    EXPECT_STREQ(TPRIZE_10STARS::StaticClassName, "TPRIZE_10STARS");
}

// A translated line keeps its own order around the values; a value holding
// "%s" is never filled itself, and values beyond the line's places are dropped.
TEST(FilledTest, FillsEachPlaceInTurn) {
    struct Case {
        std::string text;
        std::vector<std::string> values;
        std::string expected;
    };
    for (const Case& c : {Case{"Speed %s %   Repeat %s", {"75", "3"}, "Speed 75 %   Repeat 3"},
                          Case{"%s of %s", {"%s", "x"}, "%s of x"}, Case{"none", {"a"}, "none"},
                          Case{"%s and %s", {"one"}, "one and %s"}, Case{"%s", {"a", "b"}, "a"}}) {
        std::string got = c.text;
        // Filled takes a braced list, so the one-value and two-value cases are passed separately.
        if (c.values.size() == 1) got = Filled(c.text, {c.values[0]});
        if (c.values.size() == 2) got = Filled(c.text, {c.values[0], c.values[1]});
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Half a second rounds up: 499 ms is 0:00, 500 ms is 0:01, 59500 ms carries to 1:00, and minutes
// don't wrap into hours, so one hour prints 60:00.
TEST(MinutesAndSecondsTest, RoundsToTheNearestSecond) {
    for (const auto& [ms, text] : std::vector<std::pair<int, std::string>>{
             {0, "0:00"}, {499, "0:00"}, {500, "0:01"}, {15000, "0:15"}, {59500, "1:00"}, {205000, "3:25"},
             {3600000, "60:00"}})
        EXPECT_EQ(MinutesAndSeconds(ms), text) << ms;
}

}  // namespace
