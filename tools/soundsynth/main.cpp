// Synthesises the game's sounds from their source (content/audio/sounds.json) into WAV files.
//   soundsynth <sounds.json> <out folder>

#include <cstdio>
#include <exception>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "services/audio/synth/SoundSynth.h"

// Parses the source, renders the sounds in one call, then encodes and writes each as its own WAV,
// returning 1 on the first exception and 2 on a wrong argument count.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundsynth <sounds.json> <out folder>\n");
        return 2;
    }
    try {
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(argv[1]));
        std::filesystem::path out = argv[2];
        for (const auto& sound : Tavo::Audio::Synth::RenderAll(source)) {
            Engine::Files::WriteAllBytes(out / (sound.name + ".wav"), Tavo::Audio::Synth::EncodeWav(sound));
            // Length is samples divided by rate; the cast keeps the fraction, so 22050 samples at
            // 44100 print as 0.50.
            std::printf("%s: %.2f s\n", sound.name.c_str(), double(sound.samples.size()) / sound.sampleRate);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
