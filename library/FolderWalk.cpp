#include "library/FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

namespace {

// A file's name, size and time mixed into 64 bits; the folder's stamp adds
// them up, so the order the listing gives them in does not matter.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

uint64_t FileHash(std::string_view name, uint64_t size, int64_t mtimeNs) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : name) h = (h ^ uint8_t(c)) * 0x100000001b3ULL;
    return Mix(h ^ Mix(size + 0x9e3779b97f4a7c15ULL) ^ Mix(uint64_t(mtimeNs) * 3 + 1));
}

// A file whose name alone says its folder is a song's, whatever else it holds.
bool NamesASong(std::string_view name) {
    if (name == "notes.mid" || name == "notes.chart" || name == "song.ini") return true;
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view stem = name.substr(0, dot), ending = name.substr(dot);
    if (ending != ".ogg" && ending != ".opus") return false;
    if (stem == LEAD_STEM) return true;
    for (const char* s : SONG_STEMS)
        if (stem == s) return true;
    return false;
}

class Walker {
public:
    Walker(const std::atomic<bool>& stop) : stop_(stop) {}

    void Folder(const std::string& path, int depth) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd < 0 ? nullptr : fdopendir(fd);
        if (!dir) {
            if (fd >= 0) close(fd);
            // A stamp no listing gives, so the folder is read again once it can be.
            if (depth > 0) found_.push_back(FoundFolder{path, FolderWalk::UNREADABLE_STAMP, 0, {}, false});
            return;
        }
        FoundFolder song{path, 0, 0, {}, true};
        std::vector<std::string> subFolders;
        bool namesASong = false, anySubFolder = false;
        while (const dirent* entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat st;
            // Links are followed: a player may link a song in from elsewhere.
            if (fstatat(fd, entry->d_name, &st, 0) != 0) continue;
            if (S_ISDIR(st.st_mode)) {
                // A folder seen before (a link back up, or two links to one
                // place) is not walked again, but still makes this a container.
                anySubFolder = true;
                if (visited_.insert({st.st_dev, st.st_ino}).second) subFolders.emplace_back(name);
            } else if (S_ISREG(st.st_mode)) {
                const int64_t mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
                song.Stamp += FileHash(name, uint64_t(st.st_size), mtimeNs);
                ++song.FileCount;
                song.Listing.Files.emplace_back(name, uint64_t(st.st_size));
                namesASong = namesASong || NamesASong(name);
            }
        }
        closedir(dir);
        if (depth > 0 && (namesASong || !anySubFolder)) {
            std::sort(song.Listing.Files.begin(), song.Listing.Files.end());
            found_.push_back(std::move(song));
            return;
        }
        if (depth >= FolderWalk::MAX_DEPTH) return;
        std::sort(subFolders.begin(), subFolders.end());
        const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
        for (const std::string& sub : subFolders) Folder(prefix + sub, depth + 1);
    }

    void Start(const std::string& root) {
        struct stat st;
        if (stat(root.c_str(), &st) == 0) visited_.insert({st.st_dev, st.st_ino});
        Folder(root, 0);
    }

    std::vector<FoundFolder> Take() {
        std::sort(found_.begin(), found_.end(), [](const FoundFolder& a, const FoundFolder& b) { return a.Path < b.Path; });
        return std::move(found_);
    }

private:
    const std::atomic<bool>& stop_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    std::vector<FoundFolder> found_;
};

}  // namespace

std::vector<FoundFolder> FolderWalk::Walk(const std::string& root, const std::atomic<bool>& stop) {
    Walker walker(stop);
    walker.Start(root);
    return walker.Take();
}
