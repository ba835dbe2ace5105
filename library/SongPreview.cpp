#include "library/SongPreview.h"

#include <algorithm>

#include "media/Files.h"

SongPreview::~SongPreview() {
    for (const ChannelPtr& channel : channels_) channel->Stop();
}

void SongPreview::Select(const SongEntry* song) {
    if (!song || !song->Playable || song->BandFiles.empty()) {
        waiting_ = false;
        problem_.clear();
        if (Playing()) FadeTo(0, kFadeOutMs, After::Stop);
        return;
    }
    if (waiting_ && next_.Folder == song->Folder) return;
    if (!waiting_ && Playing() && playingFolder_ == song->Folder && after_ != After::Stop) return;
    waiting_ = true;
    next_ = *song;
    waitingSince_ = -1;
    problem_.clear();
    if (Playing()) {
        if (playingFolder_ == song->Folder && after_ == After::Stop) {
            // Back to the song fading out: it comes back rather than restarting.
            waiting_ = false;
            FadeTo(1, kFadeInMs, After::Nothing);
            return;
        }
        FadeTo(0, kFadeOutMs, After::Stop);
    }
}

void SongPreview::Stop(bool fade) {
    waiting_ = false;
    if (!Playing()) return;
    if (fade) {
        FadeTo(0, kFadeOutMs, After::Stop);
        return;
    }
    Halt();
    Tell(false);
}

void SongPreview::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    for (const ChannelPtr& channel : channels_) channel->SetVolume(volume_ * level_);
}

void SongPreview::FadeTo(float level, int lengthMs, After after) {
    fadeFrom_ = level_;
    fadeTo_ = level;
    fadeStart_ = -1;
    fadeLength_ = lengthMs;
    after_ = after;
}

void SongPreview::Halt() {
    for (const ChannelPtr& channel : channels_) channel->Stop();
    channels_.clear();
    band_.reset();
    level_ = 0;
    after_ = After::Nothing;
}

void SongPreview::Tell(bool sounding) {
    if (sounding == sounding_) return;
    sounding_ = sounding;
    if (OnSounding) OnSounding(sounding);
}

int64_t SongPreview::PositionMs() const {
    if (channels_.empty() || !band_ || band_->Rate() <= 0) return 0;
    return channels_.front()->Position() * 1000 / band_->Rate();
}

void SongPreview::Update(int64_t nowMs) {
    if (Playing()) {
        if (fadeStart_ < 0) fadeStart_ = nowMs;
        const int64_t gone = nowMs - fadeStart_;
        const bool done = gone >= fadeLength_;
        level_ = done ? fadeTo_ : fadeFrom_ + (fadeTo_ - fadeFrom_) * float(gone) / float(fadeLength_);
        for (const ChannelPtr& channel : channels_) channel->SetVolume(volume_ * level_);
        if (done && after_ == After::Stop) {
            Halt();
            // Between two songs the menu music stays paused.
            if (!waiting_) Tell(false);
        } else if (done && after_ == After::Seam) {
            // The tracks go back together, on one output sample, and fade in.
            SeekChannels(channels_, startMs_);
            FadeTo(1, kSeamMs, After::Nothing);
            fadeStart_ = nowMs;
        } else if (after_ == After::Nothing) {
            // The tracks loop as files too, so a frame that comes late past
            // the song's end finds them wrapped to its start, not finished.
            const int64_t at = PositionMs();
            if (at >= loopEndMs_ - kSeamMs || at + kSeamMs < startMs_) {
                FadeTo(0, kSeamMs, After::Seam);
                fadeStart_ = nowMs;
            }
        }
    }
    if (waiting_) {
        if (waitingSince_ < 0) waitingSince_ = nowMs;
        if (nowMs - waitingSince_ >= kDelayMs) Start(nowMs);
    }
}

void SongPreview::Start(int64_t nowMs) {
    waiting_ = false;
    if (Playing()) Halt();  // a fade the frames did not finish in time
    // Every track or none, as a level plays them: half a song misleads.
    std::vector<SoundPtr> sounds;
    std::vector<std::string> files = next_.BandFiles;
    if (!next_.LeadFile.empty()) files.push_back(next_.LeadFile);
    for (const std::string& file : files) {
        const std::string path = PathInFolder(next_.Folder, file);
        sounds.push_back(LoadSound(path, SOUND_LOOP));
        if (!sounds.back()) {
            problem_ = path + " cannot be played: it is not a sound file the game can read";
            Tell(false);
            return;
        }
    }
    band_ = sounds.front();
    const int64_t bandMs = band_->Rate() > 0 ? band_->Frames() * 1000 / band_->Rate() : 0;
    const int64_t lengthMs = next_.SongLengthMs > 0 ? next_.SongLengthMs : bandMs;
    startMs_ = next_.PreviewStartMs >= 0 ? next_.PreviewStartMs : lengthMs / 3;
    // A preview point past the music (a song.ini written for another cut of
    // the song) falls back to a third of what is there.
    if (startMs_ >= bandMs) startMs_ = bandMs / 3;
    loopEndMs_ = std::min<int64_t>(startMs_ + kStretchMs, bandMs);
    // Too little left to loop with its seam: the song's opening instead.
    if (loopEndMs_ - startMs_ < 4 * kSeamMs) {
        startMs_ = 0;
        loopEndMs_ = std::min<int64_t>(kStretchMs, bandMs);
    }

    for (const SoundPtr& sound : sounds) {
        channels_.push_back(CueSound(sound));
        channels_.back()->SetVolume(0);
    }
    SeekChannels(channels_, startMs_);
    StartCued(channels_);
    playingFolder_ = next_.Folder;
    level_ = 0;
    FadeTo(1, kFadeInMs, After::Nothing);
    fadeStart_ = nowMs;
    Tell(true);
}
