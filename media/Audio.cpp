/*
 * Forwards the public audio calls to the one Mixer instance and picks a decoder for a sound by the
 * first four bytes of its stream. LoadSound and SoundReadable sniff alike: "RIFF" goes to the WAV
 * decoder with the whole stream read into memory, and "OggS" goes to Opus when IsOpus says so,
 * else to Vorbis; any other start gives null or false. PlaySound and CueSound both go through
 * Mixer::Start, and a cued channel stays paused until StartCued unpauses a group together.
 */
#include "media/Audio.h"

#include "media/detail/Mixer.h"
#include "media/detail/SoundData.h"

using media_detail::Mixer;

void OpenAudio() { Mixer::Get().Open(); }
void CloseAudio() { Mixer::Get().Close(); }
bool AudioDeviceOpen() { return Mixer::Get().DeviceOpen(); }
void AudioUpdate() { Mixer::Get().Update(); }
void RetryAudioDevice() { Mixer::Get().RetryDevice(); }
// Builds the event the system would send, carrying the mixer's current device id, so the removal
// is handled through the normal event path.
void InjectAudioDeviceRemoved() {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.which = Mixer::Get().DeviceId();
    e.adevice.iscapture = 0;
    SDL_PushEvent(&e);
}
int MixerChannelCount() { return Mixer::Get().ChannelCount(); }
void UseManualMixer() { Mixer::Get().UseManual(); }
void UseSilentMixer() { Mixer::Get().UseSilent(); }
void MixerRender(int16_t* out, int frames) { Mixer::Get().Render(out, frames); }

SoundPtr LoadSound(const std::string& path, int flags) {
    StreamPtr stream = OpenRead(path);
    if (!stream) return nullptr;
    return LoadSound(std::move(stream), flags);
}

SoundPtr LoadSound(StreamPtr stream, int flags) {
    // A stream handed in may already have been read, so it is rewound first; a stream that cannot
    // seek gives null.
    if (!stream || !stream->Seek(0)) return nullptr;
    char magic[4] = {};
    if (stream->Read(magic, 4) != 4) return nullptr;
    // Rewound again after the sniff so each decoder reads the file from its header.
    stream->Seek(0);
    if (std::string(magic, 4) == "RIFF") return media_detail::DecodeWav(stream->ReadAll(), flags);
    // Both Ogg kinds share the "OggS" magic, so Opus is asked about before the Vorbis path takes
    // the rest.
    if (std::string(magic, 4) == "OggS" && media_detail::IsOpus(*stream))
        return media_detail::OpenOpus(std::move(stream), flags, true);
    if (std::string(magic, 4) == "OggS") return media_detail::LoadOgg(std::move(stream), flags);
    return nullptr;
}

bool SoundReadable(const std::string& path) {
    StreamPtr stream = OpenRead(path);
    if (!stream || !stream->Seek(0)) return false;
    char magic[4] = {};
    if (stream->Read(magic, 4) != 4) return false;
    stream->Seek(0);
    // Unlike the Ogg checks, a WAV is decoded in full to answer.
    if (std::string(magic, 4) == "RIFF") return media_detail::DecodeWav(stream->ReadAll(), 0) != nullptr;
    if (std::string(magic, 4) == "OggS" && media_detail::IsOpus(*stream))
        return media_detail::OpenOpus(std::move(stream), 0, false) != nullptr;
    if (std::string(magic, 4) == "OggS") return media_detail::OpenOgg(std::move(stream), 0, false) != nullptr;
    return false;
}

ChannelPtr PlaySound(const SoundPtr& sound, const ChannelPtr& channel) {
    // PlaySound and CueSound differ only in the paused flag passed to Start.
    return Mixer::Get().Start(sound, channel, false);
}

ChannelPtr CueSound(const SoundPtr& sound, const ChannelPtr& channel) {
    return Mixer::Get().Start(sound, channel, true);
}

void StartCued(std::initializer_list<ChannelPtr> channels) {
    Mixer::Get().Unpause(channels.begin(), channels.end());
}

void StartCued(const std::vector<ChannelPtr>& channels) {
    // The vector overload hands the same pointer range to Unpause as the list overload.
    Mixer::Get().Unpause(channels.data(), channels.data() + channels.size());
}

bool SeekChannels(const std::vector<ChannelPtr>& channels, int64_t ms) {
    return Mixer::Get().Seek(channels.data(), channels.data() + channels.size(), ms);
}

bool SetChannelsTempo(const std::vector<ChannelPtr>& channels, float tempo) {
    return Mixer::Get().SetTempo(channels.data(), channels.data() + channels.size(), tempo);
}

int AudioLeadMs() { return Mixer::Get().LeadMs(); }

bool AudioKeepsTime() { return Mixer::Get().KeepsTime(); }
