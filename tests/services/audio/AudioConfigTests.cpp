/*
 * Audio descriptions are written as JSON into a temporary content folder, loaded through the asset
 * system and checked field by field, including what is logged and substituted when they contain
 * mistakes. A second group of tests takes such configs, built in memory, and checks how AudioInfo
 * copies them and applies them to an AudioSource. Output groups are compared by pointer
 * throughout, since a group is identified by its object and not by its name.
 */
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "services/audio/AudioAssets.h"
#include "services/audio/AudioConfig.h"
#include "services/audio/AudioInfo.h"
#include "tests/services/audio/AudioFixture.h"

using namespace Tavo::Audio;

namespace {

// A mono 16-bit PCM WAV of `frames` silent samples.
std::vector<uint8_t> Wav(uint32_t rate, uint32_t frames) {
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        // Writes the low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    // Copies four characters and leaves out the terminating zero.
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The size leaves out the first 8 bytes of the file. For 4000 frames it is 36 + 8000 = 8036,
    // in a file of 8044 bytes.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of 2-byte samples, so 16000 at a rate of 8000.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    // The samples are zero bytes, two for each frame, to agree with the data size written just
    // before.
    b.resize(b.size() + frames * 2, 0);
    return b;
}

class AudioConfigAssetTest : public AudioTests::AudioFixture {
protected:
    AudioConfigAssetTest() {
        RegisterAudioAssetTypes();
        Engine::Platform::SetContentPath(content.path());
        auto dir = content.path() / "audio";
        // 4000 frames at 8000 Hz last the 0.5 s that the first test expects as the clip's length.
        Engine::Files::WriteAllBytes(dir / "Brush.wav", Wav(8000, 4000));
        // The mixer holds two deliberate mistakes, a second "FX" and a parent that doesn't exist.
        // The configs that name "FX" must still get the first one, whose parent is Master.
        Write("GameMixer",
              R"({"type": "AudioMixer", "groups": [{"name": "Master"}, {"name": "FX", "parent": "Master"},
                              {"name": "Voice", "volume": 0.5}, {"name": "FX"}, {"name": "UI", "parent": "Nowhere"}]})");
        Write("BrushLoop",
              R"({"type": "AudioConfig", "clip": {"ref": "audio/Brush"}, "volume": 0.25, "isLoop": true,
                              "output": {"mixer": {"ref": "audio/GameMixer"}, "group": "FX"}})");
        Write("BrushOnce", R"({"type": "AudioConfig", "clip": {"ref": "audio/Brush.wav"}, "volume": 0.75,
                              "output": {"mixer": {"ref": "audio/GameMixer"}, "group": "FX"}})");
        Write("Defaults", R"({"type": "AudioConfig"})");
        Write("NoMixer", R"({"type": "AudioConfig", "output": {"group": "FX"}})");
        Write(
            "BadGroup",
            R"({"type": "AudioConfig", "output": {"mixer": {"ref": "audio/GameMixer"}, "group": "Drums"}})");
    }
    // Runs before the temporary folder is destroyed, so the content path doesn't go on naming a
    // deleted folder.
    ~AudioConfigAssetTest() override { Engine::Platform::SetContentPath({}); }

    // Takes the bare name and adds the extension, so "Defaults" is later loaded as
    // "audio/Defaults".
    void Write(const char* name, const char* json) {
        Engine::Files::WriteAllText(content.path() / "audio" / (std::string(name) + ".json"), json);
    }
    // One frame has to be enough for the load to finish. A load that isn't done is recorded as a
    // failure but doesn't end the test, so callers assert the returned pointer before using it.
    std::shared_ptr<AudioConfig> Load(const char* name) {
        auto handle =
            app.assets().LoadAssetAsync<AudioConfig>(Engine::AssetRef(std::string("audio/") + name));
        Frames(1);
        EXPECT_TRUE(handle.IsDone()) << name;
        return handle.Result();
    }

    TestSupport::TempDir content;
};

}  // namespace

TEST_F(AudioConfigAssetTest, ConfigsReadTheirClipVolumeLoopAndTheSharedOutputGroup) {
    auto loop = Load("BrushLoop");
    auto once = Load("BrushOnce");
    ASSERT_TRUE(loop && once);
    ASSERT_TRUE(loop->clip);
    EXPECT_EQ(loop->clip->name(), "Brush");
    EXPECT_FLOAT_EQ(loop->clip->length(), 0.5f);
    EXPECT_FLOAT_EQ(loop->volume, 0.25f);
    EXPECT_TRUE(loop->isLoop);
    EXPECT_EQ(once->clip->name(), "Brush");  // the address may carry the extension
    // One group object for every description naming it: channels compare groups by identity.
    ASSERT_NE(loop->output, nullptr);
    EXPECT_EQ(loop->output, once->output);
    EXPECT_EQ(loop->output->name(), "FX");
    EXPECT_EQ(loop->output->parent()->name(), "Master");
    EXPECT_FLOAT_EQ(once->volume, 0.75f);
    EXPECT_FALSE(once->isLoop);

    // A description with nothing but its type loads with no clip, full volume, no output and no
    // loop.
    auto defaults = Load("Defaults");
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->clip, nullptr);
    EXPECT_FLOAT_EQ(defaults->volume, 1);
    EXPECT_EQ(defaults->output, nullptr);
    EXPECT_FALSE(defaults->isLoop);
}

TEST_F(AudioConfigAssetTest, MixerAndGroupMistakesAreLoggedAndFallBack) {
    // Loading this config also loads the mixer it refers to, so the mixer's own mistakes show up
    // in the same log.
    auto bad = Load("BadGroup");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->output, nullptr);  // the player's default output then
    EXPECT_TRUE(log.Contains("has no group 'Drums'"));
    EXPECT_TRUE(log.Contains("group name 'FX' is empty or repeated"));
    EXPECT_TRUE(log.Contains("unknown parent 'Nowhere'"));
    auto noMixer = Load("NoMixer");
    ASSERT_TRUE(noMixer);
    EXPECT_EQ(noMixer->output, nullptr);
    EXPECT_TRUE(log.Contains("audio/NoMixer: output names no mixer"));

    // The mixer is already loaded through BadGroup's reference, so it is looked up without running
    // another frame.
    auto mixer = std::dynamic_pointer_cast<AudioMixerAsset>(app.assets().Find("audio/GameMixer"));
    ASSERT_TRUE(mixer);
    // A group whose parent is unknown is kept and attached to the master group.
    EXPECT_EQ(mixer->mixer->FindGroup("UI")->parent(), mixer->mixer->master());
    EXPECT_FLOAT_EQ(mixer->mixer->FindGroup("Voice")->EffectiveVolume(), 0.5f);
}

TEST_F(AudioConfigAssetTest, ABrokenClipFailsTheLoadWithTheAddressInTheLog) {
    // Just the four-letter tag, with no size or format after it, so the clip can't be read.
    Engine::Files::WriteAllBytes(content.path() / "audio" / "Broken.wav",
                                 std::vector<uint8_t>{'R', 'I', 'F', 'F'});
    Write("UsesBroken", R"({"type": "AudioConfig", "clip": {"ref": "audio/Broken"}})");
    auto config = Load("UsesBroken");
    ASSERT_TRUE(config);  // the description loads, silent
    EXPECT_EQ(config->clip, nullptr);
    EXPECT_TRUE(log.Contains("audio/Broken"));
    EXPECT_TRUE(log.Contains("not a RIFF WAVE file"));
}

class AudioInfoTest : public AudioTests::AudioFixture {
protected:
    // The groups are created once for each test, and the raw pointers to them stay usable as long
    // as the mixer lives. The last test relies on that after dropping the fixture's own reference.
    AudioInfoTest() {
        mixer = std::make_shared<Engine::AudioMixer>();
        master = mixer->AddGroup("Master");
        fx = mixer->AddGroup("FX");
        source = Engine::GameObject::Create("speaker")->AddComponent<Engine::AudioSource>();
    }
    Engine::AudioMixerPtr mixer;
    Engine::AudioMixerGroup* master;
    Engine::AudioMixerGroup* fx;
    Engine::AudioSource* source;
};

TEST_F(AudioInfoTest, IsACopyTakenAtConstruction) {
    auto config = Config(Clip("tap", 0.1f), 0.5f, true, fx);
    AudioInfo info(*config);
    // All four fields change after the copy, so a value read through to the config would show. The
    // source then gets fx and not the master passed as default, because the info's own output
    // comes first.
    config->clip = Clip("other", 0.1f);
    config->volume = 0.1f;
    config->isLoop = false;
    config->output = nullptr;
    info.SetupAudioSource(*source, master);
    EXPECT_EQ(source->clip()->name(), "tap");
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->outputAudioMixerGroup(), fx);

    AudioInfo empty;
    EXPECT_EQ(empty.clip(), nullptr);
    // The source still has volume 0.5 and the fx group from the setup above, so the values below
    // show that an empty info overwrites them.
    empty.SetupAudioSource(*source, nullptr);
    EXPECT_FLOAT_EQ(source->volume(), 1);  // the empty info has volume 1
    EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
}

TEST_F(AudioInfoTest, OutputFallsBackToTheDefaultInBothSetupForms) {
    // The group's own output wins, then the fallback, and with neither the source ends up without
    // a group.
    struct Case {
        Engine::AudioMixerGroup* own;
        Engine::AudioMixerGroup* fallback;
        Engine::AudioMixerGroup* expected;
    };
    for (const Case& c :
         {Case{fx, master, fx}, Case{nullptr, master, master}, Case{nullptr, nullptr, nullptr}}) {
        AudioInfo info(*Config(Clip("tap", 0.1f), 0.5f, true, c.own));
        EXPECT_EQ(info.GetOutput(c.fallback), c.expected);
        info.SetupAudioSource(*source, c.fallback);
        EXPECT_EQ(source->outputAudioMixerGroup(), c.expected);

        // Dirties the source first, so that the form without a config is seen to reset the volume
        // to 1 and the loop to false.
        source->set_volume(0.3f);
        source->set_loop(true);
        AudioInfo::SetupAudioSource(*source, Clip("bare", 0.1f), c.own, c.fallback);
        EXPECT_EQ(source->clip()->name(), "bare");
        EXPECT_FLOAT_EQ(source->volume(), 1);
        EXPECT_FALSE(source->loop());
        EXPECT_EQ(source->outputAudioMixerGroup(), c.expected);
    }
}

TEST_F(AudioInfoTest, ApplyShotLayersTheClipAndLeavesTheSourceAlone) {
    source->set_clip(Clip("music", 2));
    source->set_loop(true);
    source->set_outputAudioMixerGroup(master);
    source->Play();
    // The shot's config loops and names fx, but its voices start without a loop and the source
    // keeps its own clip, loop flag and group.
    AudioInfo shot(*Config(Clip("pop", 0.2f), 0.5f, true, fx));
    shot.ApplyShot(*source);
    shot.ApplyShot(*source);
    EXPECT_EQ(Calls(), "start 1 music 1 loop,start 2 pop 0.5,start 3 pop 0.5");
    EXPECT_EQ(source->clip()->name(), "music");
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->outputAudioMixerGroup(), master);
}

TEST_F(AudioInfoTest, IsEqualComparesClipAndOutputOnly) {
    auto clip = Clip("tap", 0.1f);
    AudioInfo a(*Config(clip, 0.2f, false, fx));
    // The same clip and group with a different volume and loop still count as equal.
    EXPECT_TRUE(a.IsEqual(AudioInfo(*Config(clip, 0.9f, true, fx))));
    EXPECT_FALSE(a.IsEqual(AudioInfo(*Config(clip, 0.2f, false, master))));
    EXPECT_FALSE(a.IsEqual(AudioInfo(*Config(Clip("tap", 0.1f), 0.2f, false, fx))));  // same name, other clip
}

TEST_F(AudioInfoTest, KeepsItsOutputGroupAliveAfterTheMixerIsDropped) {
    auto config = Config(Clip("tap", 0.1f), 1, false, fx);
    AudioInfo info(*config);
    // The weak pointer watches the mixer without keeping it alive. Once the fixture lets go, the
    // mixer survives through references held elsewhere, and the group's name can still be read
    // from it.
    std::weak_ptr<Engine::AudioMixer> weak = mixer;
    mixer.reset();
    EXPECT_FALSE(weak.expired());
    info.SetupAudioSource(*source, nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "FX");
}
