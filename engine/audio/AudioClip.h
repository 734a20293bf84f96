#pragma once
// A sound: 16-bit PCM samples, interleaved by channel, at a sample rate. Read from WAV (PCM 8, 16,
// 24 or 32 bits, or 32-bit float) or made from samples. The clip's identity is its shared handle.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

    // Throws AudioClipError naming the clip and what is wrong.
    static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name);
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path);
    // A sine tone, for tests and generated sounds.
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequencyHz, float seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    size_t sampleFrames() const { return _samples.size() / size_t(_channels); }
    float length() const { return float(sampleFrames()) / float(_frequency); }
    const std::vector<int16_t>& samples() const { return _samples; }

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _channels;
    int _frequency;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
