/*
 * Steps an AudioSource frame by frame against a NullAudioBackend and compares the calls that
 * reached the backend, joined into one string, with the expected order of starts, pauses, volume
 * changes and stops. Time advances by the steps given to app.RunFrame, so clip ends and mixer
 * fades fall on chosen frames and no sound device is needed. The last test uses no fixture: it
 * builds WAV bytes in memory and checks what AudioClip::FromWav decodes and what it refuses.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

class AudioTest : public TestSupport::AppTest {
protected:
    AudioTest() {
        auto b = std::make_unique<NullAudioBackend>();
        // Taken before the move below gives up ownership. The pointer is good for as long as this
        // backend stays installed.
        backend = b.get();
        AudioSystem::Current().SetBackend(std::move(b));
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    }
    static AudioClipPtr Clip(const char* name, float seconds) {
        return AudioClip::Tone(name, 440, seconds, 0.5f, 8000);
    }
    std::string Calls() {
        std::string s;
        for (auto& c : backend->calls) s += (s.empty() ? "" : ",") + c;
        return s;
    }

    NullAudioBackend* backend;
    AudioSource* source;
};

}  // namespace

TEST_F(AudioTest, IsPlayingFromPlayUntilTheClipEndsOnTheEngineClockAndFalseWhilePaused) {
    source->set_clip(Clip("tone", 0.5f));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());  // at once, before any frame
    app.RunFrame(0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // These 2.5 s are five times the clip's length, so a clock that ran on during the pause would
    // have ended the clip.
    app.RunFrames(10, 0.25f);  // paused time does not count
    source->Play();            // goes on where it stopped
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    // 0.25 + 0.2 = 0.45 s is still short of the 0.5 s clip; the next 0.05 s reaches its end.
    app.RunFrame(0.2f);
    EXPECT_TRUE(source->isPlaying());
    app.RunFrame(0.05f);
    EXPECT_FALSE(source->isPlaying());
    // The voice keeps number 1 through pause and resume, so the second Play did not start a new
    // one. The final stop comes from the clip running out, as the test never calls Stop.
    EXPECT_EQ(Calls(), "start 1 tone 1,pause 1,resume 1,stop 1");
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndStopEndsThemAll) {
    source->set_clip(Clip("music", 1));
    source->Play();
    source->PlayOneShot(Clip("click", 0.1f), 0.5f);
    source->PlayOneShot(Clip("pop", 0.3f));
    EXPECT_EQ(source->clip()->name(), "music");  // a one-shot leaves the clip alone
    app.RunFrame(0.2f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // The click lasts 0.1 s, so the 0.2 s frame has already stopped voice 2. Stop then ends the
    // clip's voice 1 before the remaining one-shot, voice 3.
    EXPECT_EQ(Calls(), "start 1 music 1,start 2 click 0.5,start 3 pop 1,stop 2,stop 1,stop 3");

    // A one-shot alone keeps the source playing until it has ended.
    source->PlayOneShot(Clip("pop", 0.3f));
    app.RunFrame(0.2f);
    EXPECT_TRUE(source->isPlaying());
    app.RunFrame(0.1f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopingClipPlaysOnAndNullClipsPlayNothing) {
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains("PlayOneShot was given no clip"));
    source->set_clip(Clip("loop", 0.5f));
    source->set_loop(true);
    source->Play();
    app.RunFrames(5, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    // Five frames of 0.25 s make 1.25 s, which is two full loops of 0.5 s and 0.25 s into the
    // third.
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    source->gameObject()->SetActive(false);  // disabling stops it
    EXPECT_FALSE(source->isPlaying());
}

// A voice's volume is the product of its source, its group and that group's parents: 0.5 * 0.5 * 1
// = 0.25 at the start. The snapshots name Master alone, so FX keeps its 0.5 throughout. Halfway
// through the one-second fade Master is at 0.5, which gives 0.125.
TEST_F(AudioTest, GroupVolumesScaleVoicesAndSnapshotsMoveThemOverTime) {
    auto mixer = std::make_shared<AudioMixer>("Main");
    auto* master = mixer->AddGroup("Master");
    auto* fx = mixer->AddGroup("FX", master);
    auto* muted = mixer->AddSnapshot("Muted");
    muted->SetVolume("Master", 0);
    auto* normal = mixer->AddSnapshot("Default");
    normal->SetVolume("Master", 1);
    fx->set_volume(0.5f);
    source->set_outputAudioMixerGroup(fx);
    source->set_volume(0.5f);
    source->set_clip(Clip("song", 10));
    source->Play();
    muted->TransitionTo(0);  // at once
    EXPECT_FLOAT_EQ(master->volume(), 0);
    app.RunFrame(0.1f);
    EXPECT_TRUE(source->isPlaying());  // silent, still playing
    normal->TransitionTo(1);
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(master->volume(), 0.5f);
    app.RunFrame(0.5f);
    EXPECT_FLOAT_EQ(master->volume(), 1);
    EXPECT_EQ(Calls(), "start 1 song 0.25,volume 1 0,volume 1 0.125,volume 1 0.25");
}

TEST(AudioClip, WavFormatsAndBrokenFiles) {
    // Builds a WAV file with an optional format chunk. The RIFF size field is left at 0, and the
    // good cases below still decode, so FromWav does not depend on it.
    auto wav = [](uint16_t format, uint16_t channels, uint16_t bits, std::vector<uint8_t> data,
                  bool withFmt = true) {
        std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
        auto u32 = [&](uint32_t v) {
            // Lowest byte first, as WAV requires: 8000 is 0x1F40 and becomes 40 1F 00 00.
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        };
        if (withFmt) {
            for (char c : {'f', 'm', 't', ' '}) b.push_back(uint8_t(c));
            u32(16);
            u16(format);
            u16(channels);
            u32(8000);
            // Bytes per second, then bytes per frame: 16-bit stereo gives 32000 and 4.
            u32(8000u * channels * bits / 8);
            u16(uint16_t(channels * bits / 8));
            u16(bits);
        }
        b.insert(b.end(), {'d', 'a', 't', 'a'});
        u32(uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    // Eight bytes at four per frame make two frames. The bytes 00 C0 read as 0xC000, which is
    // -16384 when signed.
    auto pcm16 = AudioClip::FromWav(wav(1, 2, 16, {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F, 0x00, 0x80}), "s16");
    EXPECT_EQ(pcm16->channels(), 2);
    EXPECT_EQ(pcm16->sampleFrames(), 2u);
    EXPECT_EQ(pcm16->samples(), (std::vector<int16_t>{16384, -16384, 32767, -32768}));
    auto pcm8 = AudioClip::FromWav(wav(1, 1, 8, {128, 255, 0}), "u8");
    // 8-bit WAV samples are unsigned around 128, so 255 becomes (255 - 128) * 256 = 32512.
    EXPECT_EQ(pcm8->samples(), (std::vector<int16_t>{0, 32512, -32768}));
    EXPECT_FLOAT_EQ(pcm8->length(), 3.0f / 8000);

    struct Bad {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    const Bad bad[] = {
        {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
        {wav(1, 1, 16, {0, 0}, false), "no format chunk"},
        {wav(2, 1, 4, {0, 0}), "format 2 with 4 bits"},
        {wav(1, 0, 16, {0, 0}), "0 channels"},
    };
    for (const auto& b : bad) {
        try {
            AudioClip::FromWav(b.bytes, "bad");
            ADD_FAILURE() << b.message;
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    // A data chunk cut short keeps the samples that are there.
    auto cut = wav(1, 1, 16, {1, 0, 2, 0});
    // The chunk header still announces four bytes, but two remain, enough for one sample.
    cut.resize(cut.size() - 2);
    EXPECT_EQ(AudioClip::FromWav(cut, "cut")->samples(), std::vector<int16_t>{1});
}
