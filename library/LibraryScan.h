#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/SongLibrary.h"

// The players' song library, read on a thread of its own so the song list
// opens at once and stays usable however many songs there are. The songs the
// cache remembers are offered first; then every song folder whose files
// changed, or that is new, is read again (two readers at a time), and the
// list fills in as they come. At the end the cache and the report of the songs
// left out are written beside the players' results. Reads the songs folder
// and writes those two files only; never touches the screens, which take its
// list with TakeSongs once a frame.
class LibraryScan {
public:
    struct Progress {
        int done = 0;
        int total = 0;
        bool finished = false;
    };

    LibraryScan();
    ~LibraryScan();  // stops and joins
    // Starts (or starts again, stopping the last run) reading `songsFolder` on a
    // thread of its own: the cache at `cachePath` first (its songs published at
    // once), then every song folder whose stamp changed or is new is read with
    // SongLibrary::ReadSong; folders gone are dropped; the cache and
    // `reportPath` written at the end (temporary file + rename). Returns at once.
    void Start(const std::string& songsFolder, const std::string& cachePath, const std::string& reportPath);
    // Never waits on the reading thread: the newest whole list when it changed
    // since the last take, else null. Entries sorted by Folder. A shared
    // snapshot, never a copy per call.
    std::shared_ptr<const std::vector<SongEntry>> TakeSongs();
    // done/total count song folders (total is known once the walk is done).
    Progress Now() const;
    // Asks the thread to end and joins it; idempotent.
    void Stop();
    // For tests, tools and benchmarks only: blocks until finished, or false
    // after `timeoutMs`.
    bool WaitFinished(int timeoutMs);
    // Why the cache was not used ("songcache.bin is damaged (…)") when there
    // was one and it was not, or why it could not be kept; empty otherwise.
    std::string CacheProblem() const;

private:
    void Run(std::string songsFolder, std::string cachePath, std::string reportPath);
    void Publish(std::vector<SongEntry> songs);
    void Publish(std::shared_ptr<const std::vector<SongEntry>> snapshot);

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> done_{0}, total_{0};
    std::atomic<bool> finished_{false};

    mutable std::mutex mutex_;  // guards what follows
    std::condition_variable finishedChanged_;
    std::shared_ptr<const std::vector<SongEntry>> latest_;
    uint64_t published_ = 0, taken_ = 0;
    std::string cacheProblem_;
};
