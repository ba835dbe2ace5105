/*
 * Runs the built game from a private copy of its runtime folder and drives it as a player would,
 * for the journey tests. Prepare builds the copy, and Start brings up the X server once and
 * launches the game with the trace on. Clicks and pixel checks take design coordinates (800 ×
 * 600); Fit maps them onto whatever size the game's window has. Button places come from gui.xml
 * and images from res.xml, and images are cached by id in images_. Trace lines are read through
 * GameOnDisplay, and the profile file is read and written with the game's own user-list code.
 */
#include "display/JourneyDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "content/Xml.h"
#include "support/ChildProcess.h"
#include "media/TStream.h"
#include "progress/UserFile.h"
#include "support/ToolTest.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDesignW = 800, kDesignH = 600;
constexpr int kCloseWaitMs = 20000;
// A corner of the window where the pointer lights nothing up.
constexpr int kRestX = 4, kRestY = 4;
// A button counts as shown when nearly all its opaque pixels are on screen.
constexpr float kButtonShown = 0.9f;

// Where a window of `width` × `height` shows the design screen: the scale and
// the top-left corner of the letterboxed picture, as the game fits it.
struct Fit {
    // For a 1280 × 720 window: scale = min(1.6, 1.2) = 1.2, left = (1280 − 960) / 2 = 160, top =
    // 0. The picture is letterboxed at the sides, and a non-positive size keeps the identity fit.
    float scale = 1, left = 0, top = 0;
    explicit Fit(int width, int height) {
        if (width <= 0 || height <= 0) return;
        scale = std::min(static_cast<float>(width) / kDesignW, static_cast<float>(height) / kDesignH);
        left = (static_cast<float>(width) - kDesignW * scale) / 2;
        top = (static_cast<float>(height) - kDesignH * scale) / 2;
    }
    // Samples the middle of design pixel x: at scale 1.28, X(400) = floor(400.5 × 1.28) = 512.
    // With the 1280 × 720 fit, X(0) = floor(160 + 0.6) = 160.
    int X(int x) const { return static_cast<int>(std::floor(left + (static_cast<float>(x) + 0.5f) * scale)); }
    int Y(int y) const { return static_cast<int>(std::floor(top + (static_cast<float>(y) + 0.5f) * scale)); }
};

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// Compares the blue, green and red bytes separately, so one channel off by more than `tolerance`
// is enough to fail. The top byte is ignored.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    return true;
}

// An element of a layouts file by tag and attributes, or null.
sdXMLnode* FindElement(const XmlNode& root, const std::string& tag,
                       const std::vector<std::pair<std::string, std::string>>& attrs) {
    // Looks only at the root's direct children and returns the first whose tag and every listed
    // attribute match. An empty `attrs` matches the first element with that tag.
    for (sdXMLnode* n = root ? root->firstchild : nullptr; n; n = n->NextNode) {
        if (!XmlNameEquals(n->Tag, tag)) continue;
        bool all = true;
        for (const auto& [name, value] : attrs) all = all && XmlAttrString(n, name, "") == value;
        if (all) return n;
    }
    return nullptr;
}

}  // namespace

JourneyDriver::JourneyDriver() = default;

// Stops the game and the server before deleting the folder, so the running game no longer has its
// files open. Removal errors are swallowed because nothing can be done in a destructor.
JourneyDriver::~JourneyDriver() {
    display_.Stop();
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

// Copies everything except media/songs, which becomes a symlink to the built songs. The copy then
// stays small, and the game only reads the songs. The first copy error stops both loops.
bool JourneyDriver::Prepare(std::string& problem) {
    const fs::path built = GameOnDisplay::GameDir();
    folder_ = TestTempPath("journey");
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_ / "media", error);
    // Everything but the songs is small; the songs are only read.
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        // The media folder is handled in the second loop, so that the songs inside it can be
        // linked rather than copied.
        if (entry.path().filename() == "media") continue;
        fs::copy(entry.path(), folder_ / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) break;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(built / "media")) {
        if (error) break;
        const fs::path to = folder_ / "media" / entry.path().filename();
        if (entry.path().filename() == "songs") fs::create_directory_symlink(entry.path(), to, error);
        else fs::copy(entry.path(), to, fs::copy_options::recursive, error);
    }
    if (error) {
        problem = "the runtime folder cannot be copied to " + folder_.string() + ": " + error.message();
        return false;
    }
    // A player's first start: no profiles, no options.
    fs::remove(folder_ / "User.dat", error);
    fs::remove(folder_ / "options.dat", error);
    return true;
}

bool JourneyDriver::Start(std::string& problem) {
    // The server, and the window manager if one was asked for, are started only on the first
    // Start. A Restart reuses them, so later changes to ScreenW, ScreenH or WithWindowManager have
    // no effect.
    if (!serverUp_) {
        if (!display_.StartServer(problem, ScreenW, ScreenH)) return false;
        if (WithWindowManager && !display_.StartWindowManager(problem)) return false;
        serverUp_ = true;
    }
    // The trace is always on because every wait, starting with WaitMainMenu, reads its lines.
    // Caller ExtraArgs come last.
    std::vector<std::string> args = {"--trace"};
    if (AutoPlay) args.push_back("--autoplay");
    args.insert(args.end(), ExtraArgs.begin(), ExtraArgs.end());
    if (!display_.Launch(folder_.string(), args, problem)) return false;
    // Waits from the first trace line for the main menu's "dialog window_main_menu open" line.
    return WaitMainMenu(0, problem);
}

bool JourneyDriver::Restart(std::string& problem) {
    // The window may be a new one since the game last opened its display.
    display_.FindWindow(kCloseWaitMs);
    // Sends WM_DELETE_WINDOW, the same message a close button sends. The game has to exit by
    // itself within kCloseWaitMs, and only then is its process state cleared, with the server
    // kept.
    display_.Client().RequestClose(display_.Window());
    if (!display_.Game().WaitExit(kCloseWaitMs)) {
        problem = "the game did not end when its window was closed";
        return false;
    }
    display_.StopGame();
    return Start(problem);
}

bool JourneyDriver::WaitMainMenu(size_t from, std::string& problem) {
    if (!WaitOpen("window_main_menu", from)) {
        problem = "the main menu did not come up";
        return false;
    }
    // The pointer comes into the window, as a player's hand reaches for the mouse.
    display_.PointAt(kRestX, kRestY);
    return true;
}

std::optional<std::string> JourneyDriver::Wait(const std::string& line, size_t from, int timeoutMs, bool prefix) {
    return display_.Game().WaitFor(
        [&](const std::string& l) { return prefix ? l.rfind(line, 0) == 0 : l == line; }, from, timeoutMs);
}

bool JourneyDriver::WaitOpen(const std::string& windowId, size_t from, int timeoutMs) {
    return Wait("dialog " + windowId + " open", from, timeoutMs).has_value();
}

bool JourneyDriver::WaitClosed(const std::string& windowId, size_t from, int timeoutMs) {
    return Wait("dialog " + windowId + " closed", from, timeoutMs).has_value();
}

std::string JourneyDriver::Said(size_t from) {
    std::string said;
    for (const std::string& l : display_.Game().LinesFrom(from)) {
        // Leaves out the per-frame play lines so that a failure message shows only the screen and
        // dialog events. Each kept line is indented on its own line.
        if (l.rfind("bat line ", 0) == 0 || l.rfind("catch ", 0) == 0 || l.rfind("miss ", 0) == 0) continue;
        said += "\n  " + l;
    }
    return said.empty() ? " (nothing)" : said;
}

bool JourneyDriver::ClickAt(int x, int y) {
    // Takes the shot only to learn the window's current size, so that the design point is mapped
    // to the window as it is now, even after a switch to full screen.
    const WindowShot shot = Shot();
    const Fit fit(shot.width, shot.height);
    XClient& client = display_.Client();
    // Move first and click a moment later, the pointer stirring on the spot
    // as a hand's does: the game looks at the mouse once a frame, and a press
    // must land on the widget it already knows the pointer is over.
    return client.Xdotool({"mousemove", "--window", std::to_string(display_.Window()), std::to_string(fit.X(x)),
                           std::to_string(fit.Y(y)), "sleep", "0.2", "mousemove_relative", "1", "0", "sleep", "0.1",
                           "mousemove_relative", "--", "-1", "0", "sleep", "0.2", "mousedown", "1", "sleep", "0.12",
                           "mouseup", "1"});
}

PicturePtr JourneyDriver::Picture(const std::string& imageId, bool* midHandle) {
    auto known = images_.find(imageId);
    // Each id is looked up in res.xml once. An id that is not found is cached as a null picture,
    // so repeated misses do not reread the file.
    if (known == images_.end()) {
        const XmlNode res = XmlLoad((folder_ / "res.xml").string());
        Image image;
        // Resource descriptions nest their images in groups: search the tree.
        std::vector<sdXMLnode*> pending{res.get()};
        // Depth-first search with an explicit stack: each element that does not match is pushed so
        // its children are searched too. The outer loop stops as soon as a picture has loaded.
        while (!pending.empty() && !image.picture) {
            sdXMLnode* node = pending.back();
            pending.pop_back();
            for (sdXMLnode* n = node ? node->firstchild : nullptr; n; n = n->NextNode) {
                if (XmlNameEquals(n->Tag, "image") && XmlAttrString(n, "id", "") == imageId) {
                    image.picture = GameFolderPicture(folder_, XmlAttrString(n, "path", ""));
                    image.midHandle = XmlAttrInt(n, "midhandle", 0) != 0;
                    break;
                }
                pending.push_back(n);
            }
        }
        known = images_.emplace(imageId, image).first;
    }
    if (midHandle) *midHandle = known->second.midHandle;
    return known->second.picture;
}

float JourneyDriver::Shows(const WindowShot& shot, const std::string& imageId, int x, int y) {
    bool mid = false;
    const PicturePtr picture = Picture(imageId, &mid);
    if (!picture) return 0;
    // A mid-handled 100 × 40 image drawn at (400, 300) covers from (350, 280). Without the handle
    // it covers from (400, 300).
    const int left = mid ? x - picture->Width() / 2 : x, top = mid ? y - picture->Height() / 2 : y;
    int opaque = 0, shown = 0;
    for (int py = 0; py < picture->Height(); ++py)
        for (int px = 0; px < picture->Width(); ++px) {
            const uint32_t argb = picture->ReadPixel(px, py);
            // Only fully opaque pixels count; translucent edges would blend with the background
            // and fail the comparison.
            if ((argb >> 24) != 0xFF) continue;
            ++opaque;
            if (Near(At(shot, left + px, top + py), argb & 0xFFFFFF, 40)) ++shown;
        }
    // Returns the fraction of opaque pixels matched within 40 per channel. An image with no opaque
    // pixel yields 0, not a division by zero.
    return opaque == 0 ? 0 : static_cast<float>(shown) / static_cast<float>(opaque);
}

bool JourneyDriver::InWindow(const std::string& windowId, int dx, int dy, int& x, int& y) {
    const XmlNode gui = XmlLoad((folder_ / "gui.xml").string());
    sdXMLnode* window = FindElement(gui, "window", {{"id", windowId}});
    if (!window) return false;
    const VectorPtr size = XmlAttrVector(window, "size", nullptr);
    const VectorPtr pos = XmlAttrVector(window, "pos", nullptr);
    int left = pos ? static_cast<int>(pos->x) : -1, top = pos ? static_cast<int>(pos->y) : -1;
    // A window with no pos attribute, or pos (−1, −1), is centred: a 400 × 300 window gets its
    // corner at (200, 150).
    if (left == -1 && top == -1 && size) {
        // Centred as a dialog centres itself.
        left = kDesignW / 2 - static_cast<int>(size->x) / 2;
        top = kDesignH / 2 - static_cast<int>(size->y) / 2;
    }
    x = left + dx;
    y = top + dy;
    return true;
}

bool JourneyDriver::ButtonCentre(const std::string& windowId, const std::string& buttonId, int& x, int& y) {
    const XmlNode gui = XmlLoad((folder_ / "gui.xml").string());
    sdXMLnode* button = FindElement(gui, "button", {{"id", buttonId}, {"window_id", windowId}});
    const VectorPtr pos = button ? XmlAttrVector(button, "pos", nullptr) : nullptr;
    const PicturePtr picture = button ? Picture(XmlAttrString(button, "image", "")) : nullptr;
    if (!pos || !picture) return false;
    const int w = picture->Width(), h = picture->Height();
    // With x_centered, pos.x is the button's middle: for pos.x 400 and width 120 the left edge is
    // 340, and the centre comes back as 400. The result is relative to the window, so InWindow
    // adds the window's corner.
    const int left = static_cast<int>(pos->x) - (XmlAttrInt(button, "x_centered", 0) != 0 ? w / 2 : 0);
    return InWindow(windowId, left + w / 2, static_cast<int>(pos->y) + h / 2, x, y);
}

float JourneyDriver::ButtonShows(const WindowShot& shot, const std::string& windowId, const std::string& buttonId) {
    const XmlNode gui = XmlLoad((folder_ / "gui.xml").string());
    sdXMLnode* button = FindElement(gui, "button", {{"id", buttonId}, {"window_id", windowId}});
    int cx = 0, cy = 0;
    if (!button || !ButtonCentre(windowId, buttonId, cx, cy)) return 0;
    float best = 0;
    // The pointer may rest on the button, so both its plain image and its hover image are tried,
    // and the better match counts.
    for (const char* look : {"image", "image_over"}) {
        const std::string image = XmlAttrString(button, look, "");
        const PicturePtr picture = image.empty() ? nullptr : Picture(image);
        if (picture)
            best = std::max(best, Shows(shot, image, cx - picture->Width() / 2, cy - picture->Height() / 2));
    }
    return best;
}

bool JourneyDriver::ClickButton(const std::string& windowId, const std::string& buttonId) {
    int x = 0, y = 0;
    // Clicks only when the button's centre could be found from the layouts.
    return ButtonCentre(windowId, buttonId, x, y) && ClickAt(x, y);
}

bool JourneyDriver::Type(const std::string& text) {
    // Waits 120 ms between keys so that the game, which reads input once a frame, sees each key.
    return display_.Client().Xdotool({"type", "--delay", "120", text});
}

bool JourneyDriver::Tap(const std::string& key) {
    // Holds the key for 0.12 s so that at least one game frame sees it down.
    return display_.Client().Xdotool({"keydown", key, "sleep", "0.12", "keyup", key});
}

WindowShot JourneyDriver::Shot() {
    WindowShot shot = display_.Client().Grab(display_.Window());
    // Switching between full screen and a window may give the game a new window.
    if (shot.Empty() && display_.FindWindow(kCloseWaitMs)) shot = display_.Client().Grab(display_.Window());
    return shot;
}

WindowShot JourneyDriver::WaitShot(const std::function<bool(const WindowShot&)>& ready, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    WindowShot shot;
    // Do-while, so at least one shot is taken even with a zero timeout. On timeout the last shot
    // is returned whether or not it was ready.
    do {
        shot = Shot();
        if (!shot.Empty() && ready(shot)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < until);
    return shot;
}

bool JourneyDriver::WaitMenuLanded(WindowShot& menu) {
    const PicturePtr frame = Picture("IMAGE_MENU_FRAME");
    if (!frame) return false;
    auto landed = [&](const WindowShot& shot) {
        // The menu frame is drawn centred across the design width with its top at y 165, and it
        // must match at least half its opaque pixels.
        if (Shows(shot, "IMAGE_MENU_FRAME", kDesignW / 2 - frame->Width() / 2, 165) < 0.5f) return false;
        for (const char* button : {"mode1", "options", "scores", "help", "quit"})
            if (ButtonShows(shot, "window_main_menu", button) < kButtonShown) return false;
        return true;
    };
    bool before = false;
    // `before` holds the previous shot's verdict, so readiness needs two landed shots in a row,
    // about 200 ms apart. One shot could catch a wobbling button passing its home place.
    menu = WaitShot([&](const WindowShot& shot) {
        const bool now = landed(shot);
        const bool both = before && now;
        before = now;
        return both;
    });
    // Checked again because WaitShot also returns its last shot when the wait runs out.
    return landed(menu);
}

uint32_t JourneyDriver::At(const WindowShot& shot, int x, int y) {
    const Fit fit(shot.width, shot.height);
    return shot.At(fit.X(x), fit.Y(y));
}

// Counts design points rather than window pixels: at any scale each design pixel is sampled once,
// at its middle.
int JourneyDriver::Differing(const WindowShot& a, const WindowShot& b, int x, int y, int w, int h, int tolerance) {
    int count = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (!Near(At(a, xx, yy), At(b, xx, yy), tolerance)) ++count;
    return count;
}

std::string JourneyDriver::Keep(const WindowShot& shot, const std::string& name) {
    const std::string path = TestTempPath(name + ".ppm").string();
    shot.SavePpm(path);
    return path;
}

std::vector<uint8_t> JourneyDriver::Bytes(const std::string& name) const {
    // A missing file gives an empty vector.
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool JourneyDriver::Exists(const std::string& name) const { return fs::exists(folder_ / name); }

bool JourneyDriver::ReadProfiles(std::vector<UserPtr>& users, UserPtr& current, std::string& error) const {
    // The whole file is read into memory and parsed with the game's reader. The path is passed
    // only to name the stream.
    StreamPtr stream = OpenMemory(Bytes("User.dat"), (folder_ / "User.dat").string());
    return ReadUserList(*stream, users, current, error);
}

bool JourneyDriver::WriteProfiles(const std::vector<UserPtr>& users, const UserPtr& current) const {
    StreamPtr stream = OpenWrite((folder_ / "User.dat").string());
    if (!stream) return false;
    WriteUserList(*stream, users, current);
    // Closes the stream before returning, so the file is complete before the test starts the game
    // on it. The result is false only when the file cannot be opened.
    stream->Close();
    return true;
}
