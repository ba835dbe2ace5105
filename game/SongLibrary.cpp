#include "game/SongLibrary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "game/OwnChart.h"
#include "game/SongIni.h"
#include "game/Utf8Text.h"
#include "media/Audio.h"
#include "media/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return out;
}

// The reason a reader gave, its file named without the song's folder: the
// list already says which song it is, and the whole path would crowd it out.
std::string WithoutFolder(std::string reason, const std::string& path, const std::string& name) {
    for (size_t at = reason.find(path); at != std::string::npos; at = reason.find(path, at + name.size()))
        reason.replace(at, path.size(), name);
    return reason;
}

constexpr const char* NOT_THERE = "not in the folder";

// Why track `file` of `folder` cannot play, in a few plain words; empty when it can.
std::string TrackProblem(const std::string& folder, const std::string& file, const FolderListing* listing) {
    const std::string path = PathInFolder(folder, file);
    int64_t size = -1;
    if (listing) {
        size = listing->SizeOf(file);
        if (size < 0) return NOT_THERE;
    } else {
        if (PathKind(path) != 1) return NOT_THERE;
        std::error_code error;
        const uintmax_t bytes = fs::file_size(fs::path(path), error);
        if (!error) size = int64_t(bytes);
    }
    if (size == 0) return "the file is empty";
    if (!SoundReadable(path)) return "not a sound the game can read (Ogg Vorbis, Opus or WAV)";
    return "";
}

// A stem's file in the folder and why it cannot play (empty when it can): its
// .ogg or its .opus, whichever plays, the .ogg first; else the one that is
// there, so the reason speaks of the player's file.
std::pair<std::string, std::string> StemTrack(const std::string& folder, const std::string& stem,
                                              const FolderListing* listing) {
    std::pair<std::string, std::string> found{stem + ".ogg", NOT_THERE};
    for (const char* ending : {".ogg", ".opus"}) {
        const std::string file = stem + ending;
        const std::string problem = TrackProblem(folder, file, listing);
        if (problem.empty()) return {file, ""};
        if (found.second == NOT_THERE && problem != NOT_THERE) found = {file, problem};
    }
    return found;
}

}  // namespace

int64_t FolderListing::SizeOf(const std::string& name) const {
    const auto at = std::lower_bound(Files.begin(), Files.end(), name,
                                     [](const auto& file, const std::string& n) { return file.first < n; });
    return at != Files.end() && at->first == name ? int64_t(at->second) : -1;
}

SongTracks SongLibrary::ChooseTracks(const std::string& folder) { return ChooseTracks(folder, nullptr); }

SongTracks SongLibrary::ChooseTracks(const std::string& folder, const FolderListing& listing) {
    return ChooseTracks(folder, &listing);
}

SongTracks SongLibrary::ChooseTracks(const std::string& folder, const FolderListing* listing) {
    SongTracks tracks;
    // The reasons name song and guitar always, other stems only when there.
    std::string reasons;
    const auto readable = [&](const std::string& stem, bool alwaysNamed) {
        const auto [file, problem] = StemTrack(folder, stem, listing);
        if (!problem.empty() && (alwaysNamed || problem != NOT_THERE))
            reasons += (reasons.empty() ? "" : "; ") + file + ": " + problem;
        return problem.empty() ? file : std::string();
    };
    for (const std::string stem : SONG_STEMS) {
        const std::string file = readable(stem, stem == "song");
        if (!file.empty()) tracks.BandFiles.push_back(file);
    }
    const std::string lead = readable(LEAD_STEM, true);
    if (!tracks.BandFiles.empty()) {
        tracks.LeadFile = lead;
    } else if (!lead.empty()) {
        // Older folders keep the whole mix in the lead's file alone.
        tracks.BandFiles.push_back(lead);
    } else {
        tracks.Problem = "no music it can play (" + reasons + ")";
    }
    return tracks;
}

std::vector<SongEntry> SongLibrary::Scan(const std::string& folder) {
    std::vector<SongEntry> songs;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), error);
    // A folder that vanishes or turns unreadable half-way keeps what was read.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code kindError;
        if (!it->is_directory(kindError)) continue;
        songs.push_back(ReadSong(it->path().string()));
    }
    std::sort(songs.begin(), songs.end(), ComesBefore);
    return songs;
}

SongEntry SongLibrary::ReadSong(const std::string& folder) { return ReadSong(folder, nullptr); }

SongEntry SongLibrary::ReadSong(const std::string& folder, const FolderListing& listing) {
    return ReadSong(folder, &listing);
}

SongEntry SongLibrary::ReadSong(const std::string& folder, const FolderListing* listing) {
    SongEntry song;
    song.Folder = folder;
    song.Title = Utf8OrLatin1(LastPathPart(folder));
    const std::string iniPath = PathInFolder(folder, "song.ini");
    std::string iniProblem;
    bool titleFromIni = false;
    // A song without a song.ini still plays, under its folder's name.
    if (listing ? listing->SizeOf("song.ini") >= 0 : PathKind(iniPath) != 0) {
        SongIni ini;
        if (ini.Load(iniPath)) {
            titleFromIni = !ini.Name().empty();
            if (titleFromIni) song.Title = ini.Name();
            song.Artist = ini.Artist();
            song.DelayMs = ini.DelayMs();
            song.Album = ini.Value("album");
            song.Genre = ini.Value("genre");
            song.Year = ini.Value("year");
            song.Charter = ini.Charter();
            song.SongLengthMs = ini.SongLengthMs();
            song.PreviewStartMs = ini.PreviewStartMs();
            song.GuitarDifficulty = ini.GuitarDifficulty();
            song.LoadingPhrase = ini.Value("loading_phrase");
        } else {
            iniProblem = "song.ini cannot be read (" + WithoutFolder(ini.Error(), iniPath, "song.ini") + ")";
        }
    }
    // The same choice as OwnChart::ChartPath, from the listing when there is one.
    std::string notesPath = listing ? "" : OwnChart::ChartPath(folder);
    for (const char* name : {OwnChart::MIDI_FILE, OwnChart::TEXT_FILE}) {
        if (listing && notesPath.empty() && listing->SizeOf(name) >= 0) notesPath = PathInFolder(folder, name);
    }
    const SongTracks tracks = ChooseTracks(folder, listing);
    song.BandFiles = tracks.BandFiles;
    song.LeadFile = tracks.LeadFile;

    if (notesPath.empty()) {
        song.Problem = "no notes.mid or notes.chart (the chart) in the folder";
    } else if (!tracks.Problem.empty()) {
        song.Problem = tracks.Problem;
    } else if (!iniProblem.empty()) {
        song.Problem = iniProblem;
    } else {
        OwnChartTicks chart;
        std::string chartError;
        if (!OwnChart::Read(notesPath, chart, chartError)) {
            const std::string name = LastPathPart(notesPath);
            song.Problem = "the chart is damaged (" + WithoutFolder(chartError, notesPath, name) + ")";
        } else {
            song.Difficulties = DifficultiesWithNotes(chart, song.DelayMs);
            if (song.Difficulties.empty()) song.Problem = "the chart has no guitar notes";
            // The text chart describes the song too; song.ini comes first.
            if (!titleFromIni && !chart.title.empty()) song.Title = chart.title;
            for (auto [mine, charts] : {std::pair{&song.Artist, &chart.artist}, {&song.Album, &chart.album},
                                        {&song.Genre, &chart.genre}, {&song.Year, &chart.year},
                                        {&song.Charter, &chart.charter}}) {
                if (mine->empty()) *mine = *charts;
            }
        }
    }
    song.Playable = song.Problem.empty();
    return song;
}

std::vector<SongDifficulty> SongLibrary::DifficultiesWithNotes(const std::string& notesPath, int delayMs, std::string& error) {
    OwnChartTicks chart;
    if (!OwnChart::Read(notesPath, chart, error)) return {};
    return DifficultiesWithNotes(chart, delayMs);
}

std::vector<SongDifficulty> SongLibrary::DifficultiesWithNotes(const OwnChartTicks& chart, int delayMs) {
    std::vector<SongDifficulty> found;
    for (const SongDifficulty difficulty : ALL_SONG_DIFFICULTIES) {
        if (!OwnChart::Play(chart, difficulty, delayMs).notes.empty()) found.push_back(difficulty);
    }
    return found;
}

bool SongLibrary::ComesBefore(const SongEntry& a, const SongEntry& b) {
    const std::string artistA = Lower(a.Artist), artistB = Lower(b.Artist);
    if (artistA != artistB) return artistA < artistB;
    const std::string titleA = Lower(a.Title), titleB = Lower(b.Title);
    if (titleA != titleB) return titleA < titleB;
    // Two folders of the same song keep one order from scan to scan.
    return a.Folder < b.Folder;
}
