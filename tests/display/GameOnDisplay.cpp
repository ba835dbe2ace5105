/*
 * Runs the built game under a private X server for end-to-end tests and drives it like a player.
 * WhyNotHere and WhyNoWindowManager report missing prerequisites; StartServer must come first,
 * since Launch and StartWindowManager use the server's name and the connected client_. Launch
 * starts the game, finds and focuses its window, and then xdotool commands through client_ send
 * mouse and key input. BatLine, Paused and WaitBatLine read the game's printed lines to learn its
 * state. Stop tears everything down and also runs from the destructor.
 */
#include "display/GameOnDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/ChildProcess.h"

namespace {

// Timeouts in milliseconds for the game's window, openbox taking the screen, and the level
// starting to play.
constexpr int kWindowTimeoutMs = 60000;
constexpr int kWindowManagerTimeoutMs = 20000;
constexpr int kPlayingTimeoutMs = 120000;

// Splits PATH at each ':' and looks for program in every part; the loop runs while start <= size,
// so a trailing empty part is checked too, and an unset PATH checks a single empty part.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (std::filesystem::exists(std::filesystem::path(dirs.substr(start, end - start)) / program)) return true;
        start = end + 1;
    }
    return false;
}

// Milliseconds as seconds with three decimals, for xdotool's sleep: 1500 gives "1" and "1500"
// without its first digit, "1.500"; 50 gives "0.050".
std::string Seconds(int ms) { return std::to_string(ms / 1000) + "." + std::to_string(1000 + ms % 1000).substr(1); }

}  // namespace

std::string GameOnDisplay::GameDir() { return std::string(TOTEM_BINARY_DIR) + "/game"; }

// Returns an empty string when the built game, Xvfb and xdotool are all present, otherwise the
// first missing item.
std::string GameOnDisplay::WhyNotHere() {
    if (!std::filesystem::is_regular_file(GameDir() + "/res.xml") ||
        !std::filesystem::is_regular_file(GameDir() + "/totem-riff"))
        return "the game and its content are not built in this tree (" + GameDir() + ")";
    if (!OnPath("Xvfb")) return "Xvfb is not installed (scripts/install-deps.sh installs it)";
    if (!OnPath("xdotool")) return "xdotool is not installed (scripts/install-deps.sh installs it)";
    return "";
}

std::string GameOnDisplay::WhyNoWindowManager() {
    return OnPath("openbox") ? "" : "openbox is not installed (scripts/install-deps.sh installs it)";
}

GameOnDisplay::~GameOnDisplay() { Stop(); }

bool GameOnDisplay::Start(int level, std::string& problem) {
    if (!StartServer(problem)) return false;
    if (!Launch(GameDir(), {"--level", std::to_string(level), "--trace", "--window"}, problem)) return false;
    // The wait scans the game's output from its first line, for up to kPlayingTimeoutMs.
    if (!game_.WaitForLine("level " + std::to_string(level) + " playing", 0, kPlayingTimeoutMs)) {
        problem = "the level did not start playing";
        return false;
    }
    return true;
}

bool GameOnDisplay::StartServer(std::string& problem, int width, int height) {
    if (!server_.Start(width, height, problem)) return false;
    client_ = std::make_unique<XClient>(server_.Name());
    if (!client_->Connected()) {
        problem = "cannot connect to the test's X server " + server_.Name();
        return false;
    }
    return true;
}

bool GameOnDisplay::StartWindowManager(std::string& problem) {
    windowManager_ = SpawnChild({"openbox", "--sm-disable"}, {"DISPLAY=" + server_.Name()}, "", {},
                                ChildOutput::Discard);
    // A child number of 0 or less means openbox could not be spawned.
    if (windowManager_ <= 0) {
        problem = "openbox cannot be started";
        return false;
    }
    // Polls every 50 ms until the client sees a window manager, openbox ends, or the deadline
    // passes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowManagerTimeoutMs);
    while (!client_->WindowManagerRunning()) {
        // Ended already: reaped here, so Stop leaves its number alone.
        if (WaitChild(windowManager_, 0)) windowManager_ = -1;
        if (windowManager_ <= 0 || std::chrono::steady_clock::now() >= until) {
            problem = "openbox did not take charge of the screen";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool GameOnDisplay::Launch(const std::string& gameDir, const std::vector<std::string>& args, std::string& problem) {
    // The game as a player on an X desktop runs it: real window system, sound
    // into the dummy device so tests stay silent.
    const std::vector<std::string> env{"DISPLAY=" + server_.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                       "WAYLAND_DISPLAY"};
    if (!game_.Start(gameDir, args, env)) {
        problem = "the game cannot be started";
        return false;
    }
    // Looks up the game process's window, waiting up to kWindowTimeoutMs, and focuses it so keys
    // and the mouse reach the game.
    window_ = client_->WindowOfProcess(game_.Pid(), kWindowTimeoutMs);
    if (!window_) {
        problem = "the game's window did not appear";
        return false;
    }
    client_->Focus(window_);
    return true;
}

bool GameOnDisplay::FindWindow(int timeoutMs) {
    window_ = client_->WindowOfProcess(game_.Pid(), timeoutMs);
    if (window_) client_->Focus(window_);
    return window_ != 0;
}

// Leaves the server, client and window manager running for another Launch.
void GameOnDisplay::StopGame() {
    game_.Stop();
    window_ = 0;
}

// The game goes before the client, and the window manager before the server both use;
// windowManager_ becomes -1, so a second call, such as the destructor's, skips it.
void GameOnDisplay::Stop() {
    game_.Stop();
    client_.reset();
    if (windowManager_ > 0) StopChild(windowManager_, 3000);
    windowManager_ = -1;
    server_.Stop();
}

// Reads the newest "bat line N" line; the number starts after those 9 characters, and 1 is
// returned before any such line appears.
int GameOnDisplay::BatLine() {
    const std::vector<std::string> lines = game_.LinesFrom(0);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->rfind("bat line ", 0) == 0) return std::atoi(it->c_str() + 9);
    return 1;
}

// Whichever of "paused" and "resumed" was printed last decides; with neither, false.
bool GameOnDisplay::Paused() {
    const std::vector<std::string> lines = game_.LinesFrom(0);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (*it == "paused") return true;
        if (*it == "resumed") return false;
    }
    return false;
}

bool GameOnDisplay::WaitBatLine(int line, int timeoutMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The mark comes before the check, so a line printed between check and wait still ends the
        // wait; the loop repeats because a new line may name another number.
        const size_t mark = game_.Mark();
        if (BatLine() == line) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        game_.WaitFor([](const std::string& l) { return l.rfind("bat line ", 0) == 0; }, mark,
                      static_cast<int>(left.count()));
    }
}

bool GameOnDisplay::MoveMouse(int dx, int stepPx, int stepMs) {
    // One xdotool run for the whole movement, so the steps keep their pace.
    // Steps of unequal length, as a hand makes them: SDL takes a raw motion
    // event equal to the one before it with the same server time for a
    // duplicate and drops it, and a busy server can stamp two steps alike.
    std::vector<std::string> args;
    // Example: dx = -7 with stepPx = 3 gives steps of 3, 2 and 2, each moved left with a sleep
    // between; a stepPx of 1 is never shortened, since a step of 0 would not reduce left.
    const int sign = dx < 0 ? -1 : 1;
    bool shorter = false;
    for (int left = std::abs(dx); left > 0; shorter = !shorter) {
        const int step = std::min(left, shorter && stepPx > 1 ? stepPx - 1 : stepPx);
        left -= step;
        if (!args.empty()) args.insert(args.end(), {"sleep", Seconds(stepMs)});
        // "--" keeps a negative amount from being read as an option.
        args.insert(args.end(), {"mousemove_relative", "--", std::to_string(sign * step), "0"});
    }
    // A zero move runs no xdotool command and counts as success.
    return args.empty() || client_->Xdotool(args);
}

bool GameOnDisplay::Click(int button) { return client_->Xdotool({"click", std::to_string(button)}); }

bool GameOnDisplay::Button(int button, bool down) {
    return client_->Xdotool({down ? "mousedown" : "mouseup", std::to_string(button)});
}

bool GameOnDisplay::Key(const std::string& key, bool down) {
    return client_->Xdotool({down ? "keydown" : "keyup", key});
}

bool GameOnDisplay::PointAt(int x, int y) {
    // Coordinates are relative to the game's window.
    return client_->Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
}
