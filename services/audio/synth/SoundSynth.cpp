/*
 * Turns a JSON description into samples in stages. Render reads the entries of "voices" through
 * ReadVoice, or through ExpandNotes for a melody, into one flat list. AddVoice then sums each
 * voice into a shared buffer of doubles, and last the loop's seam is blended and the sum scaled,
 * clipped and rounded to 16 bits. Oscillator, filter and noise state is local to one AddVoice
 * call, so voices do not influence each other.
 */
#include "services/audio/synth/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Tavo::Audio::Synth {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Voice {
    std::string wave = "sine";
    double freq = 440, to = 0, at = 0, length = 0.1, amp = 0.5;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.02;
    double vibratoRate = 0, vibratoDepth = 0;  // depth in semitones
    double lowpass = 0, highpass = 0;
    bool expDecay = false;  // the decay falls exponentially toward the sustain level
    // Extra partials beside the fundamental: frequency ratio and amplitude; `damping` makes the
    // higher ones die away sooner (per second and per unit of ratio above 1).
    std::vector<std::pair<double, double>> partials;
    double damping = 0;
    uint32_t seed = 1;
};

// A missing key gives the fallback, but a present key of the wrong type throws. NaN must stop here
// because it would pass later sign checks such as length <= 0.
double Num(const nlohmann::json& j, const char* key, double fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + ": '" + key + "' is not a number");
    double v = j[key].get<double>();
    if (!std::isfinite(v)) throw std::runtime_error(where + ": '" + key + "' is not finite");
    return v;
}

Voice ReadVoice(const nlohmann::json& j, const std::string& where, uint32_t index) {
    Voice v;
    v.wave = j.value("wave", std::string("sine"));
    // A note name wins over a plain frequency, and toNote over to; a target of 0 means no glide.
    v.freq = j.contains("note") ? NoteFrequency(j["note"].get<std::string>()) : Num(j, "freq", v.freq, where);
    v.to = j.contains("toNote") ? NoteFrequency(j["toNote"].get<std::string>()) : Num(j, "to", 0, where);
    v.at = Num(j, "at", 0, where);
    v.length = Num(j, "length", v.length, where);
    v.amp = Num(j, "amp", v.amp, where);
    v.attack = Num(j, "attack", v.attack, where);
    v.decay = Num(j, "decay", v.decay, where);
    v.sustain = Num(j, "sustain", v.sustain, where);
    v.release = Num(j, "release", v.release, where);
    v.vibratoRate = Num(j, "vibratoRate", 0, where);
    v.vibratoDepth = Num(j, "vibratoDepth", 0, where);
    v.lowpass = Num(j, "lowpass", 0, where);
    v.highpass = Num(j, "highpass", 0, where);
    v.damping = Num(j, "damping", 0, where);
    if (j.contains("curve")) {
        std::string curve = j["curve"].is_string() ? j["curve"].get<std::string>() : std::string();
        if (curve != "exp" && curve != "linear")
            throw std::runtime_error(where + ": 'curve' is exp or linear");
        v.expDecay = curve == "exp";
    }
    // "harmonics": [a2, a3, ...] are the amplitudes of partials 2, 3, ... times the fundamental;
    // "partials": [{"ratio": 2.76, "amp": 0.3}] any others (bells, bars).
    if (j.contains("harmonics")) {
        if (!j["harmonics"].is_array()) throw std::runtime_error(where + ": 'harmonics' is not a list");
        // Ratios count up from 2, so [0.5, 0.25] gives half amplitude at twice the fundamental and
        // a quarter at three times.
        double ratio = 2;
        for (const auto& a : j["harmonics"]) {
            if (!a.is_number()) throw std::runtime_error(where + ": a harmonic is not a number");
            v.partials.emplace_back(ratio++, a.get<double>());
        }
    }
    if (j.contains("partials")) {
        if (!j["partials"].is_array()) throw std::runtime_error(where + ": 'partials' is not a list");
        for (const auto& p : j["partials"]) {
            double ratio = Num(p, "ratio", 0, where), amp = Num(p, "amp", 0, where);
            if (ratio <= 0) throw std::runtime_error(where + ": a partial's 'ratio' must be positive");
            v.partials.emplace_back(ratio, amp);
        }
    }
    if (v.lowpass < 0 || v.highpass < 0 || v.damping < 0)
        throw std::runtime_error(where + ": lowpass, highpass and damping must not be negative");
    v.seed = uint32_t(Num(j, "seed", index + 1, where));
    if (v.length <= 0 || v.freq <= 0 || v.to < 0 || v.at < 0)
        throw std::runtime_error(where + ": length and freq must be positive, to and at not negative");
    return v;
}

// Expands {"notes": "C5/1 -/1 E5/2", "bpm": 120} into one voice per note.
void ExpandNotes(const nlohmann::json& j, const std::string& where, uint32_t index, std::vector<Voice>& out) {
    // At 120 bpm a beat is 0.5 s. With the default gate, "C5/1 -/1 E5/2" sounds C5 for 0.45 s,
    // rests until 1 s, then sounds E5 for 0.9 s.
    double beat = 60.0 / Num(j, "bpm", 120, where);
    double gate = Num(j, "gate", 0.9, where);  // share of a note's time that it sounds
    // Envelope, filters and partials come from the entry and are shared by its notes; pitch,
    // start, length and seed are set per note.
    Voice base = ReadVoice(j, where, index);
    std::istringstream in(j["notes"].get<std::string>());
    std::string token;
    double t = base.at;
    while (in >> token) {
        auto slash = token.find('/');
        std::string name = token.substr(0, slash);
        double beats = slash == std::string::npos ? 1.0 : std::stod(token.substr(slash + 1));
        if (name != "-") {
            Voice v = base;
            v.freq = NoteFrequency(name);
            v.to = 0;
            v.at = t;
            v.length = beats * beat * gate;
            v.seed = base.seed + uint32_t(out.size());
            out.push_back(v);
        }
        // Time advances by the full beats, rests included, so the gate shortens notes without
        // speeding up the melody.
        t += beats * beat;
    }
}

// The release lies inside the length: with length 0.1 and release 0.02, t = 0.09 leaves 0.01 s and
// halves the level. Without a decay the level holds at 1 and sustain has no effect.
double Envelope(const Voice& v, double t) {
    if (t < 0 || t >= v.length) return 0;
    // The exponential decay has no fixed end: after decay seconds exp(-5) leaves under 1% of the
    // distance to sustain, and it keeps shrinking. The straight one, with sustain 0.5, is at 0.75
    // halfway through.
    double level;
    if (v.attack > 0 && t < v.attack)
        level = t / v.attack;
    else if (v.expDecay && v.decay > 0)
        level = v.sustain + (1 - v.sustain) * std::exp(-5 * (t - v.attack) / v.decay);
    else if (v.decay > 0 && t < v.attack + v.decay)
        level = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.decay > 0 ? v.sustain : 1;
    double untilEnd = v.length - t;
    if (v.release > 0 && untilEnd < v.release) level *= untilEnd / v.release;
    return level;
}

// The phase counts cycles and must lie from 0 to just below 1, since triangle, square and saw do
// no wrapping. The triangle starts at -1 and peaks at 1 for phase 0.5.
double Wave(const std::string& wave, double phase, uint32_t& noise) {
    if (wave == "sine") return std::sin(2 * Pi * phase);
    if (wave == "triangle") return 1 - 4 * std::abs(phase - 0.5);
    if (wave == "square") return phase < 0.5 ? 1 : -1;
    if (wave == "saw") return 2 * phase - 1;
    if (wave == "noise") {
        // A linear congruential step modulo 2^32. The top 24 bits, divided by 2^23 and lowered by
        // 1, give values from -1 to just below 1.
        noise = noise * 1664525u + 1013904223u;
        return double(noise >> 8) / double(1u << 23) - 1;
    }
    throw std::runtime_error("unknown wave '" + wave + "'");
}

void AddVoice(const Voice& v, int rate, std::vector<double>& mix) {
    size_t first = size_t(std::llround(v.at * rate));
    size_t count = size_t(std::llround(v.length * rate));
    double phase = 0, low = 0, highIn = 0, high = 0;
    std::vector<double> partialPhase(v.partials.size(), 0.0);
    uint32_t noise = v.seed * 2654435761u + 12345u;
    // Cutoffs become per-sample weights: a 1000 Hz low-pass at 22050 gives about 0.25. With no
    // low-pass the weight 1 makes low equal to the input.
    double lowAlpha = v.lowpass > 0 ? 1 - std::exp(-2 * Pi * v.lowpass / rate) : 1;
    double highAlpha = v.highpass > 0 ? 1 / (1 + 2 * Pi * v.highpass / rate) : 0;
    for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
        double t = double(i) / rate;
        double f = v.freq;
        // Equal times give equal pitch ratios: from 440 to 880 the midpoint is about 622, not 660.
        if (v.to > 0) f = v.freq * std::pow(v.to / v.freq, t / v.length);
        if (v.vibratoDepth > 0)
            f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * Pi * v.vibratoRate * t) / 12);
        // The phase is summed sample by sample because the frequency moves; computing it as f * t
        // would jump whenever f changes. Keeping only the fraction meets Wave's range.
        phase += f / rate;
        phase -= std::floor(phase);
        double s = Wave(v.wave, phase, noise);
        for (size_t k = 0; k < v.partials.size(); ++k) {
            auto [ratio, amp] = v.partials[k];
            double& pk = partialPhase[k];
            pk += f * ratio / rate;
            pk -= std::floor(pk);
            double fade = v.damping > 0 ? std::exp(-v.damping * (ratio - 1) * t) : 1;
            s += amp * fade * Wave(v.wave, pk, noise);
        }
        low += lowAlpha * (s - low);
        double out = low;
        if (v.highpass > 0) {
            // The high-pass takes the low-pass output, so both together leave a band. It works on
            // the change since the previous sample, so highIn may be updated only after this line.
            high = highAlpha * (high + low - highIn);
            highIn = low;
            out = high;
        }
        mix[first + i] += out * v.amp * Envelope(v, t);
    }
}

}  // namespace

// Counts semitones from A4, with octaves starting at C. Bb3 is 11 - 1 = 10 above C3, so fromA4 is
// 10 - 9 - 12 = -11 and the result about 233.1.
float NoteFrequency(const std::string& note) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
        throw std::runtime_error("bad note '" + note + "'");
    int semitone = offsets[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    int octave = 0;
    try {
        octave = std::stoi(note.substr(i));
    } catch (const std::exception&) {
        throw std::runtime_error("bad note '" + note + "'");
    }
    int fromA4 = semitone - 9 + (octave - 4) * 12;
    return float(440.0 * std::pow(2.0, fromA4 / 12.0));
}

Sound Render(const nlohmann::json& sound, int sampleRate) {
    Sound out;
    out.name = sound.value("name", std::string());
    if (out.name.empty()) throw std::runtime_error("a sound has no name");
    out.loop = sound.value("loop", false);
    out.sampleRate = sampleRate;
    const std::string& where = out.name;
    double length = Num(sound, "length", 0, where);
    if (length <= 0) throw std::runtime_error(where + ": 'length' must be positive");
    double crossfade = out.loop ? Num(sound, "crossfade", 0.05, where) : 0;
    std::vector<Voice> voices;
    if (!sound.contains("voices") || !sound["voices"].is_array())
        throw std::runtime_error(where + ": 'voices' is not a list");
    uint32_t index = 0;
    for (const auto& v : sound["voices"]) {
        if (v.contains("notes"))
            ExpandNotes(v, where, index, voices);
        else
            voices.push_back(ReadVoice(v, where, index));
        ++index;
    }
    size_t frames = size_t(std::llround(length * sampleRate));
    size_t fade = size_t(std::llround(crossfade * sampleRate));
    // The extra frames hold what sounds past a loop's end; for other sounds fade is 0 and voices
    // are cut at length.
    std::vector<double> mix(frames + fade, 0.0);
    for (const Voice& v : voices) AddVoice(v, sampleRate, mix);
    // What sounds past the loop's end fades out over its start as the start fades in.
    for (size_t i = 0; i < fade && i < frames; ++i) {
        // At i = 0 the weight is 0, so the first frame is exactly mix[frames], the natural
        // successor of the loop's last one.
        double w = double(i) / double(fade);
        mix[i] = mix[i] * w + mix[frames + i] * (1 - w);
    }
    mix.resize(frames);
    double gain = Num(sound, "gain", 1, where);
    out.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        // Overlapping voices can exceed 1, so the sum is clipped before the cast to 16 bits.
        // Scaling by 32767 treats both signs alike.
        double s = std::clamp(mix[i] * gain, -1.0, 1.0);
        out.samples[i] = int16_t(std::lround(s * 32767));
    }
    return out;
}

std::vector<Sound> RenderAll(const nlohmann::json& source) {
    int rate = source.value("sampleRate", 22050);
    if (rate < 8000 || rate > 96000) throw std::runtime_error("sampleRate out of range");
    std::vector<Sound> sounds;
    for (const auto& s : source.at("sounds")) sounds.push_back(Render(s, rate));
    return sounds;
}

std::vector<uint8_t> EncodeWav(const Sound& sound) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
    };
    uint32_t bytes = uint32_t(sound.samples.size() * 2);
    uint32_t rate = uint32_t(sound.sampleRate);
    tag("RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // header, then the samples. Three samples give 6 data bytes, 42 here and a file of 50.
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (int16_t s : sound.samples) u16(uint16_t(s));
    return b;
}

}  // namespace Tavo::Audio::Synth
