#pragma once
#include <string>
#include <thread>
#include <vector>

#include "content/TResManager.h"

// Reads resource entries into main memory on a thread of its own while the
// caller goes on. Start-up uses it to decode its first pictures (the fonts,
// the loading screen, the particles, the first splash) while the display
// opens: on two cores the first splash is on screen about as much sooner as
// the decoding took.
//
// Only reading happens on the second thread. Putting the pictures on the GPU
// stays with the display's thread (TResManager::PrepareLoaded, PrepareEntry),
// no loading screen is drawn, and a missing file met meanwhile is reported by
// Wait, on the caller's thread, as a load there would have reported it: a
// message box belongs to that thread. Until Wait returns, the caller leaves
// the resource manager and the entries alone.
class TBackgroundLoad {
public:
    // Starts reading every entry of `scope`, then the entries named in `names`
    // (an unknown name is skipped, as LoadEntry skips it).
    TBackgroundLoad(TResManager& manager, const std::string& scope, const std::vector<std::string>& names);
    // Waits for the reading; what it missed is not reported (an early way out
    // of start-up, already ending the program).
    ~TBackgroundLoad();
    TBackgroundLoad(const TBackgroundLoad&) = delete;
    TBackgroundLoad& operator=(const TBackgroundLoad&) = delete;

    // Waits until every entry is read, then reports the missing files through
    // ResourceFatal in the order they were met. Later calls do nothing.
    void Wait();

private:
    // Loads the entries, keeping what is missing for Wait.
    void Read();

    std::vector<ResPtr> entries_;
    std::vector<std::string> missing_;
    std::thread reader_;
};
