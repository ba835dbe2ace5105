#pragma once
#include <string>
#include <vector>

#include "tools/totem-songgen/SongScore.h"

// The names a player reads for the sections of a song's form, written into
// its charts so a stretch can be picked to practise: a description's short
// form names (intro, A, B, C, outro) become "Intro", "Verse 1", "Chorus 1",
// "Bridge", "Outro". Verses and choruses are always counted; any other
// section is counted only when the form returns to it. A name with no
// meaning here is kept, its first letter capitalised. Only names: the
// sections' places stay the composer's.
class SectionNames {
public:
    // One name per section of `sections`, in their order.
    static std::vector<std::string> ForPlayer(const std::vector<ScoreSection>& sections);
};
