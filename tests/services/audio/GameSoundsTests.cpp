// The game's sounds: every clip under content/audio/clips is made by the sound synthesiser from
// content/audio/sounds.json and must still match it; every sound has a description on the game
// mixer, whose snapshots mute and restore the whole mix.

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "services/audio/AudioAssets.h"
#include "services/audio/AudioConfig.h"
#include "services/audio/synth/SoundSynth.h"
#include "tests/services/audio/AudioFixture.h"

using namespace Tavo::Audio;

namespace {

// Built from the source folder given at compile time, so the tests don't depend on the directory
// they run in.
const std::filesystem::path Content = std::filesystem::path(PIGMO_SOURCE_DIR) / "content";

nlohmann::json Source() {
    return nlohmann::json::parse(Engine::Files::ReadAllText(Content / "audio/sounds.json"));
}

// Loads the game's real content instead of a temporary folder, so a mistake in a shipped
// description fails here. The destructor clears the content path again for later tests.
class GameSoundsTest : public AudioTests::AudioFixture {
protected:
    GameSoundsTest() {
        RegisterAudioAssetTypes();
        Engine::Platform::SetContentPath(Content);
    }
    ~GameSoundsTest() override { Engine::Platform::SetContentPath({}); }

    template <class T>
    std::shared_ptr<T> Load(const std::string& address) {
        // Callers must have registered the asset types and set the content path, which the
        // constructor does. One frame has to finish the load.
        auto handle = app.assets().LoadAssetAsync<T>(Engine::AssetRef(address));
        Frames(1);
        EXPECT_TRUE(handle.IsDone()) << address;
        return handle.Result();
    }
};

}  // namespace

TEST(GameSounds, CommittedClipsMatchTheirSource) {
    auto sounds = Synth::RenderAll(Source());
    // Keeps the loop below from passing on an empty or shortened source.
    ASSERT_GE(sounds.size(), 26u);
    for (const auto& made : sounds) {
        SCOPED_TRACE(made.name);
        auto committed = Engine::AudioClip::LoadWav(Content / "audio/clips" / (made.name + ".wav"));
        ASSERT_EQ(committed->frequency(), made.sampleRate);
        ASSERT_EQ(committed->channels(), 1);
        // Must stop the test on a mismatch, because the comparison below uses one index for both
        // sample lists.
        ASSERT_EQ(committed->samples().size(), made.samples.size()) << "regenerate with the soundsynth tool";
        // One step of slack: optimised and debug builds may round a libm result apart.
        int worst = 0;
        for (size_t i = 0; i < made.samples.size(); ++i)
            worst = std::max(worst, std::abs(int(committed->samples()[i]) - int(made.samples[i])));
        EXPECT_LE(worst, 1) << "regenerate with the soundsynth tool";
    }
}

TEST(GameSounds, LoopsJoinWithoutAJumpAndShortSoundsFadeToSilence) {
    for (const auto& s : Synth::RenderAll(Source())) {
        SCOPED_TRACE(s.name);
        int first = s.samples.front(), last = s.samples.back();
        if (s.loop) {
            // The step across the loop point is no bigger than the sound's own steps.
            int biggest = 0;
            // If the largest step between neighbouring samples is 900, a jump of 900 from last to
            // first passes and 901 fails.
            for (size_t i = 1; i < s.samples.size(); ++i)
                biggest = std::max(biggest, std::abs(int(s.samples[i]) - int(s.samples[i - 1])));
            EXPECT_LE(std::abs(first - last), biggest);
        } else {
            // 64 is about 0.2% of the full 16-bit range, low enough for the sound to end without a
            // click.
            EXPECT_LT(std::abs(last), 64);
        }
    }
}

// How much of `f` Hz a rendered sound holds (its correlation with that sine, 0..about 0.5).
static double Presence(const Synth::Sound& s, double f) {
    // Sums the sound against a cosine and a sine, so the phase of the partial doesn't matter.
    // Dividing by the root of the energy times the sample count cancels loudness. A pure sine of
    // amplitude A over N samples gives A*N/2 divided by A*N/sqrt(2), about 0.71.
    double re = 0, im = 0, energy = 0;
    for (size_t i = 0; i < s.samples.size(); ++i) {
        double t = double(i) / s.sampleRate, x = s.samples[i] / 32767.0;
        re += x * std::cos(2 * M_PI * f * t);
        im += x * std::sin(2 * M_PI * f * t);
        energy += x * x;
    }
    return std::sqrt(re * re + im * im) / std::sqrt(energy * double(s.samples.size()));
}

TEST(GameSounds, PartialsFiltersAndStruckDecaysShapeTheSound) {
    // Wraps one voice in a half-second sound at 22050 Hz, which is 11025 samples.
    auto render = [](const char* voice) {
        return Synth::Render(
            nlohmann::json::parse(std::string(R"({"name": "T", "length": 0.5, "voices": [)") + voice + "]}"),
            22050);
    };
    // Harmonics and inharmonic partials sound at their ratios; a bare sine has none of them.
    auto bare = render(R"({"freq": 200, "length": 0.5})");
    // The first harmonic in the list sounds at twice the base, 400 Hz. The bell's partial below
    // sits at 200 * 2.76 = 552 Hz, so it must leave 400 Hz empty.
    auto rich = render(R"({"freq": 200, "length": 0.5, "harmonics": [0.8]})");
    auto bell = render(R"({"freq": 200, "length": 0.5, "partials": [{"ratio": 2.76, "amp": 0.8}]})");
    EXPECT_LT(Presence(bare, 400), 0.02);
    EXPECT_GT(Presence(rich, 400), 0.3);
    EXPECT_GT(Presence(bell, 552), 0.3);
    EXPECT_LT(Presence(bell, 400), 0.02);
    // A high-passed noise keeps its fast steps and loses its slow swell; a low-passed one the reverse.
    auto roughness = [](const Synth::Sound& s) {
        double steps = 0, level = 0;
        for (size_t i = 1; i < s.samples.size(); ++i) {
            steps += std::abs(double(s.samples[i]) - s.samples[i - 1]);
            level += std::abs(double(s.samples[i]));
        }
        return steps / level;
    };
    EXPECT_GT(roughness(render(R"({"wave": "noise", "length": 0.5, "highpass": 5000})")),
              2 * roughness(render(R"({"wave": "noise", "length": 0.5, "lowpass": 500})")));
    // A struck decay falls away fast and then lingers; the straight one falls evenly.
    auto at = [](const Synth::Sound& s, double t0) {
        double peak = 0;
        for (size_t i = size_t(t0 * s.sampleRate); i < size_t((t0 + 0.02) * s.sampleRate); ++i)
            peak = std::max(peak, std::abs(double(s.samples[i])));
        return peak;
    };
    auto struck =
        render(R"({"freq": 200, "length": 0.5, "decay": 0.4, "sustain": 0, "curve": "exp", "release": 0})");
    auto straight = render(R"({"freq": 200, "length": 0.5, "decay": 0.4, "sustain": 0, "release": 0})");
    // A straight fall over 0.4 s has lost a quarter by 0.1 s, leaving about 0.75, which clears the
    // 0.65 limit. The struck one must already be below 0.35 there, yet still be sounding at 0.38
    // s, just before its decay ends.
    EXPECT_LT(at(struck, 0.1), 0.35 * at(struck, 0.0));
    EXPECT_GT(at(straight, 0.1), 0.65 * at(straight, 0.0));
    EXPECT_GT(at(struck, 0.38), 0);
}

TEST(GameSounds, BadSourcesNameTheSoundAndTheField) {
    // The error is a fragment looked for inside the message, so the rest of the wording may
    // change.
    struct Case {
        const char* sound;
        const char* error;
    } cases[] = {
        {R"({"name": "A", "length": 1, "voices": [{"wave": "buzz"}]})", "unknown wave 'buzz'"},
        {R"({"name": "B", "length": 1, "voices": [{"note": "H4"}]})", "bad note 'H4'"},
        {R"({"name": "C", "length": 0, "voices": []})", "C: 'length' must be positive"},
        {R"({"name": "D", "length": 1, "voices": [{"freq": "high"}]})", "D: 'freq' is not a number"},
        {R"({"length": 1, "voices": []})", "a sound has no name"},
        {R"({"name": "E", "length": 1})", "E: 'voices' is not a list"},
        {R"({"name": "F", "length": 1, "voices": [{"harmonics": 0.5}]})", "F: 'harmonics' is not a list"},
        {R"({"name": "G", "length": 1, "voices": [{"partials": [{"ratio": 0}]}]})", "G: a partial's 'ratio'"},
        {R"({"name": "H", "length": 1, "voices": [{"curve": "log"}]})", "H: 'curve' is exp or linear"},
        {R"({"name": "I", "length": 1, "voices": [{"highpass": -5}]})", "I: lowpass, highpass and damping"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound);
        // A source that renders without an error reaches ADD_FAILURE. An exception that isn't a
        // runtime_error, such as one from the JSON library, isn't caught here and fails the test
        // as well.
        try {
            Synth::Render(nlohmann::json::parse(c.sound), 22050);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    EXPECT_FLOAT_EQ(Synth::NoteFrequency("A4"), 440);
    // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.37. Bb3 lies eleven below: 440 *
    // 2^(-11/12) = 233.08.
    EXPECT_NEAR(Synth::NoteFrequency("C#5"), 554.37f, 0.01f);
    EXPECT_NEAR(Synth::NoteFrequency("Bb3"), 233.08f, 0.01f);
}

TEST_F(GameSoundsTest, EverySoundHasADescriptionOnTheGameMixer) {
    auto mixer = Load<AudioMixerAsset>("audio/GameMixer");
    ASSERT_TRUE(mixer);
    Engine::AudioMixer& m = *mixer->mixer;
    for (const char* g : {"Voice", "FX", "UI", "Music"}) {
        ASSERT_NE(m.FindGroup(g), nullptr) << g;
        EXPECT_EQ(m.FindGroup(g)->parent(), m.master());
    }
    // Kept in a named variable because the loop walks a reference into it, which a temporary might
    // not outlive.
    const nlohmann::json source = Source();
    for (const auto& s : source["sounds"]) {
        std::string name = s["name"];
        SCOPED_TRACE(name);
        auto config = Load<AudioConfig>("audio/" + name);
        ASSERT_TRUE(config);
        ASSERT_TRUE(config->clip);
        EXPECT_EQ(config->clip->name(), name);
        ASSERT_NE(config->output, nullptr);
        EXPECT_EQ(config->output->audioMixer(), &m);  // the one mixer the snapshots move
        // A sound without a "loop" field counts as not looping, and its description must agree.
        EXPECT_EQ(config->isLoop, s.value("loop", false));
    }
    // Checked after the whole sweep, so a warning from the mixer or from one of the descriptions
    // fails the test.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) + log.Count(Engine::LogLevel::Error), 0u);
}

TEST_F(GameSoundsTest, TheMutedSnapshotSilencesTheMixAndDefaultRestoresIt) {
    auto mixer = Load<AudioMixerAsset>("audio/GameMixer");
    ASSERT_TRUE(mixer);
    Engine::AudioMixer& m = *mixer->mixer;
    ASSERT_NE(m.FindSnapshot("Default"), nullptr);
    ASSERT_NE(m.FindSnapshot("Muted"), nullptr);
    auto* music = m.FindGroup("Music");
    // Muted comes first, so the 1 read at the end shows a volume that was restored and not one
    // that never changed. With a time of 0 the new volume is read straight after the call, with no
    // frame in between.
    m.FindSnapshot("Muted")->TransitionTo(0);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0);
    m.FindSnapshot("Default")->TransitionTo(0);
    EXPECT_FLOAT_EQ(music->EffectiveVolume(), 1);
}
