/*
 * Checks a game folder's content files against what the game's loader and dialogs expect, and
 * collects every mismatch as a readable problem string instead of stopping at the first.
 * CheckGameFolder enters the folder and points the pak reader at its media/data.pak. It then loads
 * res.xml, gui.xml, skins.xml, levels.xml and the text table. ReadDeclarations flattens res.xml
 * into DeclaredResource entries, which every later check searches. The checks run in a fixed order
 * and append to one shared problems vector; kRequiredGuiNames and kProgramTexts list the names and
 * text numbers the program looks up itself. The working directory and PakPath are process-wide, so
 * both are restored before returning.
 */
#include "tools/totem-content-check/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "content/ResourceCatalogue.h"
#include "content/TextTable.h"
#include "content/DataPak.h"
#include "content/TPNGFont.h"
#include "core/TVector.h"
#include "core/TextHelpers.h"
#include "fx/TEffect.h"
#include "media/Audio.h"
#include "media/Graphics.h"

namespace fs = std::filesystem;

namespace {

// False when tail is longer than s; an empty tail matches any string. For example, "font.ttf" ends
// with ".ttf".
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Scopes in the order the game loads them; skins come last, one at a time.
int LoadRank(const std::string& scope) {
    // The comparison is exact, so callers pass a lower-cased scope (ReadDeclarations stores scopes
    // lower-cased, and IsFixedScope lower-cases). Every scope other than these four ranks 4 and is
    // treated as a skin.
    if (scope == "init") return 0;
    if (scope == "zar") return 1;
    if (scope == "menu") return 2;
    if (scope == "gryph") return 3;
    return 4;
}

// A strip (animimage) is accepted wherever a plain picture is asked for, in group checks, effect
// pictures and gui.xml attributes.
bool IsImageKind(const std::string& kind) { return kind == "image" || kind == "animimage"; }

// ---- names the dialogs ask the GUI description for ---------------------------

// Every name some dialog looks up. A missing one leaves that dialog without the
// control (or, for a window, without its size and place).
const RequiredGuiName kRequiredGuiNames[] = {
    // The main menu: its window, the publisher logo and the five plaques.
    {"window", "", "window_main_menu", "the main menu"},
    {"button", "window_main_menu", "logo", "the main menu"},
    {"button", "window_main_menu", "mode1", "the main menu"},
    {"button", "window_main_menu", "options", "the main menu"},
    {"button", "window_main_menu", "scores", "the main menu"},
    {"button", "window_main_menu", "help", "the main menu"},
    {"button", "window_main_menu", "quit", "the main menu"},
    {"button", "window_main_menu", "freeplay", "the main menu"},
    // The free play: the list's place, its texts and its buttons.
    {"window", "", "window_free_play", "the free play"},
    {"area", "window_free_play", "panel", "the free play"},
    {"area", "window_free_play", "list", "the free play"},
    {"label", "window_free_play", "folder", "the free play"},
    {"label", "window_free_play", "page", "the free play"},
    {"label", "window_free_play", "detail", "the free play"},
    {"label", "window_free_play", "difficulty", "the free play"},
    {"label", "window_free_play", "skin", "the free play"},
    {"button", "window_free_play", "page_up", "the free play"},
    {"button", "window_free_play", "page_down", "the free play"},
    {"button", "window_free_play", "difficulty_less", "the free play"},
    {"button", "window_free_play", "difficulty_more", "the free play"},
    {"button", "window_free_play", "skin_less", "the free play"},
    {"button", "window_free_play", "skin_more", "the free play"},
    {"button", "window_free_play", "play", "the free play"},
    {"button", "window_free_play", "back", "the free play"},
    {"button", "window_free_play", "practice", "the free play"},
    {"button", "window_storymenu", "practice", "the story map"},
    // Practice: its setup and its pause menu.
    {"window", "", "window_practice", "the practice setup"},
    {"area", "window_practice", "panel", "the practice setup"},
    {"area", "window_practice", "strip", "the practice setup"},
    {"label", "window_practice", "from", "the practice setup"},
    {"label", "window_practice", "to", "the practice setup"},
    {"label", "window_practice", "speed", "the practice setup"},
    {"button", "window_practice", "start", "the practice setup"},
    {"button", "window_practice", "back", "the practice setup"},
    {"window", "", "window_practicemenu", "a practice's pause menu"},
    {"button", "window_practicemenu", "change_stretch", "a practice's pause menu"},
    // The story map (placed by itself, so only its buttons).
    {"button", "window_storymenu", "play", "the story map"},
    {"button", "window_storymenu", "back", "the story map"},
    // The results of a level: counted labels and three ways on.
    {"window", "", "window_levelcomplete", "the level results"},
    {"label", "window_levelcomplete", "notes", "the level results"},
    {"label", "window_levelcomplete", "stars", "the level results"},
    {"label", "window_levelcomplete", "frets", "the level results"},
    {"label", "window_levelcomplete", "melodies", "the level results"},
    {"label", "window_levelcomplete", "accuracy", "the level results"},
    {"label", "window_levelcomplete", "totalscore", "the level results"},
    {"button", "window_levelcomplete", "menu", "the level results"},
    {"button", "window_levelcomplete", "replay", "the level results"},
    {"button", "window_levelcomplete", "next", "the level results"},
    // The prize gallery.
    {"window", "", "window_prizes", "the prize gallery"},
    {"button", "window_prizes", "ok", "the prize gallery"},
    // The players dialog.
    {"window", "", "window_users", "the players dialog"},
    {"button", "window_users", "ok", "the players dialog"},
    {"button", "window_users", "cancel", "the players dialog"},
    {"button", "window_users", "new", "the players dialog"},
    {"button", "window_users", "delete", "the players dialog"},
    // The options dialog.
    {"window", "", "window_options", "the options dialog"},
    {"button", "window_options", "ok", "the options dialog"},
    {"button", "window_options", "cancel", "the options dialog"},
    {"scrollbarh", "window_options", "sound", "the options dialog"},
    {"checkbox", "window_options", "full_screen", "the options dialog"},
    // The pause menu during a level.
    {"window", "", "window_ingamemenu", "the pause menu"},
    {"button", "window_ingamemenu", "resume", "the pause menu"},
    {"button", "window_ingamemenu", "exit_to_menu", "the pause menu"},
    {"button", "window_ingamemenu", "quitgame", "the pause menu"},
    {"button", "window_ingamemenu", "help", "the pause menu"},
    // The help pages.
    {"window", "", "window_help", "the help pages"},
    {"button", "window_help", "ok", "the help pages"},
    {"button", "window_help", "left", "the help pages"},
    {"button", "window_help", "right", "the help pages"},
    // The end of the journey.
    {"window", "", "window_gameover", "the game-over dialog"},
    {"button", "window_gameover", "ok", "the game-over dialog"},
    // The yes/no question box (it reads its size from the first button).
    {"window", "", "messagebox", "the message box"},
    {"button", "messagebox", "button_1", "the message box"},
    {"button", "messagebox", "button_2", "the message box"},
    // The name box.
    {"window", "", "window_inputbox", "the input box"},
    {"button", "window_inputbox", "ok", "the input box"},
};

// Text numbers the program shows on its own, beside those the GUI description
// names.
struct ProgramTexts {
    // An inclusive range: {20, 21} stands for texts 20 and 21, and {23, 23} for text 23 alone.
    int first, last;
    const char* usedFor;
};

// ProgramTextNumbers expands these ranges in table order rather than numeric order; together they
// cover 36 numbers.
const ProgramTexts kProgramTexts[] = {
    {1, 6, "the main menu's hover help"},
    {20, 21, "the main menu's greeting"},
    {23, 23, "the main menu's greeting for a new player"},
    {22, 22, "the main menu's player link"},
    {56, 56, "the main menu's default help line"},
    {60, 61, "the yes/no buttons"},
    {62, 62, "the quit question"},
    {69, 69, "the delete-player question"},
    {110, 110, "the window title"},
    {146, 147, "the box saying a song or level cannot start"},
    {200, 217, "the prize texts"},
};

// The element names the GUI loader matches exactly, and those it lower-cases.
bool GuiElementIs(const std::string& tag, const std::string& element) {
    // Only these two element names are matched case-insensitively, so "CheckBox" finds "checkbox"
    // but "Window" does not find "window".
    if (element == "scrollbarh" || element == "checkbox") return LowerAscii(tag) == element;
    return tag == element;
}

// An absent attribute reads as "", which callers treat as "not given".
std::string Attr(sdXMLnode* node, const char* name) { return XmlAttrString(node, name, ""); }

// True when the value reads as a number from its start to its end.
bool IsNumber(const std::string& s) {
    // strtod accepts leading spaces, a sign and an exponent; the test only asks that it consumes
    // the whole string, so "12abc" fails because end stops at 'a'.
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// Two numbers separated by spaces, within the screen.
bool ReadScreenPoint(const std::string& value, double& x, double& y) {
    // Exactly two whitespace-separated tokens: "400 300" gives true, "400 700" stores both values
    // but fails the y range, "400,300" is a single token and fails, and "1 2 3" fails on the extra
    // token.
    std::istringstream in(value);
    std::string a, b, extra;
    if (!(in >> a >> b) || (in >> extra) || !IsNumber(a) || !IsNumber(b)) return false;
    x = std::strtod(a.c_str(), nullptr);
    y = std::strtod(b.c_str(), nullptr);
    return x >= 0 && x <= 800 && y >= 0 && y <= 600;
}

// Linear search with exact matches on scope and id, so both are expected lower-cased, as
// ReadDeclarations stores them; the first match in declaration order wins.
const DeclaredResource* Find(const std::vector<DeclaredResource>& resources, const std::string& scope,
                             const std::string& id) {
    for (const DeclaredResource& r : resources)
        if (r.scope == scope && r.id == id) return &r;
    return nullptr;
}

// A declaration of `id` that the game has loaded by the time the menus run.
const DeclaredResource* FindGlobal(const std::vector<DeclaredResource>& resources, const std::string& id) {
    // Any of init, zar, menu or gryph qualifies; a declaration in a skin scope is never returned,
    // even when its id matches.
    for (const DeclaredResource& r : resources)
        if (r.id == id && IsFixedScope(r.scope)) return &r;
    return nullptr;
}

// Maps a group list to the kind its entries must have: 0 fonts, 1 images, 2 sounds, 3 effects, the
// order CheckGroup passes them.
std::string KindOfGroupList(int list) {
    static const char* kKinds[] = {"imagefont", "image", "sound", "effect"};
    return kKinds[list];
}

void CheckGroup(const std::vector<DeclaredResource>& resources, const ResourceGroup& group, const std::string& scope,
                std::vector<std::string>& problems) {
    // The id is lower-cased for the lookup, but messages quote it as the group spells it; a
    // declaration in any other scope counts as missing here.
    auto check = [&](const char* id, const std::string& kind) {
        const DeclaredResource* r = Find(resources, scope, LowerAscii(id));
        if (!r) {
            problems.push_back(std::string(id) + ": not declared in scope \"" + scope + "\" of res.xml");
            return;
        }
        // An "image" request is satisfied by image or animimage; every other kind must match
        // exactly.
        const bool kindOk = kind == "image" ? IsImageKind(r->kind) : r->kind == kind;
        if (!kindOk)
            problems.push_back(std::string(id) + ": declared as " + r->kind + " in scope \"" + scope +
                               "\", the game asks for " + (kind == "imagefont" ? "a font" : "a " + kind));
    };
    // Each group entry yields at most one problem: either undeclared or declared with the wrong
    // kind.
    for (const auto& e : group.fonts) check(e.id, KindOfGroupList(0));
    for (const auto& e : group.images) check(e.id, KindOfGroupList(1));
    for (const auto& e : group.sounds) check(e.id, KindOfGroupList(2));
    for (const auto& e : group.effects) check(e.id, KindOfGroupList(3));
}

// ---- reading files the way the game does ----------------------------------------

PicturePtr ReadPicture(const std::string& path) {
    // A null stream and an undecodable stream both give nullptr, so callers cannot tell them
    // apart; CheckPicture tests existence first for that reason.
    StreamPtr stream = OpenResource(path);
    return stream ? LoadPicture(*stream) : nullptr;
}

void CheckPicture(const DeclaredResource& r, const std::string& path, std::vector<std::string>& problems,
                  PicturePtr* out = nullptr) {
    // Existence is tested before decoding so that a missing file and a broken file produce
    // different messages; *out is written only on success, so a caller's picture stays null
    // otherwise.
    if (!ResourceExists(path)) {
        problems.push_back(path + ": not found (" + UpperAscii(r.id) + " in scope \"" + r.scope + "\")");
        return;
    }
    PicturePtr picture = ReadPicture(path);
    if (!picture) {
        problems.push_back(path + ": not a picture the game can decode (" + UpperAscii(r.id) + ")");
        return;
    }
    if (out) *out = picture;
}

// Inserts "_" before the extension: "gfx/a.png" becomes "gfx/a_.png". A dot in a folder name is
// not an extension, so "v1.0/pic" becomes "v1.0/pic_.", as does a name with no dot: "pic" becomes
// "pic_.".
std::string Companion(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "_.";
    return file.substr(0, dot) + "_." + file.substr(dot + 1);
}

// Needs a dot after the last slash with at least one character after it: "a.png" is true, "a." is
// false, and "dir.x/a" is false.
bool HasExtension(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of('/');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot + 1 < file.size();
}

// A companion file takes precedence over the declared mask; the mask is checked only when no
// companion exists and only for plain images. An empty mask fails HasExtension.
void CheckImage(const DeclaredResource& r, std::vector<std::string>& problems) {
    PicturePtr picture;
    CheckPicture(r, r.path, problems, &picture);
    const std::string companion = Companion(r.path);
    if (ResourceExists(companion)) CheckPicture(r, companion, problems);
    else if (r.kind == "image" && HasExtension(r.mask)) CheckPicture(r, r.mask, problems);
    // The frame check needs an animimage whose main picture decoded; otherwise the earlier problem
    // stands alone.
    if (r.kind != "animimage" || !picture) return;
    if (r.width <= 0 || r.height <= 0 || r.frames <= 0) {
        problems.push_back(UpperAscii(r.id) + ": a strip needs a frame width, height and count (has " +
                           std::to_string(r.width) + "x" + std::to_string(r.height) + ", " +
                           std::to_string(r.frames) + " frames)");
        return;
    }
    // Cut it the way the game does; the cell count only explains a failure.
    ImagePtr strip = ImageStripFromPicture(picture, r.width, r.height, 0, r.frames, -1);
    if (!strip || strip->FrameCount() != r.frames) {
        // Integer division drops partial cells: a 256x70 picture cut into 64x64 frames holds 4*1 =
        // 4 cells, so a declaration of 6 frames reports "holds 4 frames of 64x64".
        const int cells = (picture->Width() / r.width) * (picture->Height() / r.height);
        problems.push_back(r.path + ": holds " + std::to_string(cells) + " frames of " + std::to_string(r.width) +
                           "x" + std::to_string(r.height) + ", " + UpperAscii(r.id) + " declares " +
                           std::to_string(r.frames));
    }
}

void CheckFont(const DeclaredResource& r, std::vector<std::string>& problems) {
    // A TrueType font is only checked for existence on disk with std::filesystem, not through
    // OpenResource; no decode is tried.
    if (EndsWith(r.path, ".ttf")) {
        if (!fs::is_regular_file(r.path)) problems.push_back(r.path + ": not found (" + UpperAscii(r.id) + ")");
        return;
    }
    // A bitmap font is two files, path+".png" and path+".fnt"; each missing file is reported
    // separately.
    for (const char* ext : {".png", ".fnt"})
        if (!fs::is_regular_file(r.path + ext))
            problems.push_back(r.path + ext + ": not found (" + UpperAscii(r.id) + ")");
    // CreatePNGFont is tried only when both files exist, so a missing file never also produces a
    // decode problem.
    if (fs::is_regular_file(r.path + ".png") && fs::is_regular_file(r.path + ".fnt") && !CreatePNGFont(r.path))
        problems.push_back(r.path + ": the font's picture or glyph table cannot be read (" + UpperAscii(r.id) + ")");
}

void CheckSound(const DeclaredResource& r, std::vector<std::string>& problems) {
    if (!fs::is_regular_file(r.path)) {
        problems.push_back(r.path + ": not found (" + UpperAscii(r.id) + ")");
        return;
    }
    // The file must exist on disk before LoadSound is tried; a failed load is reported as
    // undecodable.
    if (!LoadSound(r.path, 0)) problems.push_back(r.path + ": not a sound the game can decode (" + UpperAscii(r.id) + ")");
}

// Which resources are loaded when the effect at `index` loads: everything of an
// earlier scope, and what comes before it in its own scope.
bool LoadedBefore(const std::vector<DeclaredResource>& resources, size_t index, const DeclaredResource& other) {
    // Precondition: other is an element of the same resources vector, so comparing addresses
    // within one scope compares declaration order. For example, an effect in skin "forest" sees an
    // image in menu (rank 2 < 4), but not one in skin "desert"; an effect in menu does not see an
    // image in gryph (3 > 2).
    const DeclaredResource& effect = resources[index];
    const int rankEffect = LoadRank(effect.scope), rankOther = LoadRank(other.scope);
    if (other.scope == effect.scope) return &other < &effect;
    if (rankOther == 4) return false;  // another skin is never loaded alongside
    return rankOther < rankEffect;
}

void CheckEffect(const std::vector<DeclaredResource>& resources, size_t index, std::vector<std::string>& problems) {
    const DeclaredResource& r = resources[index];
    StreamPtr stream = OpenResource(r.path);
    if (!stream) {
        problems.push_back(r.path + ": not found (" + UpperAscii(r.id) + " in scope \"" + r.scope + "\")");
        return;
    }
    // The file is read into memory once so it can be parsed twice: first as plain XML, to report
    // non-XML files distinctly, then by TEffect::Load.
    const std::vector<uint8_t> bytes = stream->ReadAll();
    stream->Close();
    if (!XmlLoad(OpenMemory(bytes, r.path))) {
        problems.push_back(r.path + ": not an effect description (" + UpperAscii(r.id) + ")");
        return;
    }
    std::vector<std::string> asked;
    // The resolver records each picture id the effect asks for and returns an empty reference, so
    // loading needs no real images. It captures the local asked vector, which is why it is cleared
    // immediately after Load.
    SetEffectImageResolver([&](const std::string& id) {
        asked.push_back(id);
        return EffectImageRef{};
    });
    EffectPtr effect = TEffect::Load(OpenMemory(bytes, r.path));
    SetEffectImageResolver(nullptr);
    // Only the first picture id asked for is checked; an empty id or "0" means no picture, which
    // is accepted only when the effect starts a trail (ChildName).
    const std::string picture = asked.empty() ? std::string() : asked.front();
    if (picture.empty() || picture == "0") {
        if (!effect || effect->ChildName.empty())
            problems.push_back(UpperAscii(r.id) + ": the effect names no picture and starts no trail");
    } else {
        const std::string id = LowerAscii(picture);
        const DeclaredResource* found = nullptr;
        for (const DeclaredResource& other : resources)
            if (other.id == id && IsImageKind(other.kind) && LoadedBefore(resources, index, other)) found = &other;
        if (!found)
            problems.push_back(UpperAscii(r.id) + ": its picture " + picture +
                               " is not a picture declared to load before it");
    }
    // A trail is looked up among effects of every scope, with no load-order test.
    if (effect && !effect->ChildName.empty()) {
        const std::string child = LowerAscii(effect->ChildName);
        const bool known = std::any_of(resources.begin(), resources.end(), [&](const DeclaredResource& other) {
            return other.id == child && other.kind == "effect";
        });
        if (!known) problems.push_back(UpperAscii(r.id) + ": its trail " + effect->ChildName + " is not a declared effect");
    }
}

// A missing file gives an empty table, so every text number then reads as undefined and
// CheckGuiNames skips its "%s" test.
std::vector<std::string> ReadTexts(const std::string& path) {
    StreamPtr stream = OpenRead(path);
    if (!stream) return {};
    std::vector<std::string> table = ReadTextTable(*stream);
    stream->Close();
    return table;
}

bool TextDefined(const std::vector<std::string>& texts, int number) {
    // A negative number, one past the table end, or an entry starting with the marker prefix all
    // count as undefined; rfind(..., 0) == 0 is a starts-with test.
    if (number < 0 || static_cast<size_t>(number) >= texts.size()) return false;
    return texts[static_cast<size_t>(number)].rfind("!!!lang: ", 0) != 0;
}

}  // namespace

// A view of the static table, valid for the program's lifetime.
std::span<const RequiredGuiName> RequiredGuiNames() { return kRequiredGuiNames; }

// ---- declarations ----------------------------------------------------------------

std::vector<DeclaredResource> ReadDeclarations(const XmlNode& root) {
    std::vector<DeclaredResource> out;
    // A null root (res.xml missing or unparsable) gives an empty list, so CheckCatalogue then
    // reports every group id as undeclared.
    if (!root) return out;
    // The sentinel separates an absent attribute from an empty one: path="" clears the prefix,
    // while omitting path keeps the previous one.
    static const std::string kNone = "#NONE#";
    for (sdXMLnode* group = root->firstchild; group; group = group->NextNode) {
        if (!XmlNameEquals(group->Tag, "resources")) continue;
        const std::string scope = LowerAscii(XmlAttrString(group, "id", ""));
        // Prefixes are declared per <resources> group, so they start empty in each scope and apply
        // only to siblings after their setdefaults.
        std::string pathPrefix, idPrefix;
        for (sdXMLnode* child = group->firstchild; child; child = child->NextNode) {
            const std::string tag = LowerAscii(child->Tag);
            if (tag == "setdefaults") {
                const std::string p = XmlAttrString(child, "path", kNone);
                const std::string ip = XmlAttrString(child, "idprefix", kNone);
                if (p != kNone) pathPrefix = p;
                if (ip != kNone) idPrefix = ip;
                continue;
            }
            // Any other tag is skipped without a problem, so only these five kinds ever reach the
            // checks.
            if (tag != "image" && tag != "animimage" && tag != "imagefont" && tag != "sound" && tag != "effect")
                continue;
            DeclaredResource r;
            r.scope = scope;
            // Prefix and id are joined before lower-casing: idPrefix "IMAGE_" with id "Logo" gives
            // "image_logo".
            r.id = LowerAscii(idPrefix + Attr(child, "id"));
            r.kind = tag;
            r.path = LowerAscii(pathPrefix + Attr(child, "path"));
            const std::string mask = XmlAttrString(child, "mask", "");
            // A mask is kept only for plain images; "0" or an empty value means none, and a kept
            // mask receives the path prefix like the main path.
            r.mask = tag == "image" && !mask.empty() && mask != "0" ? LowerAscii(pathPrefix + mask) : "";
            r.width = XmlAttrInt(child, "width", 0);
            r.height = XmlAttrInt(child, "height", 0);
            r.frames = XmlAttrInt(child, "frames", 0);
            r.handleY = XmlAttrInt(child, "handley", 0);
            out.push_back(r);
        }
    }
    return out;
}

void CheckDialogFrames(const XmlNode& gui, const std::vector<DeclaredResource>& resources,
                       std::vector<std::string>& problems) {
    // How far each edge ornament reaches past its edge: the top one is drawn
    // with its handle on the frame's top, the bottom one on the frame's bottom.
    int above = 0, below = 0;
    // A negative handle counts as 0; when the ornament is not declared in a fixed scope, nothing
    // is needed above the frame.
    if (const DeclaredResource* up = FindGlobal(resources, "image_dialog_up")) above = std::max(0, up->handleY);
    if (const DeclaredResource* down = FindGlobal(resources, "image_dialog_down")) {
        const PicturePtr picture = ReadPicture(down->path);
        // The part below the handle hangs under the frame: a picture 40 high with handleY 10 needs
        // 30 pixels; an unreadable picture leaves 0.
        if (picture) below = std::max(0, picture->Height() - down->handleY);
    }
    for (sdXMLnode* child = gui ? gui->firstchild : nullptr; child; child = child->NextNode) {
        if (!GuiElementIs(child->Tag, "window")) continue;
        const std::string id = Attr(child, "id");
        // Full-screen windows: their frame is drawn around a panel inside them.
        if (id == "window_main_menu" || id == "window_storymenu" || id == "window_free_play" ||
            id == "window_practice")
            continue;
        const VectorPtr size = XmlAttrVector(child, "size", nullptr);
        if (!size) continue;
        // The window's height is the size's y, truncated to an integer.
        const int height = static_cast<int>(size->y);
        // Placed as the game places it: no position, or (-1, -1), centres it.
        const VectorPtr pos = XmlAttrVector(child, "pos", MakeVector(-1, -1));
        // Only a pos of exactly (-1, -1) centres the window. For example, a window 200 high with
        // no pos gets top 300 - 100 = 200; with 30 above and 30 below it needs 170 >= 0 and 430 <=
        // 600, so nothing is reported.
        const int top = pos->x == -1 && pos->y == -1 ? 300 - height / 2 : static_cast<int>(pos->y);
        const std::string window = "gui.xml: window \"" + id + "\"";
        if (top - above < 0)
            problems.push_back(window + " puts its frame's top ornament off the screen (it needs " +
                               std::to_string(above) + " pixels above the frame, has " + std::to_string(top) + ")");
        if (top + height + below > 600)
            problems.push_back(window + " puts its frame's bottom ornament off the screen (it needs " +
                               std::to_string(below) + " pixels below the frame, has " +
                               std::to_string(600 - top - height) + ")");
    }
}

// Lower-cases first, so "Menu" counts as fixed; every other scope is a skin.
bool IsFixedScope(const std::string& scope) { return LoadRank(LowerAscii(scope)) < 4; }

// The distinct skin scopes in the order they first appear in res.xml.
std::vector<std::string> SkinScopes(const std::vector<DeclaredResource>& resources) {
    std::vector<std::string> skins;
    for (const DeclaredResource& r : resources)
        if (!IsFixedScope(r.scope) && std::find(skins.begin(), skins.end(), r.scope) == skins.end())
            skins.push_back(r.scope);
    return skins;
}

// ---- the checks -------------------------------------------------------------------

void CheckCatalogue(const std::vector<DeclaredResource>& resources, std::vector<std::string>& problems) {
    // Each fixed group is checked only against its own scope; a resource declared in a different
    // scope still counts as missing.
    CheckGroup(resources, InitGroup(), "init", problems);
    CheckGroup(resources, ZarGroup(), "zar", problems);
    CheckGroup(resources, MenuGroup(), "menu", problems);
    CheckGroup(resources, GryphGroup(), "gryph", problems);

    // The loading screen's stone is cut into frames before any other scope loads.
    const DeclaredResource* stone = Find(resources, "init", "image_loading_stone");
    // Only checked when the stone is declared in init; its absence is not reported here.
    if (stone && stone->kind != "animimage")
        problems.push_back("IMAGE_LOADING_STONE: must be an animimage (a strip) in scope \"init\", is " + stone->kind);

    const std::vector<std::string> skins = SkinScopes(resources);
    // With no skins, this single problem is the only one, and no SkinGroup check runs.
    if (skins.empty()) problems.push_back("res.xml: declares no level skin scope");
    for (const std::string& skin : skins) CheckGroup(resources, SkinGroup(), skin, problems);
}

void CheckResourceFiles(const std::vector<DeclaredResource>& resources, std::vector<std::string>& problems) {
    // The index is passed to CheckEffect so that LoadedBefore can compare positions in the same
    // vector.
    for (size_t i = 0; i < resources.size(); ++i) {
        const DeclaredResource& r = resources[i];
        // Without a path nothing can be opened, so the kind-specific checks are skipped.
        if (r.path.empty()) {
            problems.push_back(UpperAscii(r.id) + ": declared without a path");
            continue;
        }
        if (IsImageKind(r.kind)) CheckImage(r, problems);
        else if (r.kind == "imagefont") CheckFont(r, problems);
        else if (r.kind == "sound") CheckSound(r, problems);
        else if (r.kind == "effect") CheckEffect(resources, i, problems);
    }
}

void CheckSkinTable(const std::vector<DeclaredResource>& resources, const XmlNode& skins,
                    std::vector<std::string>& problems) {
    for (const std::string& skin : SkinScopes(resources)) {
        sdXMLnode* entry = nullptr;
        // The entry's id is lower-cased before comparing, so "Forest" in skins.xml matches scope
        // "forest"; the first matching entry is used.
        for (sdXMLnode* child = skins ? skins->firstchild : nullptr; child && !entry; child = child->NextNode)
            if (XmlNameEquals(child->Tag, "skin") && LowerAscii(Attr(child, "id")) == skin) entry = child;
        if (!entry) {
            problems.push_back("media/skins.xml: no eye positions for the skin \"" + skin + "\"");
            continue;
        }
        for (const char* eye : {"glaz1_1", "glaz1_2", "glaz2_1", "glaz2_2"}) {
            double x = 0, y = 0;
            // A missing attribute reads as "" and fails, so it is reported with empty quotes.
            if (!ReadScreenPoint(Attr(entry, eye), x, y))
                problems.push_back("media/skins.xml: skin \"" + skin + "\" needs " + eye +
                                   " as two numbers on the 800x600 screen, has \"" + Attr(entry, eye) + "\"");
        }
    }
}

void CheckGuiNames(const XmlNode& gui, const std::vector<DeclaredResource>& resources,
                   const std::vector<std::string>& texts, std::vector<std::string>& problems) {
    // Each table entry produces at most one "not found" problem.
    for (const RequiredGuiName& want : kRequiredGuiNames) {
        const std::string element = want.element;
        sdXMLnode* found = nullptr;
        for (sdXMLnode* child = gui ? gui->firstchild : nullptr; child && !found; child = child->NextNode) {
            // Ids and window_id are compared exactly as written; windows are matched by id alone
            // because they belong to no window.
            if (!GuiElementIs(child->Tag, element) || Attr(child, "id") != want.id) continue;
            if (element != "window" && Attr(child, "window_id") != want.window) continue;
            found = child;
        }
        if (!found) {
            if (element == "window")
                problems.push_back(std::string("gui.xml: no window \"") + want.id + "\" (asked for by " + want.askedBy +
                                   ")");
            else
                problems.push_back("gui.xml: no " + element + " \"" + want.id + "\" in window \"" + want.window +
                                   "\" (asked for by " + want.askedBy + ")");
            continue;
        }
        // The results count into their labels through the "%s" in the text
        // (other screens write their labels' texts whole).
        if (element == "label" && want.window == std::string("window_levelcomplete") && !texts.empty()) {
            const int number = XmlAttrInt(found, "text", 0);
            if (TextDefined(texts, number) && texts[static_cast<size_t>(number)].find("%s") == std::string::npos)
                problems.push_back("gui.xml: label \"" + std::string(want.id) + "\" shows text " +
                                   std::to_string(number) + ", which has no %s for its value");
        }
    }

    // Pictures and fonts the layouts name must be there when the menus open.
    static const char* kImageAttrs[] = {"image",       "image_over",   "image_press",   "image_empty",
                                        "image_full",  "image_marker", "image_checked", "image_unchecked"};
    // Every top-level element is scanned. what describes it for messages, for example `button "ok"
    // of window_users`.
    for (sdXMLnode* child = gui ? gui->firstchild : nullptr; child; child = child->NextNode) {
        const std::string what = child->Tag + (Attr(child, "id").empty() ? "" : " \"" + Attr(child, "id") + "\"") +
                                 (Attr(child, "window_id").empty() ? "" : " of " + Attr(child, "window_id"));
        for (const char* attr : kImageAttrs) {
            const std::string id = Attr(child, attr);
            if (id.empty()) continue;
            // The id is lower-cased and must name an image or strip in a fixed scope; a picture
            // declared only in a skin does not count.
            const DeclaredResource* r = FindGlobal(resources, LowerAscii(id));
            if (!r || !IsImageKind(r->kind))
                problems.push_back(id + ": named by gui.xml (" + what +
                                   ") but not a picture declared in scope init, zar, menu or gryph");
        }
        const std::string font = Attr(child, "font");
        if (!font.empty()) {
            // A font must be an imagefont in a fixed scope; a font declared only in a skin does
            // not count.
            const DeclaredResource* r = FindGlobal(resources, LowerAscii(font));
            if (!r || r->kind != "imagefont")
                problems.push_back(font + ": named by gui.xml (" + what +
                                   ") but not a font declared in scope init, zar, menu or gryph");
        }
    }
}

// Expands the ranges in table order, giving 36 numbers for this table.
std::vector<int> ProgramTextNumbers() {
    std::vector<int> numbers;
    for (const ProgramTexts& range : kProgramTexts)
        for (int n = range.first; n <= range.last; ++n) numbers.push_back(n);
    return numbers;
}

// Only buttons and labels, with the tag compared exactly; a missing or non-positive text attribute
// is skipped, and repeats keep their first position.
std::vector<int> GuiTextNumbers(const XmlNode& gui) {
    std::vector<int> numbers;
    for (sdXMLnode* child = gui ? gui->firstchild : nullptr; child; child = child->NextNode) {
        if (child->Tag != "button" && child->Tag != "label") continue;
        const int n = XmlAttrInt(child, "text", 0);
        if (n > 0 && std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    return numbers;
}

void CheckTexts(const std::vector<std::string>& texts, const XmlNode& gui, std::vector<std::string>& problems) {
    // A program text is reported with what it is used for; a number used by both the program and
    // the GUI is reported once, here.
    for (const ProgramTexts& range : kProgramTexts)
        for (int n = range.first; n <= range.last; ++n)
            if (!TextDefined(texts, n))
                problems.push_back("text " + std::to_string(n) + ": not defined in media/StringE.dat (" +
                                   range.usedFor + ")");
    const std::vector<int> program = ProgramTextNumbers();
    for (int n : GuiTextNumbers(gui)) {
        // Skipped here because the loop above has already reported it with its purpose.
        if (std::find(program.begin(), program.end(), n) != program.end()) continue;
        if (!TextDefined(texts, n))
            problems.push_back("text " + std::to_string(n) + ": named by gui.xml but not defined in media/StringE.dat");
    }
}

void CheckLevels(const XmlNode& levels, const std::vector<DeclaredResource>& resources, const XmlNode& skins,
                 std::vector<std::string>& problems) {
    // The story map has one marker per level, numbered from 1.
    constexpr int kStoryLevels = 28;
    const std::vector<std::string> skinScopes = SkinScopes(resources);
    // Counts how often each level id appears; ids without an attribute count as 0, which is
    // outside the story range.
    std::map<int, int> seen;
    for (sdXMLnode* child = levels ? levels->firstchild : nullptr; child; child = child->NextNode) {
        if (child->Tag != "level") continue;
        const int id = XmlAttrInt(child, "id", 0);
        const std::string level = "level " + std::to_string(id);
        const std::string name = "media/levels.xml: " + level;
        // The duplicate is reported only at the second copy, so a third adds no further message.
        if (++seen[id] == 2) problems.push_back(name + ": defined again; only the first is ever played");
        const std::string song = Attr(child, "song");
        if (song.empty()) {
            problems.push_back(name + ": has no song");
        } else {
            // All three files are checked on disk, one problem for each missing file.
            for (const char* file : {"song.ogg", "guitar.ogg", "notes.mid"}) {
                const std::string path = "media/songs/" + song + "/" + file;
                if (!fs::is_regular_file(path)) problems.push_back(path + ": not found (" + level + ")");
            }
        }
        const std::string skin = Attr(child, "skin");
        if (skin.empty()) {
            problems.push_back(name + ": has no skin");
            // The song and duplicate checks have already run; only the skin checks are skipped.
            continue;
        }
        // The skin is lower-cased to match res.xml scopes.
        if (std::find(skinScopes.begin(), skinScopes.end(), LowerAscii(skin)) == skinScopes.end())
            problems.push_back(name + ": skin \"" + skin + "\" is not a skin scope of res.xml");
        bool listed = false;
        for (sdXMLnode* s = skins ? skins->firstchild : nullptr; s && !listed; s = s->NextNode)
            listed = XmlNameEquals(s->Tag, "skin") && Attr(s, "id") == skin;
        if (!listed) problems.push_back(name + ": skin \"" + skin + "\" has no entry in media/skins.xml");
    }
    // Every id from 1 to 28 must appear at least once; ids above 28 are accepted without comment.
    for (int id = 1; id <= kStoryLevels; ++id)
        if (!seen.count(id))
            problems.push_back("media/levels.xml: level " + std::to_string(id) + " is missing (the story map has " +
                               std::to_string(kStoryLevels) + ")");
}

ContentCheckResult CheckGameFolder(const std::string& gameDir) {
    ContentCheckResult result;
    std::vector<std::string>& problems = result.problems;
    std::error_code ec;
    // The error_code overloads keep a bad folder from throwing; the previous directory is kept so
    // it can be restored.
    const fs::path previous = fs::current_path(ec);
    fs::current_path(gameDir, ec);
    // On failure nothing else has been changed yet, so returning at once leaves PakPath untouched.
    if (ec) {
        problems.push_back(gameDir + ": not a folder that can be entered");
        return result;
    }
    // Resources are read relative to the game folder through its own media/data.pak; the caller's
    // PakPath is restored before returning.
    const std::string savedPak = PakPath;
    PakPath = "media/data.pak";
    ResetPakDirectory();

    // A missing optional file returns null silently; a file that exists but holds no element is
    // reported and also returns null, so later checks see a null root.
    auto load = [&](const std::string& path, bool required) -> XmlNode {
        if (!fs::is_regular_file(path)) {
            if (required) problems.push_back(path + ": not found");
            return nullptr;
        }
        XmlNode root = XmlLoad(path);
        if (!root) problems.push_back(path + ": holds no XML element");
        return root;
    };
    // These only report; the checks continue so a single run lists everything.
    if (!fs::is_regular_file("media/data.pak")) problems.push_back("media/data.pak: not found");
    if (!fs::is_regular_file("play.url")) problems.push_back("play.url: not found (the game will not start without it)");

    const XmlNode res = load("res.xml", true);
    const XmlNode gui = load("gui.xml", true);
    const XmlNode skins = load("media/skins.xml", true);
    // levels.xml is optional; CheckLevels runs only when it loaded.
    const XmlNode levels = load("media/levels.xml", false);
    if (!fs::is_regular_file(TEXT_TABLE_PATH)) problems.push_back(std::string(TEXT_TABLE_PATH) + ": not found");
    // Reading a missing table gives an empty list, so every program text is then reported as
    // undefined.
    const std::vector<std::string> texts = ReadTexts(TEXT_TABLE_PATH);

    const std::vector<DeclaredResource> resources = ReadDeclarations(res);
    result.resources = static_cast<int>(resources.size());
    CheckCatalogue(resources, problems);
    CheckResourceFiles(resources, problems);
    CheckSkinTable(resources, skins, problems);
    CheckGuiNames(gui, resources, texts, problems);
    // The count of table entries checked, whether or not they were found.
    result.guiNames = static_cast<int>(std::size(kRequiredGuiNames));
    CheckTexts(texts, gui, problems);
    CheckDialogFrames(gui, resources, problems);
    // The sum of the 36 program numbers and the distinct GUI numbers; a number in both lists is
    // counted twice.
    result.texts = static_cast<int>(ProgramTextNumbers().size() + GuiTextNumbers(gui).size());
    if (levels) {
        CheckLevels(levels, resources, skins, problems);
        // Counts every <level> element, duplicates included.
        for (sdXMLnode* child = levels->firstchild; child; child = child->NextNode)
            if (child->Tag == "level") ++result.levels;
    }

    // Setup is undone in reverse: first the pak path, then the working directory.
    PakPath = savedPak;
    ResetPakDirectory();
    fs::current_path(previous, ec);
    return result;
}
