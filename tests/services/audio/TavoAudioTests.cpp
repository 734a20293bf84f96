/*
 * Plays clips through a TavoAudio component, steps frames by hand and checks what starts, stops,
 * pauses and gets recycled. The fixture wires four mixer groups and one template source into the
 * component; the tests read results from the player's entry list, the recorded source calls and
 * the trace. Stopping a sound and recycling its entry are separate events: a routine awaiting a
 * play resumes at the recycle, which Stop leaves to the next frame but StopChannel and Clear do
 * during the call. Reading Calls() also empties the record, so some tests call it just to drop
 * earlier entries.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/asyncs/Promise.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/scene/GameObject.h"
#include "services/audio/TavoAudio.h"
#include "services/audio/TavoAudioExtensions.h"
#include "tests/services/audio/AudioFixture.h"

using namespace Tavo::Audio;
using Tavo::Core::Asyncs::Promise;

namespace {

// Records when the awaited play ends.
Promise<> Await(Promise<> play, TestSupport::Trace* trace, std::string name) {
    // A routine terminated while it waits here never writes its trace entry. The name is taken by
    // value because the coroutine outlives the temporary string passed in.
    co_await play;
    (*trace)(name + " done");
}

class TavoAudioTest : public AudioTests::AudioFixture {
protected:
    // The groups and the template must exist before AddConfigured, because its callback copies
    // their pointers into the component.
    TavoAudioTest() {
        mixer = std::make_shared<Engine::AudioMixer>("Game");
        master = mixer->AddGroup("Master");
        voice = mixer->AddGroup("Voice");
        fx = mixer->AddGroup("FX");
        ui = mixer->AddGroup("UI");
        // The template hangs below the component's own object, so searches through the children
        // count it along with the pooled sources.
        auto* go = Engine::GameObject::Create("Audio");
        auto* proto =
            Engine::GameObject::Create("Source", go->transform())->AddComponent<Engine::AudioSource>();
        proto->playOnAwake = false;
        audio = AddConfigured<TavoAudio>(go, [&](TavoAudio& a) {
            a._voice = voice;
            a._fx = fx;
            a._ui = ui;
            a._defaultOutput = master;
            a._prototype = proto;
            a.mixer = mixer;
        });
    }
    // 0.25 s frames: a 0.5 s clip ends in the second frame and is recycled in it.
    void Frame() { Frames(1, 0.25f); }
    // Counts paused sounds too, and stopped ones until they are recycled.
    size_t Listed() { return audio->Player().entries().size(); }

    // The group pointers below are raw and come from this mixer, so it is held for the whole test.
    Engine::AudioMixerPtr mixer;
    Engine::AudioMixerGroup *master, *voice, *fx, *ui;
    TavoAudio* audio;
    Engine::AudioClipPtr tap = Clip("tap", 0.5f), hello = Clip("hello", 0.5f), song = Clip("song", 0.5f);
};

}  // namespace

TEST_F(TavoAudioTest, SameClipTwiceIsTwoEntriesUnderOneKeyAndSourcesAreReused) {
    audio->PlayFx(tap);
    audio->PlayUI(tap);
    EXPECT_EQ(Listed(), 2u);
    EXPECT_TRUE(audio->IsChannelBusy(fx));
    EXPECT_TRUE(audio->IsChannelBusy(ui));

    // One description of the clip stops both entries, though they play on different groups.
    audio->Stop(AudioInfo(*Config(tap)));
    EXPECT_TRUE(audio->IsPlaying(tap));  // until the next frame recycles both
    EXPECT_TRUE(audio->IsChannelBusy(fx));
    Frame();
    EXPECT_FALSE(audio->IsPlaying(tap));
    EXPECT_FALSE(audio->IsChannelBusy(fx));

    // Idle sources are taken before new ones are made, and they sleep while idle.
    audio->PlayVoice(hello);
    audio->PlayVoice(hello);
    audio->PlayVoice(hello);
    // The two sources freed above serve the first two plays and the third play makes one more: 2 +
    // 1 = 3.
    EXPECT_EQ(audio->Player().pool().CreatedCount(), 3u);
    Frames(2, 0.25f);
    EXPECT_EQ(Listed(), 0u);
    EXPECT_EQ(audio->Player().pool().IdleCount(), 3u);
    // With true the search includes inactive objects: three idle sources plus the template. With
    // false the sleeping sources drop out.
    EXPECT_EQ(audio->gameObject()->GetComponentsInChildren<Engine::AudioSource>(true).size(), 4u);
    EXPECT_EQ(audio->gameObject()->GetComponentsInChildren<Engine::AudioSource>(false).size(),
              1u);  // the template
}

TEST_F(TavoAudioTest, OutputFallsBackToTheDefaultThenToTheMainOutput) {
    audio->PlayChannel(tap, nullptr);
    EXPECT_EQ(audio->Player().entries().back().Output(), master);
    // A group named in the description wins over the default output, which is still set here.
    auto info = AudioInfo(*Config(song, 0.5f, false, voice));
    audio->Play(info);
    EXPECT_EQ(audio->Player().entries().back().Output(), voice);
    audio->_defaultOutput = nullptr;
    audio->Clear();
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<TavoAudio>();
    bare->PlayFx(tap);  // no groups at all: the main output
    EXPECT_EQ(bare->Player().entries().back().Output(), nullptr);
    // An entry reads as source number, clip and volume. Clear stops the newest sound first, and
    // the numbering runs on across components, so the bare one starts source 3.
    EXPECT_EQ(Calls(), "start 1 tap 1,start 2 song 0.5,stop 2,stop 1,start 3 tap 1");
}

TEST_F(TavoAudioTest, AwaitedPlayEndsWhenTheEntryIsRecycled) {
    auto ended = Await(audio->PlayVoiceAsync(hello), &trace, "ended");
    Frame();
    EXPECT_EQ(trace.Joined(), "");
    Frame();  // the clip ends in this frame's time step; the update recycles it
    EXPECT_EQ(trace.Joined(), "ended done");
    trace.Clear();

    auto stopped = Await(audio->PlayAsync(AudioInfo(*Config(song))), &trace, "stopped");
    // This description is built anew, so Stop finds the sound by content and not by the identity
    // of the object that was played.
    audio->Stop(AudioInfo(*Config(song)));
    EXPECT_EQ(trace.Joined(), "");  // not during Stop
    Frame();
    EXPECT_EQ(trace.Joined(), "stopped done");
    trace.Clear();

    auto loop = Await(audio->PlayAsync(AudioInfo(*Config(song, 1, true, fx))), &trace, "loop");
    auto cleared = Await(audio->PlayVoiceAsync(tap), &trace, "cleared");
    // Two seconds in all: the half-second tap ends early on, while the loop would have wrapped
    // several times.
    Frames(8, 0.25f);
    EXPECT_EQ(trace.Joined(), "cleared done");  // a looping sound never ends by itself
    audio->StopChannel(fx);
    EXPECT_EQ(trace.Joined(), "cleared done,loop done");  // during the call
    auto more = Await(audio->PlayVoiceAsync(tap), &trace, "more");
    audio->Clear();
    EXPECT_EQ(trace.Joined(), "cleared done,loop done,more done");
}

TEST_F(TavoAudioTest, TerminatingAnAwaitedPlayStopsItsSoundAtOnce) {
    auto play = audio->PlayVoiceAsync(hello);
    auto waiting = Await(play, &trace, "voice");
    // Drops the recorded start, so that the next read shows only what Terminate causes.
    Calls();
    // Ending the outer routine reaches the play it awaits: the source stops at once, but the entry
    // stays listed until the next frame.
    waiting.Terminate();
    EXPECT_EQ(Calls(), "stop 1");
    EXPECT_TRUE(audio->IsPlaying(hello));
    Frame();
    EXPECT_FALSE(audio->IsPlaying(hello));
    EXPECT_EQ(trace.Joined(), "");  // the terminated routine never resumes
}

TEST_F(TavoAudioTest, PauseAllAndResumeContinueWhereTheSoundsStopped) {
    audio->PlayFx(tap);
    auto done = Await(audio->PlayVoiceAsync(hello), &trace, "voice");
    Frame();
    audio->PauseAll();
    // One and a half seconds pass while each clip has only 0.25 s left, so an unprotected entry
    // would be gone by now.
    Frames(6, 0.25f);  // paused: not playing, but protected
    EXPECT_EQ(Listed(), 2u);
    audio->Resume();
    Frame();  // the remaining quarter second runs out
    EXPECT_EQ(Listed(), 0u);
    EXPECT_EQ(trace.Joined(), "voice done");
    // Nobody calls Stop here; the last two stops come from the clips running out.
    EXPECT_EQ(Calls(), "start 1 tap 1,start 2 hello 1,pause 1,pause 2,resume 1,resume 2,stop 1,stop 2");
}

TEST_F(TavoAudioTest, APauseOfAnotherChannelKeepsTheFirstPausedAndResumeBringsBothBack) {
    auto fxDone = Await(audio->PlayAsync(AudioInfo(*Config(tap, 1, false, fx))), &trace, "fx");
    audio->PlayUI(hello);
    audio->PauseChannel(fx);
    Frame();
    EXPECT_EQ(Listed(), 2u);
    // The second pause must add to the paused set. If it replaced it, the silent fx sound would
    // look finished and be recycled.
    audio->PauseChannel(ui);
    Frames(3);
    EXPECT_EQ(Listed(), 2u);  // both paused, neither recycled
    EXPECT_EQ(trace.Joined(), "");
    EXPECT_TRUE(audio->IsChannelBusy(fx));
    audio->Resume();
    EXPECT_TRUE(audio->IsPlaying(tap));
    EXPECT_TRUE(audio->IsPlaying(hello));
    Frames(8, 0.25f);
    EXPECT_EQ(trace.Joined(), "fx done");
}

TEST_F(TavoAudioTest, ASoundStoppedWhilePausedDoesNotComeBackOnResume) {
    audio->PlayFx(tap);
    audio->PauseAll();
    // A pause protects an entry from recycling; Stop has to withdraw that protection, or the entry
    // would stay and Resume would restart it.
    audio->Stop(AudioInfo(*Config(tap)));
    Frame();
    EXPECT_FALSE(audio->IsPlaying(tap));
    Calls();
    audio->Resume();
    EXPECT_EQ(Calls(), "");
}

TEST_F(TavoAudioTest, VoiceLockKeepsTheVoiceChannelBusyUntilClear) {
    EXPECT_FALSE(audio->IsVoiceChannelBusy());
    // The lock alone makes the voice channel busy, with no sound playing, and leaves the other
    // channels alone.
    audio->SetVoiceChannelLocked(true);
    EXPECT_TRUE(audio->IsVoiceChannelBusy());
    EXPECT_FALSE(audio->IsChannelBusy(fx));
    audio->PlayVoice(hello);
    audio->StopVoiceChannel();
    // No frame has run: the channel stop removes the entry itself.
    EXPECT_EQ(Listed(), 0u);
    EXPECT_TRUE(audio->IsVoiceChannelBusy());  // a channel stop keeps the lock
    audio->Clear();
    EXPECT_FALSE(audio->IsVoiceChannelBusy());
}

TEST_F(TavoAudioTest, RoutinesResumedDuringARecycleMayStartAndStopSounds) {
    // The resumed routine plays a new sound and clears another that is below the walk.
    struct Chain {
        // A static function with parameters, since a coroutine keeps copies of its parameters,
        // whereas a lambda's captures live only as long as the lambda object.
        static Promise<> Run(TavoAudio* audio, Engine::AudioClipPtr next, Engine::AudioClipPtr drop,
                             TestSupport::Trace* trace) {
            co_await audio->PlayVoiceAsync(next);
            (*trace)("first done");
            // Runs while the update is walking the entries and removes both ui sounds, which were
            // listed before the one being recycled. The walk must cope with a list that shrinks
            // and then grows under it.
            audio->StopChannel(audio->_ui);
            audio->PlayFx(drop);
        }
    };
    audio->PlayUI(song);
    audio->PlayUI(song);
    auto chain = Chain::Run(audio, hello, tap, &trace);
    Frames(2, 0.25f);
    EXPECT_EQ(trace.Joined(), "first done");
    ASSERT_EQ(Listed(), 1u);  // only the sound started during the walk, not yet visited
    EXPECT_TRUE(audio->IsPlaying(tap));
    Frames(2, 0.25f);
    EXPECT_EQ(Listed(), 0u);
}

TEST_F(TavoAudioTest, AThrowingSubscriberIsLoggedAndThePlayStands) {
    audio->PlayAudio.Subscribe([&](const PlayAudioEventArgs& a) { trace("first " + a.Clip->name()); });
    // The exception ends the notification here, so the third subscriber is not reached, yet the
    // sound keeps its entry and its group.
    audio->PlayAudio.Subscribe([](const PlayAudioEventArgs&) { throw std::runtime_error("listener broke"); });
    audio->PlayAudio.Subscribe([&](const PlayAudioEventArgs&) { trace("never"); });
    audio->PlayFx(tap);
    EXPECT_EQ(trace.Joined(), "first tap");
    EXPECT_TRUE(log.Contains("listener broke"));
    EXPECT_TRUE(audio->IsPlaying(tap));
    EXPECT_EQ(audio->Player().entries().back().Output(), fx);
}

TEST_F(TavoAudioTest, MissingDescriptionsAndClipsPlayNothingAndAwaitNothing) {
    TavoAudioExtensions::Play(*audio, nullptr);
    TavoAudioExtensions::Stop(*audio, nullptr);
    EXPECT_TRUE(TavoAudioExtensions::PlayAsync(*audio, nullptr).IsCompleted());
    EXPECT_TRUE(TavoAudioExtensions::PlayAsync(*audio, Config(nullptr)).IsCompleted());
    audio->PlayVoice(nullptr);
    EXPECT_TRUE(audio->PlayVoiceAsync(nullptr).IsCompleted());
    EXPECT_EQ(Listed(), 0u);
    EXPECT_EQ(Calls(), "");
    // A missing description or clip is an accepted input, so nothing is logged about it.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Warning), 0u);

    // A description is copied at the play: later edits do not reach the sound.
    auto config = Config(song, 0.5f);
    auto p = TavoAudioExtensions::PlayAsync(*audio, config);
    config->volume = 1;
    config->clip = tap;
    EXPECT_EQ(Calls(), "start 1 song 0.5");
    Frames(2, 0.25f);
    EXPECT_TRUE(p.IsCompleted());
}

TEST_F(TavoAudioTest, ADestroyedSourceIsRecycledAndNeverReused) {
    auto done = Await(audio->PlayVoiceAsync(hello), &trace, "voice");
    Engine::AudioSource* source = audio->Player().entries().back().audioSource.get();
    // Takes the source away behind the player's back. The await must still complete, and the dead
    // source must not go back to the idle ones.
    Engine::Destroy(source->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(trace.Joined(), "voice done");
    audio->PlayFx(tap);
    EXPECT_NE(audio->Player().entries().back().audioSource.get(), nullptr);
    // The destroyed source counts as created but cannot be reused, so the second play makes
    // another: 1 + 1 = 2.
    EXPECT_EQ(audio->Player().pool().CreatedCount(), 2u);
}

TEST_F(TavoAudioTest, DestructionCompletesAwaitedPlaysAndLaterPlaysDoNothing) {
    // The routine resumed by the destroy-time clear tries to play again.
    struct Again {
        static Promise<> Run(TavoAudio* audio, Engine::AudioClipPtr clip, TestSupport::Trace* trace) {
            co_await audio->PlayVoiceAsync(clip);
            // Runs while the component is being torn down. Both this play and the awaited one
            // below must be refused, and the refused await must come back completed, or its caller
            // would wait forever.
            audio->PlayFx(clip);
            auto next = audio->PlayVoiceAsync(clip);
            (*trace)(next.IsCompleted() ? "second completed at once" : "second pending");
            (*trace)(audio->IsPlaying(clip) ? "playing" : "silent");
        }
    };
    auto again = Again::Run(audio, hello, &trace);
    // A raw pointer cannot tell that its object is gone; this handle turns false once it is.
    Engine::Ref<TavoAudio> ref = audio;
    Engine::Destroy(audio->gameObject());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(trace.Joined(), "second completed at once,silent");
    // A single start proves that neither of the two later plays reached a source.
    EXPECT_EQ(Calls(), "start 1 hello 1,stop 1");
}
