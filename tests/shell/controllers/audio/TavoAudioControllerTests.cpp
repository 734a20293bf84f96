/*
 * These tests drive the audio controller and the music player against a backend that records its
 * calls instead of making sound. Sounds described by configurations loaded from the content folder
 * go through the controller to the mixer's channels or to a separate source for awaited sounds,
 * and what reaches the backend is compared as text. Fake saves and loading services are bound in
 * the app's container, so the tests can choose the saved sound setting and announce a scene load.
 * The services have to be bound before the controller or music player is built.
 */
#include <memory>

#include <gtest/gtest.h>

#include "core/asyncs/Planner.h"
#include "core/asyncs/PromiseMethodBuilder.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "services/audio/AudioAssets.h"
#include "shell/configs/common/AudioConfigCollection.h"
#include "shell/controllers/audio/MusicPlayer.h"
#include "shell/controllers/audio/TavoAudioController.h"
#include "shell/loading/LoadingControllerBase.h"
#include "shell/saves/SavesControllerBase.h"
#include "tests/common/TestApp.h"

using namespace Pigmo::Controllers;
using Pigmo::Controllers::Audio::TavoAudioController;

namespace {

class FakeSaves : public Saves::SavesControllerBase {
public:
    // Public and shared, so a test can change the sound setting before the controller reads it.
    std::shared_ptr<Pigmo::Configs::Saves::Settings::SettingsData> settings =
        std::make_shared<Pigmo::Configs::Saves::Settings::SettingsData>();
    std::shared_ptr<Pigmo::Configs::Saves::Main::MainData> GetMainData() override { return nullptr; }
    void SaveMainData() override {}
    std::shared_ptr<Pigmo::Configs::Saves::Settings::SettingsData> GetSettingsData() override {
        return settings;
    }
    void SaveSettingsData() override {}
    std::shared_ptr<Pigmo::Configs::Saves::Progress::ProgressData> GetProgressData() override {
        return nullptr;
    }
    void SaveProgressData() override {}
    void LoadAll() override {}
    void SaveAll() override {}
    void ClearAll() override {}
};

class FakeLoading : public Loading::LoadingControllerBase {
public:
    // Loads nothing and just raises the event inside the call, so listeners have already reacted
    // when LoadScene returns.
    void LoadScene(const Engine::AssetRef&) override { OnSceneLoadingStarted.Raise(); }
    void LoadScene(const Engine::AssetRef& s, Pigmo::UI::LoadingScreens::LoadingScreenType) override {
        LoadScene(s);
    }
    void ReloadCurrentScene() override {}
    void Initialize() override {}
};

// Turns the end of a state into a trace entry. The shared pointer is taken by value because a
// coroutine outlives the call that started it, and its own copy keeps the state alive across the
// suspension.
Tavo::Core::Asyncs::Promise<> AwaitState(std::shared_ptr<Tavo::Core::Asyncs::AsyncState> state,
                                         TestSupport::Trace* trace) {
    co_await state;
    (*trace)("state ended");
}

class TavoAudioControllerTest : public TestSupport::AppTest {
protected:
    TavoAudioControllerTest() {
        auto b = std::make_unique<Engine::NullAudioBackend>();
        // The raw pointer is taken before ownership moves to the audio system. It is used for
        // reading the call list and must not be deleted here.
        backend = b.get();
        Engine::AudioSystem::Current().SetBackend(std::move(b));
        Tavo::Audio::RegisterAudioAssetTypes();
        Pigmo::Configs::Common::AudioConfigCollection::Register();
        Engine::Platform::SetContentPath(std::filesystem::path(PIGMO_SOURCE_DIR) / "content");
        auto* services = Engine::GameObject::Create("Services");
        saves = services->AddComponent<FakeSaves>();
        loading = services->AddComponent<FakeLoading>();
        app.container().Bind<Saves::SavesControllerBase, FakeSaves>(saves);
        app.container().Bind<Loading::LoadingControllerBase, FakeLoading>(loading);
    }
    // The content path is a static setting, so it is cleared here to keep it from leaking into
    // later tests.
    ~TavoAudioControllerTest() override { Engine::Platform::SetContentPath({}); }

    TavoAudioController* BuildController() {
        Engine::App::BuildScope scope(app);
        auto* c = TavoAudioController::Build(Engine::GameObject::Create("App")->transform());
        app.container().Bind<Audio::AudioControllerBase, TavoAudioController>(c);
        return c;
    }
    // The active flag is applied before the component is added, so a player can be created on an
    // object that is already inactive. The music is assigned right after, before a frame is
    // stepped.
    Audio::MusicPlayer* BuildMusic(bool active = true) {
        Engine::App::BuildScope scope(app);
        auto* go = Engine::GameObject::Create("Music");
        go->SetActive(active);
        auto* m = go->AddComponent<Audio::MusicPlayer>();
        m->_music = Config("MusicMenu");
        return m;
    }
    std::shared_ptr<Tavo::Audio::AudioConfig> Config(const std::string& name) {
        return Engine::Resources::Load<Tavo::Audio::AudioConfig>("audio/" + name);
    }
    float Master(TavoAudioController* c) { return c->mixer->master()->volume(); }
    // Joins the recorded calls with commas and then empties the list, so each comparison covers
    // just what happened since the previous one.
    std::string Calls() {
        std::string s;
        for (auto& c : backend->calls) s += (s.empty() ? "" : ",") + c;
        backend->calls.clear();
        return s;
    }

    Engine::NullAudioBackend* backend;
    FakeSaves* saves;
    FakeLoading* loading;
};

}  // namespace

TEST_F(TavoAudioControllerTest, TheSavedSettingDecidesTheMixFromTheStart) {
    // The unbound row has to come last, since the loop does not bind the saves again. Its setting
    // is false, yet full volume is expected, which shows that the record is not consulted.
    struct Case {
        bool bound, enableSounds;
        float master;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, false, 1}};  // no settings record: sound on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bound << c.enableSounds);
        saves->settings->enableSounds = c.enableSounds;
        if (!c.bound) app.container().Unbind<Saves::SavesControllerBase>();
        auto* controller = BuildController();
        // Half volume matches neither expected result, so both 0 and 1 prove that Initialize moved
        // the mixer.
        controller->mixer->master()->set_volume(0.5f);
        controller->Initialize();
        EXPECT_FLOAT_EQ(Master(controller), c.master);
    }
}

TEST_F(TavoAudioControllerTest, SoundSwitchMovesTheSnapshotAtOnceAndAMissingOneIsLogged) {
    auto* controller = BuildController();
    controller->EnableSounds(false);
    EXPECT_FLOAT_EQ(Master(controller), 0);
    controller->EnableSounds(true);
    EXPECT_FLOAT_EQ(Master(controller), 1);
    // Without the snapshot there is nothing to switch to, so the master stays at 1 from the step
    // before and the problem shows up just in the log.
    controller->_mutedSnapshot = nullptr;
    controller->EnableSounds(false);
    EXPECT_FLOAT_EQ(Master(controller), 1);
    EXPECT_TRUE(log.Contains("no muted snapshot"));
}

TEST_F(TavoAudioControllerTest, PlayStopAndClearGoThroughTheChannels) {
    auto* controller = BuildController();
    auto tap = Config("Tap"), cry = Config("CryCat");
    controller->Play(tap);
    controller->Play(cry);
    // A null configuration is ignored: the call list at the end holds two starts, not three.
    controller->Play(nullptr);
    auto* audio = controller->tavoAudio();
    EXPECT_TRUE(audio->IsChannelBusy(controller->mixer->FindGroup("UI")));
    EXPECT_TRUE(audio->IsVoiceChannelBusy());
    // Stop picks out the sound by its configuration, so the cat, started as number 2, ends while
    // the tap, number 1, goes on until Clear. That gives the order "stop 2,stop 1" below.
    controller->Stop(cry);
    Frames(1);
    EXPECT_FALSE(audio->IsPlaying(cry->clip));
    EXPECT_TRUE(audio->IsPlaying(tap->clip));
    controller->Clear();
    EXPECT_FALSE(audio->IsPlaying(tap->clip));
    EXPECT_EQ(Calls(), "start 1 Tap 1,start 2 CryCat 1,stop 2,stop 1");
}

TEST_F(TavoAudioControllerTest, ASecondPlayAsyncEndsTheFirstAndOnlyTheSecondPlays) {
    auto* controller = BuildController();
    auto first = controller->PlayAsync(Config("CryOwl"));
    // The returned promise is kept in a local for the rest of the test while the coroutine waits
    // on the first state.
    auto waiting = AwaitState(first, &trace);
    Frames(1);
    // Awaited sounds share one source, so the second has to stop the first. Whoever waits on the
    // first state is released rather than left hanging, although its clip was cut short.
    auto second = controller->PlayAsync(Config("CryDog"));
    Frames(1);
    EXPECT_EQ(trace.Joined(), "state ended");
    EXPECT_EQ(Calls(), "start 1 CryOwl 1,stop 1,start 2 CryDog 1");
    EXPECT_EQ(controller->asyncAudioSource()->clip()->name(), "CryDog");
    EXPECT_FALSE(second->isComplete());
    Frames(40);  // 0.6 s of dog
    EXPECT_TRUE(second->isComplete());
}

TEST_F(TavoAudioControllerTest, StopAsyncEndsOnlyTheLastSound) {
    auto* controller = BuildController();
    auto owl = Config("CryOwl");
    auto state = controller->PlayAsync(owl);
    Frames(1);
    controller->StopAsync(Config("CryDog"));  // another description: nothing
    Frames(1);
    EXPECT_TRUE(controller->asyncAudioSource()->isPlaying());
    // Stopping takes effect inside the call, with no frame in between. The extra StopAsync that
    // follows finds nothing playing and adds no second stop to the list.
    controller->StopAsync(owl);
    EXPECT_FALSE(controller->asyncAudioSource()->isPlaying());
    controller->StopAsync();  // nothing left to stop
    EXPECT_EQ(Calls(), "start 1 CryOwl 1,stop 1");
}

TEST_F(TavoAudioControllerTest, MusicPlaysWhileEnabledAndStopsWhenALoadStarts) {
    BuildController();
    auto* music = BuildMusic();
    Frames(1);
    EXPECT_EQ(Calls(), "start 1 MusicMenu 0.6 loop");
    // Switching the object off and on restarts the music as a new sound: number 1 is stopped and
    // number 2 started, with no frame stepped between.
    music->SetActive(false);
    music->SetActive(true);
    EXPECT_EQ(Calls(), "stop 1,start 2 MusicMenu 0.6 loop");
    loading->LoadScene(Engine::AssetRef("Scenes/MainMenu"));
    EXPECT_EQ(Calls(), "stop 2");
    // The player's object is still active, so these frames check that it does not start the music
    // again once a load has begun.
    Frames(2);
    EXPECT_EQ(Calls(), "");
}

TEST_F(TavoAudioControllerTest, WithSoundsOffTheMusicNeverStarts) {
    // Has to be set before Initialize, which reads the setting; the music player made afterwards
    // then finds sound disabled.
    saves->settings->enableSounds = false;
    auto* controller = BuildController();
    controller->Initialize();
    BuildMusic();
    Frames(1);
    // Since nothing was started, the load event must not send a stop to the backend either.
    loading->LoadScene(Engine::AssetRef("Scenes/MainMenu"));
    EXPECT_EQ(Calls(), "");
}

TEST_F(TavoAudioControllerTest, AudioConfigCollectionIndexesAndDrawsItsEntries) {
    auto notes =
        Engine::Resources::Load<Pigmo::Configs::Common::AudioConfigCollection>("audio/InstrumentNotes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->Length(), 8);
    EXPECT_EQ(notes->operator[](0)->clip->name(), "Note1");
    // With 8 entries the valid indexes are 0 to 7. The first index past the end and a negative one
    // both give null instead of reading outside the list.
    EXPECT_EQ(notes->operator[](8), nullptr);
    EXPECT_EQ(notes->operator[](-1), nullptr);
    EXPECT_NE(notes->RandomAudioConfig(), nullptr);
    Pigmo::Configs::Common::AudioConfigCollection empty;
    // A random draw from an empty collection gives null, so callers have to be ready for it.
    EXPECT_EQ(empty.RandomAudioConfig(), nullptr);
}

TEST_F(TavoAudioControllerTest, WithoutItsPlayerTheControllerLogsOnceAndStaysSilent) {
    Engine::App::BuildScope scope(app);
    // Adding the component directly skips Build, so no player object exists below the controller.
    auto* controller = Engine::GameObject::Create("Lonely")->AddComponent<TavoAudioController>();
    controller->Play(Config("Tap"));
    controller->Play(Config("Tap"));
    controller->Clear();
    // Two plays and a clear all meet the missing player, but one error is logged in total, so
    // repeated taps do not flood the log.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no TavoAudio below the controller"));
}
