/*
 * Audio components are driven with fixed frame steps against a backend that records its calls, and
 * the recorded text is compared. An entry reads like "start 2 brush 0.5 loop" or "stop 2": a voice
 * number that counts up through the test, then the clip, its volume and whether it loops. Reading
 * the calls also clears them, so each comparison covers what happened since the last one. Clip
 * lengths are multiples of the 0.25 s step, which puts the ends of clips on known frames.
 */
#include <gtest/gtest.h>

#include "core/collections/ListExtension.h"
#include "engine/scene/GameObject.h"
#include "services/audio/TavoAudioPlaylist.h"
#include "services/audio/TavoAudioSource.h"
#include "services/audio/TavoAudioSourceTrigger.h"
#include "tests/services/audio/AudioFixture.h"

using namespace Tavo::Audio;

namespace {

class AudioComponentsTest : public AudioTests::AudioFixture {};

}  // namespace

TEST_F(AudioComponentsTest, SourceTakesTheObjectsAudioSourceAndSwitchesPlayOnAwakeOff) {
    auto* go = Engine::GameObject::Create("painter");
    auto* existing = go->AddComponent<Engine::AudioSource>();
    auto* tavo = go->AddComponent<TavoAudioSource>();
    // A source already on the object is reused. The second half of the test covers an object
    // without one, where the component has to supply it.
    EXPECT_EQ(tavo->audioSource(), existing);
    EXPECT_FALSE(existing->playOnAwake);

    auto* fresh = Engine::GameObject::Create("other")->AddComponent<TavoAudioSource>();
    ASSERT_NE(fresh->audioSource(), nullptr);
    EXPECT_FALSE(fresh->audioSource()->playOnAwake);
}

TEST_F(AudioComponentsTest, PlayLoopsWhenTheConfigSaysSoAndRestartsWhenCalledAgain) {
    auto mixer = std::make_shared<Engine::AudioMixer>();
    auto* fx = mixer->AddGroup("Master");
    auto* source = Engine::GameObject::Create("painter")->AddComponent<TavoAudioSource>();
    source->audioConfig = Config(Clip("brush", 0.5f), 0.5f, true, fx);
    source->Play();
    EXPECT_EQ(source->audioSource()->outputAudioMixerGroup(), fx);
    // Ten steps of 0.25 s make 2.5 s, five times the clip's length, so a source still playing must
    // have looped.
    Frames(10, 0.25f);
    EXPECT_TRUE(source->audioSource()->isPlaying());
    // Playing again stops voice 1 before starting voice 2; the two never overlap.
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->audioSource()->isPlaying());
    EXPECT_EQ(Calls(), "start 1 brush 0.5 loop,stop 1,start 2 brush 0.5 loop,stop 2");

    // A config without a group leaves the source without one; a one-shot config plays once.
    source->audioConfig = Config(Clip("tap", 0.5f));
    source->Play();
    EXPECT_EQ(source->audioSource()->outputAudioMixerGroup(), nullptr);
    // Two steps of 0.25 s reach the end of the 0.5 s clip, so the backend stops voice 3 without a
    // call to Stop.
    Frames(2, 0.25f);
    EXPECT_FALSE(source->audioSource()->isPlaying());
    EXPECT_EQ(Calls(), "start 3 tap 1,stop 3");
}

TEST_F(AudioComponentsTest, PlayOneShotTwicePlaysTwoOverlappingCopies) {
    auto* source = Engine::GameObject::Create("painter")->AddComponent<TavoAudioSource>();
    source->audioConfig = Config(Clip("music", 2), 1, true);
    source->Play();
    // Swapping the config doesn't touch the voice already playing. This one asks for a loop, yet
    // the shots are recorded without it.
    source->audioConfig = Config(Clip("pop", 0.5f), 0.25f, true);
    source->PlayOneShot();
    Frames(1, 0.25f);
    source->PlayOneShot();
    EXPECT_EQ(source->audioSource()->clip()->name(), "music");  // the shot leaves the source's clip
    EXPECT_TRUE(source->audioSource()->loop());
    // The first shot has now had 0.5 s and ends, while the second has had 0.25 s and plays on
    // beside the music.
    Frames(1, 0.25f);
    EXPECT_EQ(Calls(), "start 1 music 1 loop,start 2 pop 0.25,start 3 pop 0.25,stop 2");
}

TEST_F(AudioComponentsTest, PlayOnStartAndAMissingSourceOrConfig) {
    auto* go = Engine::GameObject::Create("speaker");
    // Deactivated before the component is added, so the component doesn't wake until
    // SetActive(true) below.
    go->SetActive(false);
    auto* source = go->AddComponent<TavoAudioSource>();
    source->audioConfig = Config(Clip("hello", 1));
    source->_playOnStart = true;
    source->Play();  // not awake yet: no source, nothing plays
    EXPECT_EQ(source->audioSource(), nullptr);
    EXPECT_EQ(Calls(), "");
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), "start 1 hello 1");

    source->audioConfig = nullptr;
    source->Play();
    source->PlayOneShot();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);  // once per component
    EXPECT_TRUE(log.Contains("no audioConfig to play"));
    EXPECT_EQ(Calls(), "");
}

TEST_F(AudioComponentsTest, TriggerPlaysOnEveryEnableAndStopsOnDisableOnlyWhenAsked) {
    auto* go = Engine::GameObject::Create("toggled");
    auto* source = go->AddComponent<TavoAudioSource>();
    // The config is set before the trigger is added, because adding the trigger to an active
    // object enables it and plays at once.
    source->audioConfig = Config(Clip("chime", 1));
    auto* trigger = go->AddComponent<TavoAudioSourceTrigger>();
    EXPECT_EQ(Calls(), "start 1 chime 1");

    trigger->set_enabled(false);  // plays to its end
    Frames(1, 0.5f);
    EXPECT_TRUE(source->audioSource()->isPlaying());
    trigger->set_enabled(true);  // starts anew
    EXPECT_EQ(Calls(), "stop 1,start 2 chime 1");

    trigger->_stopOnDisable = true;
    trigger->set_enabled(false);
    EXPECT_FALSE(source->audioSource()->isPlaying());
    EXPECT_EQ(Calls(), "stop 2");

    // Adding the trigger and enabling it again are two attempts to play, but the error is logged
    // once.
    auto* lonely = Engine::GameObject::Create("lonely")->AddComponent<TavoAudioSourceTrigger>();
    lonely->set_enabled(false);
    lonely->set_enabled(true);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no TavoAudioSource on this object"));
}

TEST_F(AudioComponentsTest, PlaylistOfOneLoopingTrackRepeatsItOnceEachOneFrameApart) {
    auto* list = Engine::GameObject::Create("music")->AddComponent<TavoAudioPlaylist>();
    list->_audioConfigs = {Config(Clip("song", 0.5f), 0.5f, true)};
    list->_playOnStart = true;
    Frames(1, 0.25f);  // Start builds the order; the frame step starts the track
    // The config asks for a loop, but the playlist keeps the source from looping. A looping source
    // would never end, and the list moves on when a track ends.
    EXPECT_FALSE(list->audioSource()->loop());
    Frames(2, 0.25f);  // ends in the second frame, which starts it again
    EXPECT_EQ(Calls(), "start 1 song 0.5,stop 1,start 2 song 0.5");
    list->Stop();
    EXPECT_FALSE(list->playlist().has_value());
    // Four more steps would be time for two more plays, so the single stop shows that nothing is
    // queued any more.
    Frames(4, 0.25f);
    EXPECT_EQ(Calls(), "stop 2");
}

TEST_F(AudioComponentsTest, PlaylistPlayDoesNotCutTheTrackAndTheOrderRepeats) {
    auto* list = Engine::GameObject::Create("music")->AddComponent<TavoAudioPlaylist>();
    list->_audioConfigs = {Config(Clip("a", 0.5f)), nullptr, Config(Clip("b", 0.5f))};
    list->Play();
    Frames(1, 0.25f);
    // The running "a" is left to finish. The rebuilt order begins with "a" again, so it is heard
    // twice before "b", and the missing entry between them is passed over.
    list->Play();  // the new order starts after "a"
    Frames(8, 0.25f);
    EXPECT_EQ(Calls(), "start 1 a 1,stop 1,start 2 a 1,stop 2,start 3 b 1,stop 3,start 4 a 1");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);  // the missing entry, once
}

TEST_F(AudioComponentsTest, ShuffledPlaylistKeepsItsOrderForEveryCycleUntilTheNextPlay) {
    auto* list = Engine::GameObject::Create("music")->AddComponent<TavoAudioPlaylist>();
    for (const char* n : {"a", "b", "c", "d", "e", "f"})
        list->_audioConfigs.push_back(Config(Clip(n, 0.25f)));
    list->_shuffle = true;
    // Seeded before Play, so the order it builds is the same on each run.
    Tavo::Core::Collections::ListExtension::ShuffleRandom().Seed(7);
    list->Play();
    auto order = [&] {
        std::string s;
        // Reads the queue from front to back. It dereferences the optional playlist, which holds a
        // value after Play and none after Stop.
        for (auto& c : *list->playlist()) s += c->clip->name();
        return s;
    };
    std::string first = order();
    EXPECT_NE(first, "abcdef");  // with this seed the shuffle moves something
    // A 0.25 s clip lasts one step, so twelve frames play six tracks twice.
    Frames(12, 0.25f);           // two whole cycles: the queue turns back to where it was
    EXPECT_EQ(order(), first);
    std::string played;
    // Picks the clip's letter out of each start entry. In "start 12 c 1" the number begins at
    // index 6, the search finds the space at 8, and the letter is at 9. The calls are read
    // directly here, so they aren't cleared.
    for (auto& c : backend->calls)
        if (c.rfind("start", 0) == 0) played += c.substr(c.find(' ', 6) + 1, 1);
    EXPECT_EQ(played, first + first);
}
