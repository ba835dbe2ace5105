// A player's own song played on the highway from its own folder: the chosen
// difficulty's lanes only, read as that format means them; the band track
// alone where the song has no lead track, nothing muting on a miss; a song in
// stems (Ogg Vorbis and Opus mixed) playing every band stem streamed, started
// together and kept together, a miss muting the lead alone; the result handed
// to its own record, never to the story's progress.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "BuiltGameStart.h"
#include "SongFolderWriter.h"
#include "game/GameplayEvents.h"
#include "game/LevelHooks.h"
#include "game/SongDifficulty.h"
#include "game/TGame.h"
#include "game/TGryph.h"
#include "game/TLevelInfo.h"
#include "game/TLevelStat.h"
#include "media/Audio.h"
#include "media/OggEncoder.h"
#include "support/OpusTestFile.h"

namespace fs = std::filesystem;

namespace {

// Seconds of encoded silence, longer than the test chart's hardest part.
song_test::Bytes QuietTrack(int seconds) {
    OggEncodeSettings settings;
    settings.channels = 1;
    settings.rate = 22050;
    const std::vector<float> silence(static_cast<size_t>(seconds) * 22050, 0.0f);
    song_test::Bytes out;
    EncodeOggVorbis(silence.data(), silence.size(), settings, out, nullptr);
    return out;
}

struct OwnSongCase {
    const char* name;
    SongDifficulty difficulty;
    bool guitar;
    bool letOnePass;
    // song.ogg cut to nothing: guitar.ogg plays as the band, nothing mutes.
    bool bandEmpty = false;
    // The band's other stems, by file name (".opus" ones encoded as Opus),
    // and the lead's file.
    std::vector<std::string> stems = {};
    std::string leadFile = "guitar.ogg";
    // The same music as notes.chart, with no notes.mid.
    bool textChart = false;
};

// The same length as QuietTrack, as Opus.
const song_test::Bytes& QuietOpus() {
    static const song_test::Bytes opus = opus_test::ToneOpus(27);
    return opus;
}

class OwnSongPlay : public builtgame::LevelSuite<::testing::TestWithParam<OwnSongCase>> {
protected:
    void SetUp() override {
        builtgame::LevelSuite<::testing::TestWithParam<OwnSongCase>>::SetUp();
        if (IsSkipped()) return;
        folder_ = fs::temp_directory_path() / ("totem-own-song-" + std::to_string(::getpid())) / "My Band - Tune";
        savedHooks_ = InstalledLevelHooks();
        LevelHooks hooks = savedHooks_;
        hooks.RecordResult = [this](int, int32_t, TLevelStat&) { ++storyRecords_; };
        hooks.RecordOwnSongResult = [this](const TLevelInfo& song, int32_t points, TLevelStat&) {
            recordedFolder_ = song.OwnFolder;
            recordedPoints_ = points;
            ++ownRecords_;
        };
        SetLevelHooks(hooks);
    }
    void TearDown() override {
        if (!IsSkipped()) SetLevelHooks(savedHooks_);
        fs::remove_all(folder_.parent_path());
    }
    fs::path folder_;
    LevelHooks savedHooks_;
    int storyRecords_ = 0, ownRecords_ = 0;
    int32_t recordedPoints_ = -1;
    std::string recordedFolder_;
};

// In each difficulty its five lanes a second apart from 2 s + 6 s × the
// difficulty's rank, the first held three quarter notes (a long note), the
// others an eighth; the unused numbers above each difficulty's lanes and star
// power around them, as such charts carry.
song_test::CommunityChart PlayableChart() {
    song_test::CommunityChart chart;
    song_test::Part& guitar = chart.AddPart("PART GUITAR");
    for (int d = 0; d < 4; ++d) {
        const int64_t first = 4 * 480 + int64_t(d) * 12 * 480;
        for (int lane = 0; lane < 5; ++lane)
            guitar.notes.push_back({first + lane * 960, song_test::LANE_BASE[d] + lane, lane == 0 ? 3 * 480 / 2 : 240});
        for (int extra = 5; extra <= 8; ++extra)
            guitar.notes.push_back({first + 480, song_test::LANE_BASE[d] + extra, 60});
        guitar.notes.push_back({first, song_test::STAR_POWER, 5 * 960});
    }
    return chart;
}

TEST_P(OwnSongPlay, TheChosenPartPlaysToTheEndAndItsResultIsKeptApart) {
    const OwnSongCase c = GetParam();
    song_test::SongFiles files;
    files.guitar = c.guitar && c.leadFile == "guitar.ogg";
    files.chart = PlayableChart().Build();
    if (c.textChart) {
        files.notes = false;
        files.textChart = song_test::AsTextChart(PlayableChart()).Build();
    }
    song_test::WriteSongFolder(folder_, files);
    const song_test::Bytes track = QuietTrack(27);
    song_test::WriteBytes(folder_ / "song.ogg", track);
    const auto write = [&](const std::string& file) {
        const bool opus = file.size() > 5 && file.substr(file.size() - 5) == ".opus";
        song_test::WriteBytes(folder_ / file, opus ? QuietOpus() : track);
    };
    if (c.guitar) write(c.leadFile);
    for (const std::string& stem : c.stems) write(stem);
    if (c.bandEmpty) song_test::WriteBytes(folder_ / "song.ogg", {});

    auto song = std::make_shared<TLevelInfo>();
    song->OwnFolder = folder_.string();
    song->OwnShift = OctaveShiftFor(c.difficulty);
    song->complexity = static_cast<int32_t>(c.difficulty) + 1;
    song->Skin = GetLevelById(1)->Skin;
    song->speed = 1;

    const int firstMs = 2000 + 6000 * static_cast<int>(c.difficulty);
    AutoPlayer player;
    if (c.letOnePass) player.MissNotes({firstMs + 2000});
    ClearGameplayEvents();
    Game->LevelInfo = song;
    ASSERT_EQ(Game->StartLevel(0), 0);
    const bool hasLead = c.guitar && (!c.bandEmpty || !c.stems.empty());
    EXPECT_EQ(Game->Gryph->GuitarChannel != nullptr, hasLead);
    ASSERT_TRUE(Game->Gryph->SongChannel);
    // song.ogg (unless cut to nothing) and the stems; the first is SongChannel.
    const size_t bandTracks = c.stems.size() + (c.bandEmpty ? 0 : 1);
    ASSERT_EQ(Game->Gryph->MoreBandChannels.size(), bandTracks > 0 ? bandTracks - 1 : 0);
    if (hasLead) {
        EXPECT_EQ(Game->Gryph->GuitarSound->Rate(), c.leadFile == "guitar.ogg" ? 22050 : 48000);
    }
    // Long tracks stream: memory holds their buffers, not their sound.
    for (const SoundPtr& sound : Game->Gryph->MoreBandSounds) EXPECT_TRUE(sound && sound->Streamed());
    EXPECT_TRUE(Game->Gryph->SongSound->Streamed());
    player.Begin();
    ASSERT_TRUE(player.PlayToEnd(40000 / AutoPlayer::FRAME_MS)) << "the song did not end";
    for (const std::string& p : player.Problems()) ADD_FAILURE() << p;
    EXPECT_FALSE(player.TracksApart()) << "every track started on the same sample and kept with the band's first";
    EXPECT_EQ(player.LeadMuted(), hasLead && c.letOnePass) << "a miss mutes the lead";
    EXPECT_FALSE(player.BandMuted()) << "never the band";

    const LevelStatPtr stat = CurrentLevelStat;
    ASSERT_TRUE(stat);
    const int missed = c.letOnePass ? 1 : 0;
    EXPECT_EQ(stat->NotesAll, 5) << "the chosen difficulty's lanes only";
    EXPECT_EQ(stat->NotesCount, 5 - missed);
    auto prizes = [](const char* name) { return CountGameplayEvents(EventTarget::Prizes, name); };
    EXPECT_EQ(prizes("longpick"), 1) << "only the note held past a quarter note is long";
    EXPECT_EQ(prizes("notefail"), missed);
    EXPECT_EQ(prizes("starclick") + prizes("starclickfailed") + prizes("fretclick"), 0);
    EXPECT_EQ(prizes("melodycomplete"), 0);
    int firstCatch = -1;
    for (const AutoPlayer::ItemRecord& r : player.Records())
        if (r.caught && (firstCatch < 0 || r.chartTime < firstCatch)) firstCatch = r.chartTime;
    EXPECT_EQ(firstCatch, firstMs);

    EXPECT_EQ(ownRecords_, 1);
    EXPECT_EQ(storyRecords_, 0) << "the story's progress is not touched";
    EXPECT_EQ(recordedFolder_, folder_.string());
    EXPECT_EQ(recordedPoints_, Game->Points);
    Game->StopGame(0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnSongPlay,
    ::testing::Values(OwnSongCase{"Medium", SongDifficulty::Medium, true, false},
                      OwnSongCase{"Expert", SongDifficulty::Expert, true, false},
                      OwnSongCase{"EasyWithoutALeadTrack", SongDifficulty::Easy, false, false},
                      OwnSongCase{"HardWithoutALeadTrackLettingANotePass", SongDifficulty::Hard, false, true},
                      OwnSongCase{"MediumLettingANotePass", SongDifficulty::Medium, true, true},
                      OwnSongCase{"HardWithAnEmptyBandTrackLettingANotePass", SongDifficulty::Hard, true, true, true},
                      OwnSongCase{"ExpertInStemsLettingANotePass", SongDifficulty::Expert, true, true, false,
                                  {"rhythm.ogg", "drums_1.opus", "vocals.opus", "crowd.ogg"}},
                      OwnSongCase{"MediumInStemsWithAnOpusLeadAndAnEmptySongOgg", SongDifficulty::Medium, true,
                                  true, true, {"bass.opus", "keys.ogg"}, "guitar.opus"},
                      OwnSongCase{"TextChartExpertLettingANotePass", SongDifficulty::Expert, true, true, false, {},
                                  "guitar.ogg", true},
                      OwnSongCase{"TextChartEasy", SongDifficulty::Easy, true, false, false, {}, "guitar.ogg", true},
                      OwnSongCase{"TextChartMediumInStems", SongDifficulty::Medium, true, false, false,
                                  {"drums.ogg", "bass.opus"}, "guitar.ogg", true},
                      OwnSongCase{"TextChartHardWithoutALeadTrack", SongDifficulty::Hard, false, false, false, {},
                                  "guitar.ogg", true}),
    [](const ::testing::TestParamInfo<OwnSongCase>& info) { return std::string(info.param.name); });

}  // namespace
