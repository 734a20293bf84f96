/*
 * Plays voices by mapping each one to a mixer channel and handing that channel a clip already
 * converted to the device's sample format. Start gets the chunk from ChunkFor, picks a channel and
 * records the pair in two maps that mirror each other; Stop, Pause, Resume and SetVolume look the
 * channel up there and do nothing for an unknown voice. Converted chunks are cached by clip
 * address next to a weak pointer, so the cache doesn't keep clips alive, and chunks of dead clips
 * are freed when a new one must be converted.
 */
#include "engine/sdl/SdlAudioBackend.h"

#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/LateAudioBackend.h"
#include "engine/core/Log.h"

namespace Engine {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(int frequency, int chunkSize) {
    // SDL would take SIGINT and SIGTERM and turn them into a quit event only a window reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return OpenDevice(frequency, chunkSize);
}

std::unique_ptr<AudioBackend> SdlAudioBackend::OpenLater(std::function<void(bool)> opened) {
    // Hints are set here, on the calling thread, while nothing else reads them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return std::make_unique<LateAudioBackend>([] { return OpenDevice(44100, 1024); }, std::move(opened));
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::OpenDevice(int frequency, int chunkSize) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("[Audio] SDL audio cannot start: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(frequency, AUDIO_S16SYS, 2, chunkSize) != 0) {
        Log::Error(std::string("[Audio] no audio device: ") + Mix_GetError());
        // Balances the successful SDL_InitSubSystem above, as no object exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    // Reads back what the device really runs at, which may differ from the request. ChunkFor
    // converts to these values.
    Mix_QuerySpec(&b->_frequency, &b->_format, &b->_channels);
    Mix_AllocateChannels(16);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Order matters: silence the channels, free the chunks they read, and only then close the
    // mixer and its subsystem.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : _chunks) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::DropDeadClips() {
    for (auto it = _chunks.begin(); it != _chunks.end();) {
        if (it->second.clip.expired()) {
            // A chunk may still sound on a channel: halt those before freeing it.
            for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
                if (Mix_GetChunk(ch) == it->second.chunk) Mix_HaltChannel(ch);
            Mix_FreeChunk(it->second.chunk);
            it = _chunks.erase(it);
        } else {
            ++it;
        }
    }
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
    auto it = _chunks.find(clip.get());
    // A new clip can be allocated at the address of a dead one, so a matching key isn't enough:
    // the weak pointer must still lead to this very clip.
    if (it != _chunks.end() && it->second.clip.lock() == clip) return it->second.chunk;
    DropDeadClips();
    const auto& s = clip->samples();
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels()), clip->frequency(), _format,
                          Uint8(_channels), _frequency) < 0) {
        Log::Error("[Audio] clip '" + clip->name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    const size_t bytes = s.size() * sizeof(int16_t);
    cvt.len = int(bytes);
    // The conversion runs in place, so the buffer needs room for its largest stage. Mono 22050 Hz
    // turned into stereo 44100 Hz at the same sample width takes four times the bytes.
    Uint8* buf = static_cast<Uint8*>(SDL_malloc(bytes * size_t(cvt.len_mult) + 16));
    if (!buf) return nullptr;
    if (bytes) std::memcpy(buf, s.data(), bytes);
    cvt.buf = buf;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buf);
        Log::Error("[Audio] clip '" + clip->name() + "' cannot be converted: " + SDL_GetError());
        return nullptr;
    }
    int len = cvt.needed ? cvt.len_cvt : cvt.len;
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buf, Uint32(len));
    if (!chunk) {
        SDL_free(buf);
        return nullptr;
    }
    chunk->allocated = 1;  // the mixer frees the buffer with the chunk
    _chunks[clip.get()] = {clip, chunk};
    return chunk;
}

bool SdlAudioBackend::Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop, float) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
        // All channels are busy: double their number, for example from 16 to 32, and try once
        // more.
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) {
        Log::Error(std::string("[Audio] no free channel: ") + Mix_GetError());
        return false;
    }
    // The mixer reuses a channel once its sound has ended. Forgetting the earlier voice keeps a
    // late Stop or SetVolume for it from hitting the new sound.
    if (auto old = _channelVoice.find(ch); old != _channelVoice.end()) _voiceChannel.erase(old->second);
    _channelVoice[ch] = voice;
    _voiceChannel[voice] = ch;
    SetVolume(voice, volume);
    return true;
}

int SdlAudioBackend::ChannelOf(uint64_t voice) const {
    auto it = _voiceChannel.find(voice);
    return it == _voiceChannel.end() ? -1 : it->second;
}

void SdlAudioBackend::Stop(uint64_t voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _voiceChannel.erase(voice);
    _channelVoice.erase(ch);
}
void SdlAudioBackend::Pause(uint64_t voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}
void SdlAudioBackend::Resume(uint64_t voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}
void SdlAudioBackend::SetVolume(uint64_t voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        // NaN and infinities become silence, the rest is clamped to 0..1. With the mixer's maximum
        // of 128, a volume of 0.5 gives 64.
        float v = std::isfinite(volume) ? std::fmin(std::fmax(volume, 0.0f), 1.0f) : 0.0f;
        Mix_Volume(ch, int(std::lrint(v * MIX_MAX_VOLUME)));
    }
}

}  // namespace Engine
