#pragma once
// Makes the game's sounds from a text source of tones and envelopes (content/audio/sounds.json),
// so no recording is needed: each sound is a sum of voices, each voice a waveform (sine,
// triangle, square, saw or seeded noise) with an exponential pitch glide, vibrato, partials above
// the fundamental ("harmonics", or "partials" at any ratio, the higher ones dying sooner with
// "damping"), optional one-pole low- and high-pass filters (a band of noise makes a drum or a
// shaker) and an attack-decay-sustain-release envelope whose decay is a straight line or, with
// "curve": "exp", falls away like a struck string or bar. A "notes" string ("C5/1 -/0.5
// G4/2", beats at "bpm") expands one voice into a melody. Looping sounds are rendered past their
// end and cross-faded into their start, so the loop point does not click.
// The output is 16-bit mono PCM; the same source always gives the same samples.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tavo::Audio::Synth {

struct Sound {
    std::string name;
    bool loop = false;
    int sampleRate = 22050;
    std::vector<int16_t> samples;
};

// Every sound of a source document; throws std::runtime_error naming the sound and the field.
std::vector<Sound> RenderAll(const nlohmann::json& source);
Sound Render(const nlohmann::json& sound, int sampleRate);
// A RIFF/WAVE file of the samples.
std::vector<uint8_t> EncodeWav(const Sound& sound);
// The frequency of a note name ("A4" = 440, "C#5", "Bb3").
float NoteFrequency(const std::string& note);

}  // namespace Tavo::Audio::Synth
