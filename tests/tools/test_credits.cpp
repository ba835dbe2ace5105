// CREDITS names every file the content build takes from a Debian package and
// every bitmap font baked from one, so a font or soundfont added to a tool or
// to the fonts table cannot ship without its credit and notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/ToolTest.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TOTEM_SOURCE_DIR;

// The font and soundfont files a text names by their place in Debian.
std::set<std::string> PackagedFiles(const std::string& text) {
    static const std::regex kPath(R"(/usr/share/(fonts|sounds)/[A-Za-z0-9_./-]+\.(ttf|otf|sf2))");
    std::set<std::string> files;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPath); it != std::sregex_iterator(); ++it)
        files.insert(it->str());
    return files;
}

TEST(Credits, NameEveryPackagedFileTheContentBuildReads) {
    const std::string credits = Slurp(kSource / "CREDITS");
    ASSERT_FALSE(credits.empty());
    std::set<std::string> files = PackagedFiles(Slurp(kSource / "assets" / "fonts" / "fonts.txt"));
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "tools"))
        if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
            for (const std::string& file : PackagedFiles(Slurp(entry.path()))) files.insert(file);
    // The art's fonts, the baking table's and the song generator's soundfont at least.
    for (const char* known : {"/usr/share/fonts/opentype/lobster/lobster.otf", "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        EXPECT_TRUE(files.count(known)) << known << " no longer found in the sources: is the scan broken?";
    for (const std::string& file : files)
        EXPECT_NE(credits.find(fs::path(file).filename().string()), std::string::npos) << file << " is not credited";
}

TEST(Credits, NameEveryBakedFont) {
    const std::string credits = Slurp(kSource / "CREDITS");
    std::istringstream table(Slurp(kSource / "assets" / "fonts" / "fonts.txt"));
    int fonts = 0;
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name) || name[0] == '#') continue;
        ++fonts;
        EXPECT_TRUE(std::regex_search(credits, std::regex("[ ,]" + name + "[ ,\n]"))) << name << " is not credited";
    }
    EXPECT_GT(fonts, 0);
}

}  // namespace
