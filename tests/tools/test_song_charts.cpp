/*
 * Builds every song in the assets folder once (description, composed score, four chart
 * difficulties, one chart file) and checks the result as the game would read it. A small reader in
 * this file parses the chart bytes itself rather than trusting the writer. The per-difficulty
 * rules are then applied to the parsed notes: spacing, melody shape, lines in use, item kinds,
 * density and section markers. Other tests check that composing is repeatable and follows the
 * seed, that the builder's checker names each kind of fault, and that the level table rises
 * steadily over the songs and skins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/Xml.h"
#include "game/TMidiFile.h"
#include "media/TStream.h"
#include "tools/totem-songgen/ChartBuilder.h"
#include "tools/totem-songgen/ChartMidiWriter.h"
#include "tools/totem-songgen/SectionNames.h"
#include "tools/totem-songgen/SongComposer.h"
#include "tools/totem-songgen/SongDescription.h"
#include "tools/totem-songgen/SongStyle.h"

namespace fs = std::filesystem;

namespace {

// What the game makes of one difficulty of a chart file, read here
// independently of the writer: start and length in milliseconds, the game's
// note number after the octave shift, the velocity.
struct Read {
    // Times are converted from ticks using the last tempo the reader met, which is why the rules
    // test also demands exactly one tempo event.
    int ms = 0, lengthMs = 0, note = 0, velocity = 0;
};

// ok stays false, and all stays empty, when the header is short or wrong or an unknown status byte
// is met.
struct ReadChart {
    int format = -1, tracks = 0, tempoEvents = 0;
    std::vector<Read> all;  // every difficulty: note numbers before the shift
    bool ok = false;
};

// Reads n bytes starting at at as one big-endian number; for example, bytes 01 E0 give 480.
// Because it uses at(), a read past the end throws instead of returning garbage.
uint32_t Be(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + size_t(i));
    return v;
}

// Walks the header fields (format, track count, ticks per quarter), then every chunk. Notes are
// first collected as raw ticks and converted to milliseconds only at the end.
ReadChart Parse(const std::vector<uint8_t>& b) {
    ReadChart c;
    // A buffer shorter than the fourteen header bytes, or with a different first id, comes back
    // with ok false.
    if (b.size() < 14 || Be(b, 0, 4) != 0x4D546864) return c;
    c.format = int(Be(b, 8, 2));
    c.tracks = int(Be(b, 10, 2));
    const int ppqn = int(Be(b, 12, 2));
    size_t pos = 14;
    // The default is used only if no tempo event is read; for example, at 480 ticks per quarter,
    // tick 960 maps to 960*500000/480000 = 1000 ms.
    long long tempo = 500000;
    struct Raw {
        long long tick, end;
        int note, velocity;
    };
    std::vector<Raw> raw;
    // Each chunk has an id and a length; chunks with any other id are skipped whole using their
    // stored length.
    while (pos + 8 <= b.size()) {
        const uint32_t id = Be(b, pos, 4), len = Be(b, pos + 4, 4);
        pos += 8;
        const size_t end = pos + len;
        if (id != 0x4D54726B) {
            pos = end;
            continue;
        }
        long long tick = 0;
        while (pos < end) {
            uint32_t delta = 0;
            uint8_t byte;
            // Delta times are variable length: each byte adds seven bits, and a set high bit means
            // another byte follows. For example, 0x81 0x00 gives 128.
            do {
                byte = b.at(pos++);
                delta = delta << 7 | (byte & 0x7F);
            } while (byte & 0x80);
            tick += delta;
            const uint8_t status = b.at(pos++);
            // Meta events are skipped using their one-byte length; type 0x51 also replaces tempo
            // with its three data bytes.
            if (status == 0xFF) {
                const uint8_t type = b.at(pos++);
                const uint8_t n = b.at(pos++);
                if (type == 0x51) {
                    tempo = Be(b, pos, 3);
                    ++c.tempoEvents;
                }
                pos += n;
            } else if ((status & 0xF0) == 0x90) {
                raw.push_back({tick, -1, b.at(pos), b.at(pos + 1)});
                pos += 2;
            } else if ((status & 0xF0) == 0x80) {
                // A 0x8n status closes the most recently opened note of the same number that is
                // still open, so repeated pitches pair up last-in first-out.
                for (auto it = raw.rbegin(); it != raw.rend(); ++it)
                    if (it->note == b.at(pos) && it->end < 0) {
                        it->end = tick;
                        break;
                    }
                pos += 2;
            } else {
                return c;  // the charts use nothing else
            }
        }
    }
    // Length is the difference between the end and start ticks, converted at the same rate as the
    // start.
    for (const auto& r : raw) {
        Read x;
        x.ms = int(r.tick * tempo / (ppqn * 1000ll));
        x.lengthMs = int((r.end - r.tick) * tempo / (ppqn * 1000ll));
        x.note = r.note;
        x.velocity = r.velocity;
        c.all.push_back(x);
    }
    c.ok = true;
    return c;
}

// Each difficulty is stored twelve notes lower per step, so adding 12*complexity brings it into
// 84..92. For example, a stored 62 at complexity 2 becomes 86, while other difficulties land
// outside the range and are dropped.
std::vector<Read> Difficulty(const ReadChart& c, int complexity) {
    std::vector<Read> out;
    for (Read r : c.all) {
        r.note += 12 * complexity;
        if (r.note >= 84 && r.note <= 92) out.push_back(r);
    }
    return out;
}

// Lines are notes 84 to 88; 89 is a fret and 91 a bonus item, while 90 (messages) and 92 (section
// flashes) are not playable.
bool IsLine(int note) { return note >= 84 && note <= 88; }
bool Playable(int note) { return note <= 89 || note == 91; }

// One song as the tests see it: what it was built from, the score, the four difficulties from the
// builder and the bytes written for them.
struct Song {
    std::string name;
    SongDescription description;
    SongScore score;
    std::vector<ChartDifficulty> charts;
    std::vector<uint8_t> midi;
};

// Built once per test run and shared by every test; the order follows the directory listing, so
// front() is whichever song it yields first.
const std::vector<Song>& Songs() {
    static const std::vector<Song> songs = [] {
        std::vector<Song> out;
        for (const auto& e : fs::directory_iterator(fs::path(TOTEM_SOURCE_DIR) / "assets/songs")) {
            if (e.path().extension() != ".song") continue;
            Song s;
            s.name = e.path().stem().string();
            std::string error;
            if (!SongDescription::Load(e.path().string(), s.description, error) ||
                !SongComposer::Compose(s.description, s.score, error)) {
                // A song that fails to load or compose is reported and left out, so the remaining
                // tests still run on the others.
                ADD_FAILURE() << error;
                continue;
            }
            // Difficulties 1 to 4 are pushed in order, so charts[c-1] is complexity c.
            for (int c = 1; c <= 4; ++c) s.charts.push_back(ChartBuilder::Build(s.score, c, 99));
            s.midi = ChartMidiWriter::Write(s.score, s.charts);
            out.push_back(std::move(s));
        }
        return out;
    }();
    return songs;
}

}  // namespace

// Each song must last 90 to 180 seconds and have an all-lower-case name; the catalogue needs at
// least twelve songs and twelve styles.
TEST(SongCatalogue, TwelveSongsInDistinctStylesOfPlayableLength) {
    std::set<std::string> styles;
    for (const auto& s : Songs()) {
        styles.insert(s.description.style);
        EXPECT_GE(s.score.DurationSeconds(), 90.0) << s.name;
        EXPECT_LE(s.score.DurationSeconds(), 180.0) << s.name;
        EXPECT_EQ(s.name, [&] { std::string l = s.name; std::transform(l.begin(), l.end(), l.begin(), ::tolower); return l; }())
            << "song folders are lower case";
    }
    EXPECT_GE(Songs().size(), 12u);
    EXPECT_GE(styles.size(), 12u);
}

// The chart file as the game reads it: one track, one tempo, and in every
// difficulty the rules a player relies on.
TEST(SongCharts, EveryDifficultyFollowsTheChartRules) {
    for (const auto& s : Songs()) {
        ReadChart c = Parse(s.midi);
        ASSERT_TRUE(c.ok) << s.name;
        EXPECT_EQ(c.format, 0) << s.name;
        EXPECT_EQ(c.tracks, 1) << s.name;
        EXPECT_EQ(c.tempoEvents, 1) << s.name;
        // The parsed chart is checked once per difficulty against that difficulty's rules from the
        // builder.
        for (int complexity = 1; complexity <= 4; ++complexity) {
            const auto rules = ChartBuilder::RulesFor(complexity);
            const auto items = Difficulty(c, complexity);
            const std::string where = s.name + " difficulty " + std::to_string(complexity);
            std::set<int> ms;
            const Read* prev = nullptr;
            int melody = 0, lines = 0, messages = 0, flashes = 0, longs = 0, stars = 0, frets = 0, heads = 0;
            for (const auto& r : items) {
                // Messages carry a velocity from 1 to 6 and are left out of the timing checks, so
                // they may share a time with another item.
                if (r.note == 90) {
                    EXPECT_TRUE(r.velocity >= 1 && r.velocity <= 6) << where;
                    ++messages;
                    continue;
                }
                // Every other item, flashes included, must have a millisecond of its own.
                EXPECT_TRUE(ms.insert(r.ms).second) << where << ": two notes at " << r.ms << " ms";
                if (r.note == 92) {
                    ++flashes;
                    continue;
                }
                // Non-playable items never become prev, so the gap checks measure only between
                // playable items.
                if (!Playable(r.note)) continue;
                // Every catch moves the melody row on: bonus items stay out of melodies.
                if (r.note == 91) {
                    EXPECT_EQ(melody, 0) << where << ": bonus item inside a melody at " << r.ms;
                }
                // Velocity sorts line notes into kinds: below 30 is a melody member, 31..59 a
                // melody head, 90..120 a long note and 121 or more a star.
                const bool head = IsLine(r.note) && r.velocity >= 31 && r.velocity <= 59;
                // melody counts the open melody: 0 means none, a head sets it to 1 and each member
                // adds one, so six allows a head plus five members.
                const bool member = r.velocity < 30;
                if (member) {
                    EXPECT_GT(melody, 0) << where << ": melody note without head at " << r.ms;
                    EXPECT_TRUE(IsLine(r.note)) << where;
                    ++melody;
                    EXPECT_LE(melody, 6) << where << ": melody too long for its row at " << r.ms;
                } else {
                    // A non-member arriving right after a head means the melody had no members.
                    if (melody == 1) ADD_FAILURE() << where << ": lone melody head before " << r.ms;
                    melody = head ? 1 : 0;
                    heads += head;
                }
                const bool isLong = IsLine(r.note) && r.velocity >= 90 && r.velocity <= 120;
                if (isLong) {
                    ++longs;
                    // With integer division this requires at least 150 ms; for example, 149/30 is
                    // 4 and fails.
                    EXPECT_GT(r.lengthMs / 30, 4) << where << ": long note too short at " << r.ms;
                }
                stars += IsLine(r.note) && r.velocity >= 121;
                frets += r.note == 89;
                lines |= IsLine(r.note) ? 1 << (r.note - 84) : 0;
                if (prev) {
                    // A long note occupies its whole length, so the gap is measured from its end;
                    // other items count from their start.
                    const int prevEnd = prev->ms + ((IsLine(prev->note) && prev->velocity >= 90 && prev->velocity <= 120)
                                                        ? prev->lengthMs : 0);
                    EXPECT_GE(r.ms - prevEnd, rules.minGapMs) << where << " at " << r.ms;
                    if (IsLine(prev->note) && IsLine(r.note)) {
                        const int jump = std::abs(r.note - prev->note);
                        EXPECT_LE(jump, rules.maxJump) << where << " at " << r.ms;
                        // Moving between lines needs extra time for each line crossed; for
                        // example, with a 100 ms minimum gap, 50 ms per line and a jump of 3, the
                        // gap must be at least 250 ms.
                        EXPECT_GE(r.ms - prevEnd, rules.minGapMs + jump * rules.msPerLine) << where << " at " << r.ms;
                    }
                }
                prev = &r;
            }
            EXPECT_NE(melody, 1) << where << ": the chart ends on a lone melody head";
            // Every kind of item turns up, and the lines in use match the difficulty.
            EXPECT_GT(messages, 0) << where;
            EXPECT_EQ(flashes, int(s.score.sections.size())) << where;
            EXPECT_GT(longs, 0) << where;
            EXPECT_GT(frets, 0) << where;
            EXPECT_GT(stars + heads, 0) << where;
            // The mask has bits lowLine..highLine set; for example, lowLine 1 and highLine 3 give
            // 15 & ~1 = 14. Lines outside it fail, but unused lines inside it are allowed.
            const int expectedLines = ((1 << (rules.highLine + 1)) - 1) & ~((1 << rules.lowLine) - 1);
            EXPECT_EQ(lines & ~expectedLines, 0) << where;
        }
    }
}

TEST(SongCharts, HarderDifficultiesAreDenser) {
    for (const auto& s : Songs()) {
        ReadChart c = Parse(s.midi);
        std::vector<int> playable;
        for (int complexity = 1; complexity <= 4; ++complexity) {
            int n = 0;
            // Counts lines and frets per difficulty; the counts must never drop and must rise from
            // easiest to hardest.
            for (const auto& r : Difficulty(c, complexity)) n += r.note <= 89;  // notes and frets
            playable.push_back(n);
        }
        EXPECT_LE(playable[0], playable[1]) << s.name;
        EXPECT_LE(playable[1], playable[2]) << s.name;
        EXPECT_LE(playable[2], playable[3]) << s.name;
        EXPECT_LT(playable[0], playable[3]) << s.name;
    }
}

// The chart and the recordings come from one score: every note is a lead note
// and every fret a band hit, at the very same tick.
TEST(SongCharts, ChartNotesSitOnTheMusic) {
    // Works on the builder's items in ticks rather than on the parsed file, so no rounding to
    // milliseconds is involved.
    for (const auto& s : Songs()) {
        std::set<int> leadTicks, hits(s.score.bandHits.begin(), s.score.bandHits.end());
        for (const auto& n : s.score.lead) leadTicks.insert(n.tick);
        for (const auto& chart : s.charts)
            for (const auto& i : chart.items) {
                if (i.note >= 84 && i.note <= 88) {
                    EXPECT_TRUE(leadTicks.count(i.tick)) << s.name << " " << i.tick;
                }
                if (i.note == 89) {
                    EXPECT_TRUE(hits.count(i.tick)) << s.name << " " << i.tick;
                }
            }
    }
}

// A player picks a stretch to practise by the sections the game reads from
// the chart: every section of the form, named for a player, where its first
// bar begins.
TEST(SongCharts, EverySectionOfTheFormIsMarkedWhereItsFirstBarBegins) {
    for (const auto& s : Songs()) {
        TMidiFile file;
        file.Log = nullptr;
        StreamPtr stream = OpenMemory(s.midi, s.name + "/notes.mid");
        // Read by the game's own loader, with logging switched off.
        ASSERT_EQ(file.Load(*stream, 1), 0) << file.Error;
        const std::vector<std::string> names = SectionNames::ForPlayer(s.score.sections);
        ASSERT_EQ(file.Sections.size(), s.description.structure.size()) << s.name;
        int bar = 0;
        for (size_t i = 0; i < file.Sections.size(); ++i) {
            EXPECT_EQ(file.Sections[i].name, names[i]) << s.name;
            // For example, four beats per bar at tempo 120 gives 2000 ms, so a section after an
            // 8-bar intro must start at 16000 ms, within 1 ms.
            const double barMs = s.score.beatsPerBar * 60000.0 / s.description.tempo;
            EXPECT_NEAR(file.Sections[i].ms, bar * barMs, 1.0) << s.name << " " << names[i];
            bar += s.description.structure[i].bars;
        }
    }
}

struct FormCase {
    std::vector<std::string> form;
    std::vector<std::string> names;
};

class SectionNamesForPlayer : public testing::TestWithParam<FormCase> {};

TEST_P(SectionNamesForPlayer, CountVersesAndChorusesAndWhatReturns) {
    std::vector<ScoreSection> sections;
    for (const std::string& name : GetParam().form) sections.push_back({name, 0, 4});
    EXPECT_EQ(SectionNames::ForPlayer(sections), GetParam().names);
}

// The table shows A, B and C named Verse, Chorus and Bridge. A kind is numbered only if it occurs
// more than once, and the count runs across the whole form.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionNamesForPlayer,
    testing::Values(FormCase{{"intro", "A", "B", "A", "B", "C", "B", "outro"},
                             {"Intro", "Verse 1", "Chorus 1", "Verse 2", "Chorus 2", "Bridge", "Chorus 3", "Outro"}},
                    FormCase{{"A", "B"}, {"Verse 1", "Chorus 1"}},
                    FormCase{{"C", "solo", "C", "intro", "intro"}, {"Bridge 1", "Solo", "Bridge 2", "Intro 1", "Intro 2"}},
                    FormCase{{}, {}}));

// The same description must give byte-identical chart bytes, and the next seed must give a
// different sequence of lead pitches.
TEST(SongCharts, CompositionIsRepeatableAndFollowsTheSeed) {
    const Song& s = Songs().front();
    SongDescription d = s.description;
    SongScore again;
    std::string error;
    ASSERT_TRUE(SongComposer::Compose(d, again, error));
    std::vector<ChartDifficulty> charts;
    for (int c = 1; c <= 4; ++c) charts.push_back(ChartBuilder::Build(again, c, 99));
    EXPECT_TRUE(ChartMidiWriter::Write(again, charts) == s.midi);
    d.seed += 1;
    ASSERT_TRUE(SongComposer::Compose(d, again, error));
    std::vector<int> a, b;
    for (const auto& n : s.score.lead) a.push_back(n.pitch);
    for (const auto& n : again.lead) b.push_back(n.pitch);
    EXPECT_NE(a, b);
}

// The checker the tool runs before it writes anything finds each kind of fault.
TEST(SongCharts, CheckerFindsBrokenCharts) {
    const Song& s = Songs().front();
    // The second difficulty must pass the checker unchanged, so every fault found afterwards comes
    // from the single change made in each case.
    const ChartDifficulty good = s.charts[1];
    ASSERT_TRUE(ChartBuilder::Check(s.score, good).empty());
    auto firstWhere = [&](auto pred) {
        for (size_t i = 0; i < good.items.size(); ++i)
            if (pred(good.items[i])) return i;
        return good.items.size();
    };
    // The cases below assume the item right after the first head is one of its members.
    const size_t head = firstWhere([](const ChartItem& i) { return i.velocity == ChartVelocity::kMelodyHead; });
    const size_t plain = firstWhere([](const ChartItem& i) { return i.note <= 88 && i.velocity == ChartVelocity::kPlain; });
    ASSERT_LT(head, good.items.size());
    ASSERT_LT(plain, good.items.size());
    struct Case {
        const char* what;
        std::function<void(std::vector<ChartItem>&)> breakIt;
    } cases[] = {
        {"one millisecond", [&](auto& v) { v.insert(v.begin() + long(plain) + 1, v[plain]); }},
        {"without a head", [&](auto& v) { v[head].velocity = ChartVelocity::kPlain; }},
        {"without members", [&](auto& v) { v[head + 1].velocity = ChartVelocity::kPlain; }},
        {"needed", [&](auto& v) {
             // A fret only 40 ms after a plain note, so the two crowd each other.
             ChartItem crowd = v[plain];
             crowd.tick += s.score.TicksForMs(40);
             crowd.note = 89;
             v.insert(v.begin() + long(plain) + 1, crowd);
         }},
        {"bonus item inside a melody", [&](auto& v) {
             // The bonus is placed 1 ms after the first member and before the rest of the melody.
             ChartItem bonus = v[head + 1];
             bonus.note = ChartNote::kBonus;
             bonus.velocity = 64;
             bonus.tick += s.score.TicksForMs(1);
             v.insert(v.begin() + long(head) + 2, bonus);
         }},
        {"jump", [&](auto& v) {
             // Two notes far apart in time but five lines… only four exist, so swing across.
             size_t i = plain, j = plain + 1;
             while (j < v.size() && v[j].note > 88) ++j;
             // The loop above skips items above 88, so j is the next line item after plain;
             // putting the two on the outermost lines forces the widest jump.
             v[i].note = 84;
             v[j].note = 88;
         }},
    };
    // Each case breaks its own copy of the good chart and passes only if some problem message
    // contains the case's phrase.
    for (const auto& c : cases) {
        ChartDifficulty broken = good;
        c.breakIt(broken.items);
        auto problems = ChartBuilder::Check(s.score, broken);
        ASSERT_FALSE(problems.empty()) << c.what;
        bool named = false;
        for (const auto& p : problems) named = named || p.find(c.what) != std::string::npos;
        EXPECT_TRUE(named) << c.what << ": " << problems.front();
    }
}

// Levels must be numbered 1, 2, 3 in file order; each must name an existing song file and one of
// four skins.
TEST(LevelTable, TwentyEightLevelsRisingOverTheSongsAndSkins) {
    XmlNode root = XmlLoad(std::string(TOTEM_SOURCE_DIR) + "/assets/levels.xml");
    ASSERT_TRUE(root);
    std::set<std::string> songs, skins;
    int count = 0, lastComplexity = 0;
    float lastSpeed = 0;
    for (sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
        if (!XmlNameEquals(n->Tag, "level")) continue;
        ++count;
        EXPECT_EQ(XmlAttrInt(n, "id", 0), count);
        const std::string song = XmlAttrString(n, "song", "");
        EXPECT_TRUE(fs::exists(fs::path(TOTEM_SOURCE_DIR) / "assets/songs" / (song + ".song"))) << song;
        songs.insert(song);
        const std::string skin = XmlAttrString(n, "skin", "");
        EXPECT_TRUE(skin == "sunrise" || skin == "lagoon" || skin == "volcano" || skin == "starlight") << skin;
        skins.insert(skin);
        const int complexity = XmlAttrInt(n, "complexity", 0);
        const float speed = XmlAttrFloat(n, "speed", 0);
        // Complexity stays within 1..4 and never falls; speed never falls either.
        EXPECT_GE(complexity, std::max(1, lastComplexity));
        EXPECT_LE(complexity, 4);
        EXPECT_GE(speed, lastSpeed);
        // The first level must be the easiest: complexity 1 at speed 1.0.
        if (count == 1) {
            EXPECT_EQ(complexity, 1);
            EXPECT_FLOAT_EQ(speed, 1.0f);
        }
        lastComplexity = complexity;
        lastSpeed = speed;
    }
    EXPECT_EQ(count, 28);
    EXPECT_EQ(lastComplexity, 4);
    EXPECT_GT(lastSpeed, 1.4f);
    EXPECT_EQ(skins.size(), 4u);
    EXPECT_GE(songs.size(), 12u);
}
