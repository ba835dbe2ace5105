#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TObject.h"
#include "media/TStream.h"

class TLevelInfo;
using LevelInfoPtr = std::shared_ptr<TLevelInfo>;

// One row of the level table "media/levels.xml": which song a level plays, at
// which complexity (the chart's octave) and speed, on which skin.
class TLevelInfo : public TObject {
    TOTEM_CLASS(TLevelInfo)

    int32_t id = 0;
    std::string song;
    int32_t complexity = 0;
    std::string Skin;
    float speed = 0;

    // A player's own song (free play) when `OwnFolder` is set: not a row of
    // the table (id 0, so the story's progress is never touched), its chart
    // and tracks taken from that folder, `complexity` then the chosen
    // difficulty's 1 … 4 for the stars and `OwnShift` the octave shift that
    // brings its lanes onto the lines.
    std::string OwnFolder;
    int32_t OwnShift = 0;
    int32_t OwnDelayMs = 0;
    std::string OwnLoadingPhrase;  // song.ini's line for the loading screen
    bool IsOwnSong() const { return !OwnFolder.empty(); }
};

// The level table in file order.
extern std::vector<LevelInfoPtr> LevelInfoList;

// Fills LevelInfoList from the level table: every child element "level" of
// the root, in order; other children are skipped. A missing file leaves the
// list empty.
void LoadLevelInfoList(const std::string& path = "media/levels.xml");
void LoadLevelInfoList(TStream& stream);
// The first level with that id, or null.
LevelInfoPtr GetLevelById(int id);
