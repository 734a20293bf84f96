#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LateAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {

// A device whose opening takes as long as the test wants: it opens when the test lets it.
struct SlowDevice {
    std::mutex m;
    std::condition_variable cv;
    bool release = false, succeed = true;
    NullAudioBackend* opened = nullptr;

    void Let(bool ok) {
        std::lock_guard lock(m);
        release = true;
        succeed = ok;
        cv.notify_all();
    }
    std::unique_ptr<AudioBackend> Open() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        if (!succeed) return nullptr;
        auto b = std::make_unique<NullAudioBackend>();
        opened = b.get();
        return b;
    }
};

class LateAudioTest : public TestSupport::AppTest {
protected:
    LateAudioBackend* Install() {
        auto b = std::make_unique<LateAudioBackend>([d = device] { return d->Open(); },
                                                    [this](bool ok) { reports.push_back(ok); });
        auto* raw = b.get();
        AudioSystem::Current().SetBackend(std::move(b));
        return raw;
    }
    AudioSource* Speaker(const char* name) { return GameObject::Create(name)->AddComponent<AudioSource>(); }
    static AudioClipPtr Clip(const char* name, float seconds) {
        return AudioClip::Tone(name, 440, seconds, 0.5f, 8000);
    }
    static std::string Calls(const NullAudioBackend& b) {
        std::string s;
        for (auto& c : b.calls) s += (s.empty() ? "" : ",") + c;
        return s;
    }

    // Shared with the opener, which may still run when the fixture goes.
    std::shared_ptr<SlowDevice> device = std::make_shared<SlowDevice>();
    std::vector<bool> reports;
};

}  // namespace

// Frames run while the device is still opening; once it is there, the music asked for before
// starts on it (with its volume and pause state), while sounds meant for a moment that has
// passed, and voices stopped meanwhile, do not.
TEST_F(LateAudioTest, FramesRunWhileTheDeviceOpensAndTheMusicStartsOnceItIsThere) {
    auto* late = Install();
    auto* music = Speaker("music");
    music->set_clip(Clip("menu", 30));
    music->set_loop(true);
    music->Play();
    music->set_volume(0.5f);
    auto* paused = Speaker("ambience");
    paused->set_clip(Clip("wind", 30));
    paused->set_loop(true);
    paused->Play();
    paused->Pause();
    auto* stopped = Speaker("stopped");
    stopped->set_clip(Clip("birds", 30));
    stopped->set_loop(true);
    stopped->Play();
    stopped->Stop();
    music->PlayOneShot(Clip("click", 0.1f));
    app.RunFrames(30, 1.0f / 60);  // the device never answers: the frames go on regardless
    EXPECT_TRUE(late->pending());
    EXPECT_FALSE(late->opened());
    EXPECT_TRUE(music->isPlaying());

    device->Let(true);
    late->WaitForOpen();
    ASSERT_TRUE(late->opened());
    ASSERT_NE(device->opened, nullptr);
    EXPECT_EQ(Calls(*device->opened), "start 1 menu 0.5 loop,start 2 wind 1 loop,pause 2");
    EXPECT_EQ(reports, std::vector<bool>{true});

    // From then on the device hears every call.
    music->Stop();
    music->PlayOneShot(Clip("pop", 0.1f));
    EXPECT_EQ(Calls(*device->opened),
              "start 1 menu 0.5 loop,start 2 wind 1 loop,pause 2,stop 1,start 5 pop 0.5");
}

TEST_F(LateAudioTest, AFrameAttachesTheDeviceAndAFailedOpenStaysSilent) {
    auto* late = Install();
    auto* music = Speaker("music");
    music->set_clip(Clip("menu", 30));
    music->set_loop(true);
    music->Play();
    device->Let(true);
    for (int i = 0; i < 100000 && !late->opened(); ++i) app.RunFrame(1.0f / 60);  // polled once a frame
    ASSERT_TRUE(late->opened());
    EXPECT_EQ(Calls(*device->opened), "start 1 menu 1 loop");

    auto none = std::make_shared<SlowDevice>();
    auto b = std::make_unique<LateAudioBackend>([none] { return none->Open(); },
                                                [this](bool ok) { reports.push_back(ok); });
    auto* failing = b.get();
    AudioSystem::Current().SetBackend(std::move(b));
    none->Let(false);
    failing->WaitForOpen();
    EXPECT_FALSE(failing->opened());
    EXPECT_FALSE(failing->pending());
    music->Play();
    app.RunFrame(1.0f / 60);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// A game closed while the device is still opening waits for the open, then closes it.
TEST(LateAudioBackend, DestroyedWhileOpeningWaitsForTheOpen) {
    SlowDevice device;
    auto late = std::make_unique<LateAudioBackend>([&] { return device.Open(); });
    std::thread letGo([&] { device.Let(true); });
    late.reset();
    letGo.join();
    EXPECT_NE(device.opened, nullptr);
}
