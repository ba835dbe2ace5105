#pragma once
#include <array>
#include <optional>

// The four difficulties of a player's own song. Their charts keep each
// difficulty's five lanes an octave apart, easiest lowest (easy 60-64 …
// expert 96-100); the chart reader's octave shift brings the chosen octave
// onto the game's lines 84-88, as it does for the game's own charts.
enum class SongDifficulty { Easy, Medium, Hard, Expert };

inline constexpr std::array<SongDifficulty, 4> ALL_SONG_DIFFICULTIES = {
    SongDifficulty::Easy, SongDifficulty::Medium, SongDifficulty::Hard, SongDifficulty::Expert};

// The octave shift that puts this difficulty's lanes on the game's lines.
constexpr int OctaveShiftFor(SongDifficulty difficulty) {
    switch (difficulty) {
        case SongDifficulty::Easy: return 2;
        case SongDifficulty::Medium: return 1;
        case SongDifficulty::Hard: return 0;
        case SongDifficulty::Expert: return -1;
    }
    return 0;
}

// The word the song list shows.
constexpr const char* DifficultyName(SongDifficulty difficulty) {
    switch (difficulty) {
        case SongDifficulty::Easy: return "Easy";
        case SongDifficulty::Medium: return "Medium";
        case SongDifficulty::Hard: return "Hard";
        case SongDifficulty::Expert: return "Expert";
    }
    return "";
}

// How fast the items travel for this difficulty: the story's range, from
// its first island's pace to its last.
constexpr float HighwaySpeedFor(SongDifficulty difficulty) {
    switch (difficulty) {
        case SongDifficulty::Easy: return 1.0f;
        case SongDifficulty::Medium: return 1.2f;
        case SongDifficulty::Hard: return 1.4f;
        case SongDifficulty::Expert: return 1.6f;
    }
    return 1.0f;
}

// The difficulty whose lanes `shift` brings onto the game's lines; none for
// a shift no difficulty uses.
inline std::optional<SongDifficulty> DifficultyForShift(int shift) {
    for (const SongDifficulty difficulty : ALL_SONG_DIFFICULTIES)
        if (OctaveShiftFor(difficulty) == shift) return difficulty;
    return std::nullopt;
}
