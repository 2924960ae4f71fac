/*
 * Plays one music track and many effects through SDL_mixer, with the device's state held in Impl.
 * Calls do nothing audible until open() succeeds; from then on the format the device granted
 * decides how files are decoded and resampled. Music takes one of two paths, a stream pulled by
 * the audio thread through feedMusic or a track SDL_mixer plays itself, and the music calls handle
 * both. Effects go from file name to cached chunk, then to a channel whose owner id is recorded so
 * that it can be stopped later. The stream is the state shared with the audio thread, and
 * streamMutex guards its use.
 */
#include "engine/sdl/SdlMixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/MusicStream.h"
#include "engine/base/StartTrace.h"
#include "engine/platform/Files.h"
#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/Mp3Decoder.h"

namespace engine {

namespace {

// Must not be zero: play() gets more channels by doubling this count.
constexpr int kFirstChannelCount = 16;
// Frames the device asks for at a time: 46 ms at 44.1 kHz. The audio thread wakes 21 times a
// second to mix the music, which costs more on an idle machine than the mixing itself (half of
// it at 1024 frames); an effect starts at most that much later than asked.
constexpr int kDeviceFrames = 2048;
// MP3 music is decoded this far ahead of the device, in one go each time the buffer runs out.
constexpr int kMusicAheadSeconds = 1;
// The lower limit also bounds memory: at 0.25 a resampled copy has four times the frames of its
// source. It keeps the division by pitch away from zero as well.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// A copy of a 16-bit chunk played `pitch` times faster: linear interpolation between frames.
Mix_Chunk* resampled(const MixerLibrary& mix, const Mix_Chunk& source, int channels, float pitch) {
    // Reads the chunk as interleaved 16-bit samples, so the caller must have checked that the
    // device format is AUDIO_S16SYS.
    const auto* samples = reinterpret_cast<const Sint16*>(source.abuf);
    std::size_t frames = source.alen / (sizeof(Sint16) * channels);
    // 1000 frames at pitch 2 become 500, at pitch 0.5 they become 2000.
    std::size_t outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    // Interpolation needs two neighbouring frames, and `frames - 2` below would wrap around with
    // fewer.
    if (frames < 2 || outFrames == 0) {
        return nullptr;
    }
    std::size_t bytes = outFrames * channels * sizeof(Sint16);
    // SDL's allocator, because Mix_FreeChunk later releases the samples with SDL's free.
    auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
    if (!out) {
        return nullptr;
    }
    for (std::size_t i = 0; i < outFrames; ++i) {
        double at = static_cast<double>(i) * pitch;
        // Output frame 3 at pitch 0.5 lies at 1.5, halfway between source frames 1 and 2. Near the
        // end both limits matter: with 4 source frames at pitch 0.25, output frame 15 lies at
        // 3.75, so `before` is held at 2 and the weight at 1, which repeats the last frame instead
        // of reading past it.
        std::size_t before = std::min(static_cast<std::size_t>(at), frames - 2);
        double weight = std::min(1.0, at - static_cast<double>(before));
        for (int c = 0; c < channels; ++c) {
            double a = samples[before * channels + c];
            double b = samples[(before + 1) * channels + c];
            out[i * channels + c] = static_cast<Sint16>(a + (b - a) * weight);
        }
    }
    Mix_Chunk* chunk = mix.QuickLoad_RAW(reinterpret_cast<Uint8*>(out), static_cast<Uint32>(bytes));
    // Without a chunk to own them, the samples are still this function's to free.
    if (!chunk) {
        SDL_free(out);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

// Goes by the last extension in any letter case: "a.b.MP3" counts, a name without a dot does not.
bool isMp3(const std::string& file) {
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    std::string extension = file.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "mp3";
}

}  // namespace

struct SdlMixerAudio::Impl {
    const MixerLibrary* mix = nullptr;
    bool open = false;
    // What the device granted, read back by open(), which may differ from what was asked for.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::map<std::string, Mix_Chunk*> chunks;  // nullptr: the file cannot be played
    // The music: an MP3 file decoded ahead and handed to the mixer as its music (`stream`), or
    // any other file played by SDL_mixer itself (`music`); `musicFile` names the one loaded.
    Mix_Music* music = nullptr;
    std::unique_ptr<MusicStream> stream;
    // The device's callbacks read the stream while the calls below change it.
    std::mutex streamMutex;
    std::string musicFile;
    // Indexed by mixer channel and kept as long as the mixer's channel list. Holds the id last
    // started on that channel, 0 for none; an effect that ends by itself leaves its id here until
    // the channel is used again.
    std::vector<EffectId> channelOwner;
    EffectId nextId = 1;
    // Whether pauseAll() found music playing, and so whether resumeAll() may start it again.
    bool musicHeldAway = false;

    // Closes while the members still exist, since the audio thread may use the stream and its
    // mutex until the device is shut.
    ~Impl() { close(); }

    void close() {
        if (!open) {
            return;
        }
        // Everything is silenced before its data is freed, and the data is freed before the mixer
        // that plays it is closed.
        mix->HaltChannel(-1);
        mix->HaltMusic();
        for (auto& [name, chunk] : chunks) {
            if (chunk) {
                mix->FreeChunk(chunk);
            }
        }
        chunks.clear();
        releaseMusic();
        mix->CloseAudio();
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open = false;
    }

    // Runs on SDL's audio thread, before the effects are mixed over what it writes.
    static void SDLCALL feedMusic(void* self, Uint8* out, int bytes) {
        auto* impl = static_cast<Impl*>(self);
        std::size_t written = 0;
        {
            std::lock_guard<std::mutex> lock(impl->streamMutex);
            if (impl->stream) {
                written = impl->stream->fill(out, static_cast<std::size_t>(bytes));
            }
        }
        // What the stream could not fill becomes silence, which is zero in the signed 16-bit
        // format streams are limited to.
        std::memset(out + written, 0, static_cast<std::size_t>(bytes) - written);
    }

    bool hasMusic() const { return music || stream; }

    // Loads `file` as the music, replacing what was loaded; false when it cannot be played.
    bool loadMusic(const std::string& file, const std::string& path) {
        releaseMusic();
        // Set after releaseMusic(), which clears it. After a failed load the name stays, but
        // hasMusic() is false, so the next playMusic() tries again.
        musicFile = file;
        if (path.empty()) {
            return false;
        }
        // The stream path is kept to mono or stereo 16-bit output; when that does not hold, or the
        // decoder cannot open the file, SDL_mixer gets its try below.
        if (isMp3(file) && channels >= 1 && channels <= 2 && format == AUDIO_S16SYS) {
            if (auto decoder = Mp3Decoder::open(path, frequency, channels)) {
                // In bytes: 1 second at 44100 Hz, 2 channels and 2 bytes a sample is 176400.
                const auto ahead = static_cast<std::size_t>(kMusicAheadSeconds * frequency *
                                                            channels * sizeof(Sint16));
                {
                    std::lock_guard<std::mutex> lock(streamMutex);
                    stream = std::make_unique<MusicStream>(std::move(decoder), ahead);
                }
                mix->HookMusic(&Impl::feedMusic, this);
                return true;
            }
        }
        music = mix->LoadMUS(path.c_str());
        return music != nullptr;
    }

    // Never called with the stream's lock held: SDL_mixer takes the device's lock, under which
    // the device's callback waits for the stream's.
    void releaseMusic() {
        mix->HaltMusic();
        if (stream) {
            // The hook goes first, so that the device no longer calls for music when the stream is
            // destroyed.
            mix->HookMusic(nullptr, nullptr);
            std::lock_guard<std::mutex> lock(streamMutex);
            stream.reset();
        }
        if (music) {
            mix->FreeMusic(music);
            music = nullptr;
        }
        musicFile.clear();
    }

    void startMusic(bool loop) {
        if (stream) {
            std::lock_guard<std::mutex> lock(streamMutex);
            stream->play(loop);
        } else {
            // The count here is of plays, so 1 means once; for PlayChannel in play() it is of
            // repeats, so once is 0 there.
            mix->PlayMusic(music, loop ? -1 : 1);
        }
    }

    // Stops the sound but keeps the track loaded, so playMusic() with the same name starts it
    // without reading the file again.
    void haltMusic() {
        mix->HaltMusic();
        std::lock_guard<std::mutex> lock(streamMutex);
        if (stream) {
            stream->stop();
        }
    }

    void pauseMusic(bool paused) {
        if (paused) {
            mix->PauseMusic();
        } else {
            mix->ResumeMusic();
        }
        std::lock_guard<std::mutex> lock(streamMutex);
        if (stream) {
            stream->setPaused(paused);
        }
    }

    bool musicPlaying() {
        // The pointer is tested without the lock because the audio thread only reads it; the
        // stream's own state needs the lock.
        if (stream) {
            std::lock_guard<std::mutex> lock(streamMutex);
            return stream->playing() && !stream->paused();
        }
        return mix->PlayingMusic() && !mix->PausedMusic();
    }

    Mix_Chunk* chunk(const std::string& file) {
        auto found = chunks.find(file);
        if (found != chunks.end()) {
            return found->second;
        }
        std::string path = Files::shared().fullPath(file);
        Mix_Chunk* loaded = path.empty() ? nullptr : mix->LoadWAV(path.c_str());
        if (!loaded) {
            std::fprintf(stderr, "warning: sound \"%s\" cannot be played: %s\n", file.c_str(),
                         path.empty() ? "file not found" : SDL_GetError());
        }
        // Failures are stored too, so a bad file is looked up and warned about once, not at each
        // play.
        chunks[file] = loaded;
        return loaded;
    }

    Mix_Chunk* chunkAtPitch(const std::string& file, float pitch) {
        Mix_Chunk* plain = chunk(file);
        pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        // A pitch within 0.01 of normal plays the original, as does any device format resampled()
        // cannot read.
        if (!plain || std::fabs(pitch - 1.0f) < 0.01f || format != AUDIO_S16SYS) {
            return plain;
        }
        char key[32];
        std::snprintf(key, sizeof key, "@%.2f", pitch);
        std::string name = file + key;
        auto found = chunks.find(name);
        if (found != chunks.end()) {
            return found->second ? found->second : plain;
        }
        Mix_Chunk* shifted = resampled(*mix, *plain, channels, pitch);
        // A failed copy is remembered as nullptr, and the effect then plays at its normal pitch.
        chunks[name] = shifted;
        return shifted ? shifted : plain;
    }

    int play(Mix_Chunk* chunk, bool loop) {
        int channel = mix->PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel is busy: make more rather than drop the sound.
            mix->AllocateChannels(static_cast<int>(channelOwner.size()) * 2);
            // Grown together with the mixer's channels, 16 to 32 and so on, because playEffect()
            // indexes it by the channel returned.
            channelOwner.resize(channelOwner.size() * 2, 0);
            channel = mix->PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        return channel;
    }
};

SdlMixerAudio::SdlMixerAudio() : impl_(std::make_unique<Impl>()) {}

SdlMixerAudio::~SdlMixerAudio() = default;

bool SdlMixerAudio::open() {
    if (impl_->open) {
        return true;
    }
    impl_->mix = MixerLibrary::shared();
    if (!impl_->mix) {
        std::fprintf(stderr, "warning: no audio: SDL_mixer cannot be opened: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "warning: no audio: %s\n", SDL_GetError());
        return false;
    }
    impl_->mix->Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Each failure undoes its own steps here, since close() does nothing until `open` is set.
    if (impl_->mix->OpenAudio(44100, AUDIO_S16SYS, 2, kDeviceFrames) != 0) {
        std::fprintf(stderr, "warning: no audio device: %s\n", SDL_GetError());
        impl_->mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    impl_->mix->QuerySpec(&impl_->frequency, &impl_->format, &impl_->channels);
    impl_->mix->AllocateChannels(kFirstChannelCount);
    impl_->channelOwner.assign(kFirstChannelCount, 0);
    impl_->open = true;
    return true;
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
    if (!impl_->open) {
        return;
    }
    if (!impl_->hasMusic() || impl_->musicFile != file) {
        const std::string path = Files::shared().fullPath(file);
        if (!impl_->loadMusic(file, path)) {
            std::fprintf(stderr, "warning: music \"%s\" cannot be played: %s\n", file.c_str(),
                         path.empty() ? "file not found" : SDL_GetError());
            return;
        }
    }
    impl_->startMusic(loop);
    StartTrace::mark("music " + file);
}

void SdlMixerAudio::stopMusic(bool releaseData) {
    if (!impl_->open) {
        return;
    }
    if (releaseData) {
        impl_->releaseMusic();
    } else {
        impl_->haltMusic();
    }
}

void SdlMixerAudio::pauseMusic() {
    if (impl_->open) {
        impl_->pauseMusic(true);
    }
}

void SdlMixerAudio::resumeMusic() {
    if (impl_->open) {
        impl_->pauseMusic(false);
    }
}

bool SdlMixerAudio::isMusicPlaying() const {
    return impl_->open && impl_->musicPlaying();
}

AudioEngine::EffectId SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch,
                                                float pan, float gain) {
    // An id is spent even when nothing will play; stopEffect() then simply finds no channel for
    // it.
    EffectId id = impl_->nextId++;
    if (!impl_->open) {
        return id;
    }
    Mix_Chunk* chunk = impl_->chunkAtPitch(file, pitch);
    if (!chunk) {
        return id;
    }
    int channel = impl_->play(chunk, loop);
    if (channel < 0) {
        return id;
    }
    impl_->channelOwner[channel] = id;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The centre leaves both sides at 255, and panning only lowers the far side: 0.5 gives left
    // 127 and right 255.
    auto left = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f - pan));
    auto right = static_cast<Uint8>(255.0f * std::min(1.0f, 1.0f + pan));
    impl_->mix->SetPanning(channel, left, right);
    // Set for each effect because a channel keeps its volume from the one before. A gain of 0.5
    // gives 64 of 128.
    impl_->mix->Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return id;
}

void SdlMixerAudio::stopEffect(EffectId id) {
    // 0 marks channels without an owner, so it must not be searched for.
    if (!impl_->open || id == 0) {
        return;
    }
    for (std::size_t channel = 0; channel < impl_->channelOwner.size(); ++channel) {
        if (impl_->channelOwner[channel] == id) {
            impl_->mix->HaltChannel(static_cast<int>(channel));
            impl_->channelOwner[channel] = 0;
        }
    }
}

void SdlMixerAudio::stopAllEffects() {
    if (!impl_->open) {
        return;
    }
    impl_->mix->HaltChannel(-1);
    std::fill(impl_->channelOwner.begin(), impl_->channelOwner.end(), 0);
}

void SdlMixerAudio::pauseAll() {
    if (!impl_->open) {
        return;
    }
    // Read before the pause, which would make it false. Music the game had already paused then
    // stays paused after resumeAll().
    impl_->musicHeldAway = isMusicPlaying();
    impl_->pauseMusic(true);
    impl_->mix->Pause(-1);
}

void SdlMixerAudio::resumeAll() {
    if (!impl_->open) {
        return;
    }
    impl_->mix->Resume(-1);
    if (impl_->musicHeldAway) {
        impl_->pauseMusic(false);
    }
    impl_->musicHeldAway = false;
}

}  // namespace engine
