/*
 * Keeps one profile's scores, stars and prizes in fixed arrays indexed by level − 1, and moves
 * them to and from a stream. The getters answer 0 for a level above CurrentLevel or outside 1 …
 * ENTRIES. Both setters go through SetIfNotLower, so a stored value is replaced only by one at
 * least as large. Save writes CurrentLevel clamped into range, then the prize count and names,
 * then that many scores and stars. Load reads in the same order and checks each count against the
 * bytes left before trusting it.
 */
#include "progress/TGameData.h"

#include <algorithm>

int TGameData::GetHiScore(int level) const {
    if (level > CurrentLevel || !InArrays(level)) return 0;
    return Scores[level - 1];
}

int TGameData::GetLevelStars(int level) const {
    if (level > CurrentLevel || !InArrays(level)) return 0;
    return Stars[level - 1];
}

bool TGameData::IsFresh() const {
    const auto zero = [](const std::array<int32_t, ENTRIES>& values) {
        return std::all_of(values.begin(), values.end(), [](int32_t v) { return v == 0; });
    };
    return CurrentLevel <= 1 && Prizes.empty() && zero(Scores) && zero(Stars);
}

// Example: level 3 holds 500; a value of 400 returns 0 and leaves 500, while 500 or 600 overwrite
// it and return 1. Unlike the getters, this does not check CurrentLevel, so a locked level can
// still take a value.
int TGameData::SetIfNotLower(std::array<int32_t, ENTRIES>& values, int level, int value) {
    if (!InArrays(level) || values[level - 1] > value) return 0;
    values[level - 1] = value;
    return 1;
}

int TGameData::SetHiScore(int level, int score) { return SetIfNotLower(Scores, level, score); }

int TGameData::SetLevelStars(int level, int stars) { return SetIfNotLower(Stars, level, stars); }

bool TGameData::HasPrize(const std::string& className) const {
    return std::find(Prizes.begin(), Prizes.end(), className) != Prizes.end();
}

void TGameData::Save(TStream& stream) const {
    // The reader takes a level outside the arrays for damage, so none is
    // ever written (the game itself never sets one).
    const int32_t levels = std::clamp<int32_t>(CurrentLevel, 1, ENTRIES);
    stream.WriteInt(levels);
    stream.WriteInt(static_cast<int32_t>(Prizes.size()));
    for (const std::string& prize : Prizes) WriteString(stream, prize);
    for (int i = 0; i < levels; ++i) stream.WriteInt(Scores[i]);
    for (int i = 0; i < levels; ++i) stream.WriteInt(Stars[i]);
}

bool TGameData::Load(TStream& stream) {
    int32_t level = 0;
    if (!ReadInt32(stream, level) || level < 1 || level > ENTRIES) return false;
    CurrentLevel = level;
    int32_t count = 0;
    // Every name takes at least its four-byte count.
    if (!ReadInt32(stream, count) || count < 0 || int64_t(count) * 4 > BytesLeft(stream)) return false;
    Prizes.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string name;
        if (!ReadString(stream, name)) return false;
        Prizes.push_back(std::move(name));
    }
    // Each level needs eight bytes, one score and one star. Once that is checked here, the reads
    // below do not test their results one by one.
    if (int64_t(level) * 8 > BytesLeft(stream)) return false;
    for (int i = 0; i < level; ++i) ReadInt32(stream, Scores[i]);
    for (int i = 0; i < level; ++i) ReadInt32(stream, Stars[i]);
    return true;
}
