#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/SongLibrary.h"
#include "media/Audio.h"

// Plays the selected song while the player browses their own songs, so they
// hear what they are about to pick. Waits until the selection has rested
// (scrolling past a song loads nothing), then starts the song's band and lead
// together from its preview point, fades them in, and loops a stretch of
// them with a short fade at the seam; a new selection fades the old one out.
//
// Lives in the library, below the screens: the song list's screen calls it
// and lets the menu music pause through OnSounding. It reads time only from
// the `nowMs` Update is given, opens no file but the song's tracks, and
// never touches the menu music or any channel but its own.
class SongPreview {
public:
    static constexpr int kDelayMs = 400;      // rest before a selection sounds
    static constexpr int kFadeOutMs = 250;    // the old preview going
    static constexpr int kFadeInMs = 500;     // the new one coming
    static constexpr int kStretchMs = 30000;  // what loops
    static constexpr int kSeamMs = 150;       // fade out and in again at the loop

    SongPreview() = default;
    SongPreview(const SongPreview&) = delete;
    SongPreview& operator=(const SongPreview&) = delete;
    // Silences its channels at once; OnSounding is not told.
    ~SongPreview();

    // Called when the selection changes (null or an unplayable song: nothing).
    // The preview that plays fades out; kDelayMs after the first Update that
    // follows the last Select of a song, its band and lead start together.
    // Selecting the song already playing or waiting changes nothing.
    void Select(const SongEntry* song);
    // Stops with a fade when `fade` (Update must go on until Playing() is
    // false), else at once (a song starting, the screen leaving).
    void Stop(bool fade);
    // Each frame, with the game clock's now: drives the delay, fades and loop.
    void Update(int64_t nowMs);
    void SetVolume(float v);
    bool Playing() const { return !channels_.empty(); }  // audible or fading
    std::string PlayingFolder() const { return Playing() ? playingFolder_ : ""; }
    // Told true when the preview starts sounding and false when it has gone
    // silent (not between two songs): the menu music pauses meanwhile.
    std::function<void(bool)> OnSounding;
    // Why the selected song's tracks could not be opened (then nothing
    // plays), naming the file; empty otherwise.
    std::string Problem() const { return problem_; }

private:
    enum class After { Nothing, Stop, Seam };
    void Start(int64_t nowMs);
    void FadeTo(float level, int lengthMs, After after);
    void Halt();
    void Tell(bool sounding);
    int64_t PositionMs() const;

    // The song waiting for its delay.
    bool waiting_ = false;
    SongEntry next_;
    int64_t waitingSince_ = -1;  // -1: from the next Update

    std::vector<ChannelPtr> channels_;  // the band's, then the lead's
    SoundPtr band_;                     // the first band track: the timing
    std::string playingFolder_;
    int64_t startMs_ = 0, loopEndMs_ = 0;

    float level_ = 0, fadeFrom_ = 0, fadeTo_ = 0;
    int64_t fadeStart_ = -1;  // -1: from the next Update
    int fadeLength_ = 0;
    After after_ = After::Nothing;

    float volume_ = 1;
    bool sounding_ = false;
    std::string problem_;
};
