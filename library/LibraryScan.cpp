#include "library/LibraryScan.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/Utf8Text.h"
#include "library/FolderWalk.h"
#include "library/SongCache.h"
#include "media/Clock.h"
#include "media/Files.h"

namespace {

// The reading gives way to the game's own thread: on a machine with as many
// cores as readers, the frames must not wait for the library. On Linux a
// thread's niceness is its own.
void ReadAtLowPriority() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
}

// While folders are read, the list is offered again at most this often, so
// the song list never copies thousands of entries every frame.
constexpr int32_t PUBLISH_EVERY_MS = 200;
constexpr int READERS = 2;

// The whole file; false with errno's reason when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, int& why) {
    bytes.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = errno;
        return false;
    }
    // In one read when the size is known; a file that grows meanwhile is read to its end.
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(path, sizeError);
    bytes.resize(sizeError ? 0 : size_t(size));
    size_t have = std::fread(bytes.data(), 1, bytes.size(), file);
    bytes.resize(have);
    uint8_t chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = !std::ferror(file);
    why = ok ? 0 : errno;
    std::fclose(file);
    return ok;
}

SongEntry ReadFolder(const FoundFolder& found) {
    if (found.Readable) return SongLibrary::ReadSong(found.Path, found.Listing);
    SongEntry song;
    song.Folder = found.Path;
    song.Title = Utf8OrLatin1(LastPathPart(found.Path));
    song.Problem = "the folder cannot be read";
    return song;
}

// The report's text: a line of counts, then each song left out and why, by
// its folder inside the songs folder, in UTF-8 whatever the file system's names.
std::string ReportText(const std::string& songsFolder, const std::vector<SongEntry>& songs) {
    const size_t playable = size_t(std::count_if(songs.begin(), songs.end(), [](const SongEntry& s) { return s.Playable; }));
    std::string lines;
    const std::string prefix = songsFolder.empty() || songsFolder.back() == '/' ? songsFolder : songsFolder + "/";
    for (const SongEntry& s : songs) {
        if (s.Playable) continue;
        const std::string inside = s.Folder.rfind(prefix, 0) == 0 ? s.Folder.substr(prefix.size()) : s.Folder;
        lines += Utf8OrLatin1(inside) + ": " + s.Problem + "\n";
    }
    return "Songs in " + Utf8OrLatin1(songsFolder) + ": " + std::to_string(songs.size()) + " folders, " +
           std::to_string(playable) + " playable, " + std::to_string(songs.size() - playable) + " left out\n" + lines;
}

}  // namespace

LibraryScan::LibraryScan() = default;

LibraryScan::~LibraryScan() { Stop(); }

void LibraryScan::Start(const std::string& songsFolder, const std::string& cachePath, const std::string& reportPath) {
    Stop();
    stop_ = false;
    done_ = 0;
    total_ = 0;
    finished_ = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cacheProblem_.clear();
    }
    thread_ = std::thread(&LibraryScan::Run, this, songsFolder, cachePath, reportPath);
}

std::shared_ptr<const std::vector<SongEntry>> LibraryScan::TakeSongs() {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock() || published_ == taken_) return nullptr;
    taken_ = published_;
    return latest_;
}

LibraryScan::Progress LibraryScan::Now() const { return Progress{done_.load(), total_.load(), finished_.load()}; }

void LibraryScan::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool LibraryScan::WaitFinished(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finishedChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return finished_.load(); });
}

std::string LibraryScan::CacheProblem() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cacheProblem_;
}

void LibraryScan::Publish(std::vector<SongEntry> songs) {
    Publish(std::make_shared<const std::vector<SongEntry>>(std::move(songs)));
}

void LibraryScan::Publish(std::shared_ptr<const std::vector<SongEntry>> snapshot) {
    std::lock_guard<std::mutex> lock(mutex_);
    latest_ = std::move(snapshot);
    ++published_;
}

void LibraryScan::Run(std::string songsFolder, std::string cachePath, std::string reportPath) {
    ReadAtLowPriority();
    // The cache first: its songs are offered before a folder is looked at.
    const std::string cacheName = LastPathPart(cachePath);
    std::vector<SongEntry> cachedSongs;
    std::vector<SongCache::Stamp> stamps;
    bool cacheUsed = false;
    {
        std::vector<uint8_t> bytes;
        int why = 0;
        std::string problem;
        if (ReadWhole(cachePath, bytes, why)) {
            cacheUsed = SongCache::Read(bytes, cacheName, cachedSongs, stamps, problem);
        } else if (why != ENOENT) {
            // No cache is the first opening, nothing to explain.
            problem = cacheName + " cannot be read (" + std::strerror(why) + ")";
        }
        if (!problem.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            cacheProblem_ = problem + "; every song is read again";
        }
    }
    // The cache's songs (sorted by folder, as the reader checked) move into the list offered; their stamps stay here.
    auto fromDisk = std::make_shared<const std::vector<SongEntry>>(std::move(cachedSongs));
    if (cacheUsed) Publish(fromDisk);

    std::vector<FoundFolder> found = FolderWalk::Walk(songsFolder, stop_);
    if (stop_) return;
    total_ = int(found.size());

    // Each found folder's entry: the cache's while its stamp matches, else
    // read again (the stale one shown meanwhile).
    std::vector<SongEntry> songs(found.size());
    std::vector<char> have(found.size(), 0);
    std::vector<size_t> toRead;
    size_t fromCache = 0;
    const std::vector<SongEntry>& remembered = *fromDisk;
    for (size_t i = 0; i < found.size(); ++i) {
        const auto at = std::lower_bound(remembered.begin(), remembered.end(), found[i].Path,
                                         [](const SongEntry& s, const std::string& p) { return s.Folder < p; });
        const bool known = at != remembered.end() && at->Folder == found[i].Path;
        if (known) {
            songs[i] = *at;
            have[i] = 1;
        }
        if (known && stamps[size_t(at - remembered.begin())] == SongCache::Stamp{found[i].Stamp, found[i].FileCount}) {
            ++fromCache;
            ++done_;
        } else {
            toRead.push_back(i);
        }
    }
    const bool changed = !cacheUsed || !toRead.empty() || fromCache != remembered.size();
    fromDisk.reset();
    stamps.assign(found.size(), {});
    for (size_t i = 0; i < found.size(); ++i) stamps[i] = {found[i].Stamp, found[i].FileCount};

    std::mutex songsMutex;
    std::condition_variable readOne;
    std::atomic<size_t> next{0};
    size_t readSinceShown = 0;
    const auto reader = [&] {
        ReadAtLowPriority();
        for (size_t n; !stop_ && (n = next.fetch_add(1)) < toRead.size();) {
            const size_t i = toRead[n];
            SongEntry song = ReadFolder(found[i]);
            found[i].Listing = {};
            {
                std::lock_guard<std::mutex> lock(songsMutex);
                songs[i] = std::move(song);
                have[i] = 1;
                ++readSinceShown;
            }
            ++done_;
            readOne.notify_one();
        }
    };
    const auto collect = [&] {
        std::vector<SongEntry> list;
        list.reserve(songs.size());
        for (size_t i = 0; i < songs.size(); ++i)
            if (have[i]) list.push_back(songs[i]);
        return list;
    };
    std::vector<std::thread> readers;
    for (int r = 0; r < READERS && !toRead.empty(); ++r) readers.emplace_back(reader);
    int32_t shownAt = ClockMs();
    {
        std::unique_lock<std::mutex> lock(songsMutex);
        while (!stop_ && size_t(done_.load()) < found.size()) {
            readOne.wait_for(lock, std::chrono::milliseconds(50));
            if (readSinceShown > 0 && ClockMs() - shownAt >= PUBLISH_EVERY_MS) {
                std::vector<SongEntry> list = collect();
                readSinceShown = 0;
                lock.unlock();
                Publish(std::move(list));
                shownAt = ClockMs();
                lock.lock();
            }
        }
    }
    for (std::thread& t : readers) t.join();
    if (stop_) return;

    // The whole list; the cache and the report when it changed.
    if (changed) {
        std::string error;
        if (!ReplaceFile(cachePath, SongCache::Write(songs, stamps), error)) {
            std::lock_guard<std::mutex> lock(mutex_);
            if (cacheProblem_.empty()) cacheProblem_ = cacheName + " cannot be written (" + error + ")";
        }
        found.clear();
        Publish(std::move(songs));
    }
    const std::shared_ptr<const std::vector<SongEntry>> all = [this] {
        std::lock_guard<std::mutex> lock(mutex_);
        return latest_;
    }();
    const std::string report = ReportText(songsFolder, all ? *all : std::vector<SongEntry>{});
    std::vector<uint8_t> before;
    int why = 0;
    if (!ReadWhole(reportPath, before, why) || std::string(before.begin(), before.end()) != report) {
        std::string error;
        ReplaceFile(reportPath, std::vector<uint8_t>(report.begin(), report.end()), error);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}
