/*
 * Maps each form section name to a player's label in two passes. The first pass counts how often
 * each name occurs. The second renames known forms, capitalises the others, and numbers a name
 * when it repeats or its form is always counted.
 */
#include "tools/totem-songgen/SectionNames.h"

#include <cctype>
#include <map>

namespace {

struct Known {
    const char* form;
    const char* player;
    bool alwaysCounted;
};

constexpr Known kKnown[] = {
    {"intro", "Intro", false}, {"A", "Verse", true},   {"B", "Chorus", true},
    {"C", "Bridge", false},    {"outro", "Outro", false},
};

}  // namespace

std::vector<std::string> SectionNames::ForPlayer(const std::vector<ScoreSection>& sections) {
    std::map<std::string, int> total, seen;
    for (const ScoreSection& s : sections) ++total[s.name];
    std::vector<std::string> out;
    out.reserve(sections.size());
    for (const ScoreSection& s : sections) {
        std::string name = s.name;
        bool counted = total[s.name] > 1;
        bool known = false;
        for (const Known& k : kKnown) {
            if (s.name == k.form) {
                name = k.player;
                counted = counted || k.alwaysCounted;
                known = true;
            }
        }
        if (!known && !name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
        // Forms intro, A, B, C, C give Intro, Verse 1, Chorus 1, Bridge 1, Bridge 2.
        const int number = ++seen[s.name];
        out.push_back(counted ? name + " " + std::to_string(number) : name);
    }
    return out;
}
