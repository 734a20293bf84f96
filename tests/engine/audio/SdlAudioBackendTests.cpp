#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "tests/common/TestApp.h"

using namespace Engine;

namespace {
class SdlAudioTest : public TestSupport::AppTest {};
}  // namespace

// SDL's disk driver writes the mixed output to a file in real time; the test waits for it.
TEST_F(SdlAudioTest, ToneThroughTheDiskDriverWritesANonSilentFile) {
    auto out = dataDir.path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    auto backend = SdlAudioBackend::Open(44100, 512);
    ASSERT_TRUE(backend) << "the disk audio driver did not open";
    AudioSystem::Current().SetBackend(std::move(backend));

    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->set_clip(AudioClip::Tone("tone", 440, 0.2f, 0.5f, 22050));
    source->Play();
    // 0.2 s of tone at 44.1 kHz stereo 16-bit is 35,280 bytes; wait for about twice that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(out) || std::filesystem::file_size(out) < 80000))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    AudioSystem::Current().SetBackend(nullptr);  // closes the device
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(out, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 35280u);
    int peak = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t s = int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
        peak = std::max(peak, std::abs(int(s)));
    }
    EXPECT_GT(peak, 8000);  // the tone's amplitude is half of full scale
}
