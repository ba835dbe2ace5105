#include "library/SongFinder.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "library/FoldText.h"

namespace {

// Texts compare folded, byte by byte; an empty one (no album, no genre)
// after every named one, so the player's tagged songs lead.
int CompareText(const std::string& a, const std::string& b) {
    if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
    return a.compare(b);
}

// Numbers smaller first, unknown ones (0 or less) last.
int CompareUp(int64_t a, int64_t b) {
    if ((a <= 0) != (b <= 0)) return a <= 0 ? 1 : -1;
    return a < b ? -1 : a > b ? 1 : 0;
}

// Numbers larger first, none (0 or less) last.
int CompareDown(int64_t a, int64_t b) {
    if ((a <= 0) != (b <= 0)) return a <= 0 ? 1 : -1;
    return a > b ? -1 : a < b ? 1 : 0;
}

// The year a song.ini gives, from its first run of digits (files write
// "1994", "1994-05-01" or ", 1994"); 0 when there is none or it is absurd.
int YearOf(const std::string& text) {
    const size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return 0;
    int year = 0;
    for (size_t i = first; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        year = year * 10 + (text[i] - '0');
        if (year > 9999) return 0;
    }
    return year;
}

bool SameTexts(const std::string& folder, const SongEntry& song, const std::string& title, const std::string& artist,
               const std::string& album, const std::string& genre, const std::string& year, int lengthMs) {
    return folder == song.Folder && title == song.Title && artist == song.Artist && album == song.Album &&
           genre == song.Genre && year == song.Year && lengthMs == song.SongLengthMs;
}

}  // namespace

const char* SongFinder::SortName(SongSort sort) {
    switch (sort) {
        case SongSort::Title: return "title";
        case SongSort::Artist: return "artist";
        case SongSort::Album: return "album";
        case SongSort::Genre: return "genre";
        case SongSort::Year: return "year";
        case SongSort::Length: return "length";
        case SongSort::Best: return "best";
        case SongSort::Recent: return "recent";
    }
    return "title";
}

const std::vector<SongEntry>& SongFinder::Songs() const {
    static const std::vector<SongEntry> none;
    return songs_ ? *songs_ : none;
}

void SongFinder::Rank(Keys& keys, const SongEntry& song) const {
    keys.best = best_ ? best_(song) : 0;
    keys.recent = recent_ ? recent_(song) : 0;
}

void SongFinder::SetSongs(std::shared_ptr<const std::vector<SongEntry>> songs) {
    songs_ = std::move(songs);
    const std::vector<SongEntry>& list = Songs();
    const int count = int(list.size());
    std::vector<std::unique_ptr<Keys>> keys(static_cast<size_t>(count));
    std::vector<int> newIndexOf(keys_.size(), -1);
    std::vector<int> fresh;
    // Folder → old index, made only once a song is not in its old place.
    std::unordered_map<std::string_view, int> byFolder;
    bool mapped = false;
    size_t unclaimed = keys_.size();
    for (int i = 0; i < count; ++i) {
        const SongEntry& song = list[size_t(i)];
        // A list read again mostly keeps its songs where they were: the same
        // place is tried before the folder is looked up.
        int from = i < int(keys_.size()) && keys_[size_t(i)] && keys_[size_t(i)]->folder == song.Folder ? i : -1;
        if (from < 0 && unclaimed > 0) {
            if (!mapped) {
                // The keys stay where they are when claimed, so the views hold.
                byFolder.reserve(keys_.size());
                for (size_t j = 0; j < keys_.size(); ++j)
                    if (keys_[j]) byFolder.emplace(keys_[j]->folder, int(j));
                mapped = true;
            }
            const auto old = byFolder.find(song.Folder);
            if (old != byFolder.end() && keys_[size_t(old->second)]) from = old->second;
        }
        if (from >= 0) {
            const Keys& k = *keys_[size_t(from)];
            if (SameTexts(k.folder, song, k.rawTitle, k.rawArtist, k.rawAlbum, k.rawGenre, k.rawYear, k.lengthMs)) {
                newIndexOf[size_t(from)] = i;
                keys[size_t(i)] = std::move(keys_[size_t(from)]);
                --unclaimed;
                continue;
            }
        }
        auto k = std::make_unique<Keys>();
        k->folder = song.Folder;
        k->rawTitle = song.Title;
        k->rawArtist = song.Artist;
        k->rawAlbum = song.Album;
        k->rawGenre = song.Genre;
        k->rawYear = song.Year;
        k->lengthMs = song.SongLengthMs;
        k->title = FoldForSearch(song.Title);
        k->artist = FoldForSearch(song.Artist);
        k->album = FoldForSearch(song.Album);
        k->genre = FoldForSearch(song.Genre);
        k->haystack = '\n' + k->title + '\n' + k->artist + '\n' + k->album + '\n' + k->genre;
        k->year = YearOf(song.Year);
        Rank(*k, song);
        keys[size_t(i)] = std::move(k);
        fresh.push_back(i);
    }

    // The songs kept stay in the order they were sorted in; only the new or
    // changed ones are sorted, then merged in.
    std::vector<int> order;
    order.reserve(size_t(count));
    for (const int old : order_)
        if (newIndexOf[size_t(old)] >= 0) order.push_back(newIndexOf[size_t(old)]);
    keys_ = std::move(keys);
    const auto before = [this](int a, int b) { return Before(a, b); };
    std::sort(fresh.begin(), fresh.end(), before);
    const size_t kept = order.size();
    order.insert(order.end(), fresh.begin(), fresh.end());
    std::inplace_merge(order.begin(), order.begin() + std::ptrdiff_t(kept), order.end(), before);
    order_ = std::move(order);
    Refilter();
}

void SongFinder::SetQuery(const std::string& utf8) {
    if (utf8 == query_) return;
    query_ = utf8;
    words_.clear();
    const std::string folded = FoldForSearch(utf8);
    size_t start = 0;
    while (start < folded.size()) {
        const size_t space = folded.find_first_of(" \t\n\r\v\f", start);
        const size_t end = space == std::string::npos ? folded.size() : space;
        if (end > start) words_.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    Refilter();
}

void SongFinder::SetSort(SongSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    Resort();
}

void SongFinder::SetRanks(std::function<int64_t(const SongEntry&)> best,
                          std::function<int64_t(const SongEntry&)> recent) {
    best_ = std::move(best);
    recent_ = std::move(recent);
    const std::vector<SongEntry>& list = Songs();
    for (size_t i = 0; i < keys_.size(); ++i) Rank(*keys_[i], list[i]);
    if (sort_ == SongSort::Best || sort_ == SongSort::Recent) Resort();
}

int SongFinder::Find(const std::string& folder) const {
    const std::vector<SongEntry>& list = Songs();
    for (size_t at = 0; at < shown_.size(); ++at)
        if (list[size_t(shown_[at])].Folder == folder) return int(at);
    return -1;
}

bool SongFinder::Before(int a, int b) const {
    const Keys& x = *keys_[size_t(a)];
    const Keys& y = *keys_[size_t(b)];
    // The order's own key first; ties by artist then title, or for orders
    // that are not about who plays, by title then artist.
    int c = 0;
    bool titleFirst = true;
    switch (sort_) {
        case SongSort::Title: break;
        case SongSort::Artist: c = CompareText(x.artist, y.artist); break;
        // The same album's songs stay together, and albums of one name by
        // different bands stay apart; the files give no track order.
        case SongSort::Album:
            c = CompareText(x.album, y.album);
            titleFirst = false;
            break;
        case SongSort::Genre:
            c = CompareText(x.genre, y.genre);
            titleFirst = false;
            break;
        // Oldest first, as records stand on a shelf.
        case SongSort::Year:
            c = CompareUp(x.year, y.year);
            titleFirst = false;
            break;
        case SongSort::Length: c = CompareUp(x.lengthMs, y.lengthMs); break;
        case SongSort::Best: c = CompareDown(x.best, y.best); break;
        case SongSort::Recent: c = CompareDown(x.recent, y.recent); break;
    }
    if (c == 0) c = titleFirst ? CompareText(x.title, y.title) : CompareText(x.artist, y.artist);
    if (c == 0) c = titleFirst ? CompareText(x.artist, y.artist) : CompareText(x.title, y.title);
    // The folder last, so no two songs ever tie and the order never shuffles.
    if (c == 0) c = x.folder.compare(y.folder);
    return c != 0 ? c < 0 : a < b;
}

void SongFinder::Resort() {
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return Before(a, b); });
    Refilter();
}

bool SongFinder::Matches(const Keys& keys) const {
    for (const std::string& word : words_)
        if (keys.haystack.find(word) == std::string::npos) return false;
    return true;
}

void SongFinder::Refilter() {
    if (words_.empty()) {
        shown_ = order_;
        return;
    }
    shown_.clear();
    for (const int i : order_)
        if (Matches(*keys_[size_t(i)])) shown_.push_back(i);
}
