/*
 * Stands in for a device that is still opening, then forwards calls to it. A valid future means
 * the open result has not been taken yet; taking it makes the future invalid, so Attach runs once,
 * from Update or WaitForOpen. Until then looping voices are kept by id and edited by the other
 * calls.
 */
#include "engine/audio/LateAudioBackend.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

LateAudioBackend::LateAudioBackend(Opener open, std::function<void(bool)> opened)
    : _opened(std::move(opened)) {
    _opening = std::async(std::launch::async, [open = std::move(open)]() -> std::unique_ptr<AudioBackend> {
        try {
            return open();
        } catch (const std::exception& e) {
            // Caught here so that a throwing opener ends like one that found no device: Attach
            // gets null.
            Log::Error(std::string("[Audio] opening the device failed: ") + e.what());
            return nullptr;
        }
    });
}

LateAudioBackend::~LateAudioBackend() {
    // The worker may still be inside the device's start-up: wait for it, then close what it opened.
    if (_opening.valid()) _opening.get();
}

void LateAudioBackend::Update() {
    // The zero wait only polls, so a frame is not held up. The valid test comes first because
    // waiting on an invalid future is undefined.
    if (!_opening.valid() || _opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Attach(_opening.get());
}

void LateAudioBackend::WaitForOpen() {
    if (_opening.valid()) Attach(_opening.get());
}

void LateAudioBackend::Attach(std::unique_ptr<AudioBackend> device) {
    auto loops = std::move(_loops);
    _loops.clear();
    const bool ok = bool(device);
    _device = std::move(device);
    if (_opened) _opened(ok);
    if (!_device) return;
    // In the order they were asked for, so ids and the device's channels agree with the first run.
    std::vector<uint64_t> ids;
    for (auto& [id, v] : loops) ids.push_back(id);
    // The map has no order, while voice ids grow with each request.
    std::sort(ids.begin(), ids.end());
    for (uint64_t id : ids) {
        const Voice& v = loops[id];
        if (!_device->Start(id, v.clip, v.volume, true, 0)) continue;
        if (v.paused) _device->Pause(id);
    }
}

bool LateAudioBackend::Start(uint64_t voice, const AudioClipPtr& clip, float volume, bool loop,
                             float offset) {
    if (_device) return _device->Start(voice, clip, volume, loop, offset);
    // After a failed open the future is invalid, so no more loops are stored.
    if (loop && clip && _opening.valid()) _loops[voice] = {clip, volume, false};
    // True even for a dropped one-shot: on false the source would discard the voice instead of
    // timing it to its end.
    return true;
}

void LateAudioBackend::Stop(uint64_t voice) {
    if (_device) return _device->Stop(voice);
    _loops.erase(voice);
}

void LateAudioBackend::Pause(uint64_t voice) {
    if (_device) return _device->Pause(voice);
    if (auto it = _loops.find(voice); it != _loops.end()) it->second.paused = true;
}

void LateAudioBackend::Resume(uint64_t voice) {
    if (_device) return _device->Resume(voice);
    if (auto it = _loops.find(voice); it != _loops.end()) it->second.paused = false;
}

void LateAudioBackend::SetVolume(uint64_t voice, float volume) {
    if (_device) return _device->SetVolume(voice, volume);
    if (auto it = _loops.find(voice); it != _loops.end()) it->second.volume = volume;
}

}  // namespace Engine
