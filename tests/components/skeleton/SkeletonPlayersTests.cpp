/*
 * Runs small generated skeletons through the animation players and the sound event controller, and
 * checks what is played and in which order. The players are observed through the animation state's
 * start and complete events, the sounds through a recording audio controller that logs names
 * instead of playing. Simulated time is stepped in sixtieths of a second, so the clip lengths in
 * CritterData determine how many rounds fit into a test. Log lines are counted where a problem
 * should be reported once and not repeated.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "components/skeleton/SkeletonAnimationPlayer.h"
#include "components/skeleton/SkeletonGraphicPlayer.h"
#include "components/skeleton/SoundAnimationEventController.h"
#include "core/collections/ListExtension.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/Canvas.h"
#include "shell/configs/common/AudioConfigCollection.h"
#include "tests/common/RecordingAudio.h"
#include "tests/common/TestApp.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

using namespace Pigmo::Minigames::Components;

namespace {

// Three animations of 1 s, 0.5 s and 0.25 s; A fires an event whose string is "step" and one
// whose string matches nothing, C one with the string "land".
std::shared_ptr<Engine::SkeletonDataAsset> CritterData() {
    // "footstep" and "hum" carry strings that differ from their names, which lets the sound test
    // tell matching by string from matching by name. B has no events.
    auto doc = nlohmann::json::parse(R"({
      "type": "SkeletonData", "atlases": [{"ref": "sk/atlas"}],
      "bones": [{"name": "root"}],
      "slots": [],
      "skin": {},
      "events": {"footstep": {"string": "step"}, "land": {"string": "land"}, "hum": {"string": "nothing"}},
      "animations": {
        "A": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}},
              "events": [{"time": 0.25, "name": "footstep"}, {"time": 0.5, "name": "hum"}]},
        "B": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}]}}},
        "C": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 10}]}},
              "events": [{"time": 0.1, "name": "land"}]}
      }})");
    auto asset = std::make_shared<Engine::SkeletonDataAsset>();
    asset->data = TestSupport::MakeSkeletonData(doc);
    return asset;
}

using RecordingAudio = TestSupport::RecordingAudioController;

class SkeletonPlayersTest : public TestSupport::AppTest {
protected:
    // Counts matching lines, not occurrences: the comparison adds 0 or 1 per line.
    int LinesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : log.AllLines()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    // A sound config the recording controller will know by `name`.
    std::shared_ptr<Tavo::Audio::AudioConfig> Sound(const std::string& name) {
        auto c = std::make_shared<Tavo::Audio::AudioConfig>();
        // The key is the bare address, which does not keep the config alive; the caller has to
        // hold the returned pointer for the name to stay meaningful.
        soundNames[c.get()] = name;
        return c;
    }
    // The names of the entries as they start on track 0.
    void WatchStarts(Engine::AnimationState* state) {
        // Starts raised before this subscription are not recorded, so the moment of the call
        // decides whether the starting animation appears in the list.
        state->start.Subscribe([this](Engine::TrackEntry& e) { starts.push_back(e.animation().name); });
    }
    SkeletonAnimationPlayer* AddCritter(bool sequence, std::vector<std::string> names) {
        auto* g = Engine::GameObject::Create("Critter");
        // The scope lasts until the function returns, so both components and their settings are
        // made inside it and the caller receives the player after it has closed.
        Engine::App::BuildScope scope(app);
        auto* s = g->AddComponent<Engine::SkeletonAnimation>();
        s->skeletonDataAsset = CritterData();
        s->startingAnimation = "B";
        s->startingLoop = false;
        auto* p = g->AddComponent<SkeletonAnimationPlayer>();
        p->_sequence = sequence;
        p->_animNames = std::move(names);
        return p;
    }
    std::vector<std::string> starts;
    std::map<const Tavo::Audio::AudioConfig*, std::string> soundNames;
};

}  // namespace

TEST_F(SkeletonPlayersTest, InSequenceRestartPlaysTheListInOrderOverAndOver) {
    auto* player = AddCritter(true, {"A", "B", "C"});
    auto* state = player->GetComponent<Engine::SkeletonAnimation>()->state();
    // One frame passes before watching, which keeps the starting animation "B" out of the recorded
    // list.
    Frames(1);
    WatchStarts(state);
    player->Restart();
    // By clip length a round takes 1 + 0.5 + 0.25 = 1.75 s, and the first 2.75 s with A's
    // additional loop. The seventh start is thus due at about 4.5 s, well inside these 8 s.
    Frames(60 * 8, 1.0f / 60);
    ASSERT_GE(starts.size(), 7u);
    // The first round's A plays through one more loop: its successor is queued at its first loop's end.
    const std::vector<std::string> expected{"A", "B", "C", "A", "B", "C", "A"};
    EXPECT_EQ(std::vector<std::string>(starts.begin(), starts.begin() + 7), expected);
    // Entries from the list are set to loop, in contrast to the one RunAnimation starts below.
    EXPECT_TRUE(state->GetCurrent(0)->loop);

    // RunAnimation plays one name once, replacing what plays.
    starts.clear();
    player->RunAnimation("C");
    // No frame is stepped in between: the start event arrives during the call.
    EXPECT_EQ(starts, (std::vector<std::string>{"C"}));
    EXPECT_FALSE(state->GetCurrent(0)->loop);
}

TEST_F(SkeletonPlayersTest, ShuffledPicksComeInRoundsHoldingEveryNameOnce) {
    // A fixed seed makes the picks the same on every run; the checks below hold for whatever order
    // it yields.
    Tavo::Core::Collections::ListExtension::ShuffleRandom().Seed(7);
    auto* player = AddCritter(false, {"A", "B", "C"});
    auto* state = player->GetComponent<Engine::SkeletonAnimation>()->state();
    Frames(1);
    std::vector<int> picks;
    // Records positions in the name list, 0 to 2, read each time an entry completes.
    state->complete.Subscribe([&](Engine::TrackEntry&) { picks.push_back(player->AnimIndex()); });
    Frames(60 * 12, 1.0f / 60);
    ASSERT_GE(picks.size(), 9u);
    // Looks at picks 0-2, 3-5 and 6-8. A repeated pick within a round would leave fewer than three
    // values in the set and fail the comparison.
    for (size_t round = 0; round + 3 <= 9; round += 3) {
        std::set<int> seen(picks.begin() + long(round), picks.begin() + long(round) + 3);
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "round " << round / 3;
    }
}

TEST_F(SkeletonPlayersTest, AnEmptyListOrAnUnknownNameIsReportedOnceAndSkipped) {
    auto* empty = AddCritter(true, {});
    Frames(1);
    empty->Restart();
    // Two seconds are four times the starting animation's 0.5 s, so the empty list is exercised
    // beyond the Restart call alone.
    Frames(120, 1.0f / 60);
    EXPECT_TRUE(log.Contains("no animation names"));

    auto* player = AddCritter(true, {"A", "Jump", "B"});
    auto* state = player->GetComponent<Engine::SkeletonAnimation>()->state();
    Frames(1);
    WatchStarts(state);
    player->Restart();
    Frames(60 * 6, 1.0f / 60);
    // A and B together last 1.5 s, so 6 s bring the sequence past "Jump" repeatedly, yet it is
    // logged a single time.
    EXPECT_EQ(LinesWith("no animation 'Jump'"), 1);
    for (const std::string& s : starts) EXPECT_NE(s, "Jump");
    // B stands behind the unknown name, so its start shows that the sequence goes on past the gap.
    // The starting B came before WatchStarts and cannot satisfy this.
    EXPECT_NE(std::find(starts.begin(), starts.end(), "B"), starts.end());
}

TEST_F(SkeletonPlayersTest, TheGraphicPlayerCyclesTheUserInterfaceSkeleton) {
    auto* canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UI::Canvas>();
    auto* g = Engine::GameObject::Create("Card", canvasObject->transform());
    SkeletonGraphicPlayer* player = nullptr;
    {
        Engine::App::BuildScope scope(app);
        auto* graphic = g->AddComponent<Engine::UI::SkeletonGraphic>();
        graphic->skeletonDataAsset = CritterData();
        graphic->startingAnimation = "C";
        graphic->startingLoop = false;
        player = g->AddComponent<SkeletonGraphicPlayer>();
        player->_sequence = true;
        player->_animNames = {"B", "C"};
    }
    // No frame has run yet, so the starting "C" is recorded first; the list then begins at its top
    // with "B".
    WatchStarts(g->GetComponent<Engine::UI::SkeletonGraphic>()->state());
    Frames(60 * 3, 1.0f / 60);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(starts.begin(), starts.begin() + 3),
              (std::vector<std::string>{"C", "B", "C"}));
}

TEST_F(SkeletonPlayersTest, SoundEventsMatchTheEventsStringValueAndTheFirstEntryWins) {
    RecordingAudio* audio = nullptr;
    {
        auto* host = Engine::GameObject::Create("Audio");
        audio = host->AddComponent<RecordingAudio>();
        // The same recorder is bound under both the controller base and the sound interface,
        // before the critter is built.
        app.container().Bind<Pigmo::Controllers::Audio::AudioControllerBase>(audio);
        app.container().Bind<Pigmo::Minigames::Components::ISoundPlayer, Pigmo::Controllers::Audio::AudioControllerBase>(audio);
    }
    auto landings = std::make_shared<Pigmo::Configs::Common::AudioConfigCollection>();
    // With a single entry the collection has just one sound to give, so the expected name is
    // certain.
    landings->_audioConfigList = {Sound("Land1")};
    auto* g = Engine::GameObject::Create("Critter");
    {
        Engine::App::BuildScope scope(app);
        auto* s = g->AddComponent<Engine::SkeletonAnimation>();
        s->skeletonDataAsset = CritterData();
        s->startingAnimation = "A";
        auto* sounds = g->AddComponent<SoundAnimationEventController>();
        // The "land" row has no fixed sound and falls back to its collection. The "nothing" row
        // does match the "hum" event, but its collection is empty and so no sound results.
        sounds->_soundEvents = {
            {"footstep", nullptr, Sound("ByName")},  // the event's name, not its string: never matches
            {"step", landings, Sound("Step")},       // the fixed sound wins
            {"step", nullptr, Sound("Duplicate")},   // behind the first match: never plays
            {"land", landings, nullptr},
            {"nothing", std::make_shared<Pigmo::Configs::Common::AudioConfigCollection>(), nullptr},
        };
    }
    // Assigned after the last Sound() call, so the recorder knows every config this test made.
    audio->names = soundNames;
    Frames(60, 1.0f / 60);  // A's first loop: "step" at 0.25 s, "nothing" at 0.5 s
    EXPECT_EQ(audio->played, (std::vector<std::string>{"Step"}));
    g->GetComponent<Engine::SkeletonAnimation>()->state()->SetAnimation(0, "C", false);
    // 20 frames are about 0.33 s, past C's "land" event at 0.1 s.
    Frames(20, 1.0f / 60);
    EXPECT_EQ(audio->played, (std::vector<std::string>{"Step", "Land1"}));

    // Any caller may ask by name; an unknown name is silence.
    g->GetComponent<SoundAnimationEventController>()->AnimationEvent("land");
    // Matching is case-sensitive: "Land" finds no row, so the third sound comes from the "land"
    // call above.
    g->GetComponent<SoundAnimationEventController>()->AnimationEvent("Land");
    EXPECT_EQ(audio->played.size(), 3u);
}

TEST_F(SkeletonPlayersTest, WithoutASoundServiceEventsAreSilentAndSaidOnce) {
    // No audio controller is bound in this test, which leaves the event row without a service to
    // play through.
    auto* g = Engine::GameObject::Create("Critter");
    {
        Engine::App::BuildScope scope(app);
        auto* s = g->AddComponent<Engine::SkeletonAnimation>();
        s->skeletonDataAsset = CritterData();
        s->startingAnimation = "A";
        g->AddComponent<SoundAnimationEventController>()->_soundEvents = {{"step", nullptr, Sound("Step")}};
    }
    // 150 frames are 2.5 s, two and a half lengths of A, and still a single line may be logged.
    Frames(150, 1.0f / 60);
    EXPECT_EQ(LinesWith("no sound service"), 1);
}
