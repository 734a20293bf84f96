/*
 * Rebuilds each character from its source, compares the result with the committed skeleton, atlas
 * and page, and then checks that the committed meshes can be coloured. Sources are found by
 * listing the src folder, so a new one is covered without touching the test. A second test feeds
 * the maker small broken sources and looks for the reason in the exception. The comparison is
 * exact, so a change to the maker's output requires the characters to be made again.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "animated/draw/SkeletonDrawGroup.h"
#include "animated/maker/MeshCharacterMaker.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"

namespace fs = std::filesystem;
using namespace Pigmo::Minigames::AnimatedColoring;

namespace {
// Built from the source directory fixed at compile time, so the result does not depend on where
// the test is run.
fs::path Characters() { return fs::path(PIGMO_SOURCE_DIR) / "content" / "animated" / "characters"; }
}  // namespace

// The committed characters are what their sources make, and every colourable part is a
// disc-like mesh with its outline mesh on the one page.
TEST(MeshCharacterMaker, CommittedCharactersMatchTheirSourcesAndAreColourable) {
    int made = 0;
    for (const auto& entry : fs::directory_iterator(Characters() / "src")) {
        if (entry.path().extension() != ".json") continue;
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(entry.path()));
        Maker::MadeMeshCharacter c = Maker::MakeMeshCharacter(source, "animated/characters");
        SCOPED_TRACE(c.name);
        auto committed = nlohmann::json::parse(Engine::Files::ReadAllText(Characters() / (c.name + ".json")));
        // The made tree is dumped and parsed again, so its numbers are compared in the form a file
        // gives them and not as the maker held them in memory.
        EXPECT_EQ(nlohmann::json::parse(c.skeleton.dump()), committed) << "run skeletonmaker";
        auto atlas = nlohmann::json::parse(Engine::Files::ReadAllText(Characters() / (c.name + "_atlas.json")));
        EXPECT_EQ(nlohmann::json::parse(c.atlas.dump()), atlas);
        auto bytes = Engine::Files::ReadAllBytes(Characters() / (c.name + "_page.png"));
        Engine::Image page = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size());
        ASSERT_EQ(page.width, c.page.width);
        EXPECT_EQ(page.width, page.height);
        EXPECT_TRUE(page.pixels == c.page.pixels);

        int weighted = 0, lines = 0;
        for (const auto& slot : committed["slots"]) {
            std::string name = slot["name"];
            // The skin is keyed by slot and then by attachment, and both carry the same name.
            const auto& att = committed["skin"][name][name];
            EXPECT_EQ(att["type"], "mesh") << name;
            if (att.contains("weights")) ++weighted;
            // The length test comes first, so size() - 4 cannot wrap below zero, and a slot called
            // just "Line" is not counted. For "BodyLine" the comparison starts at position 4.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "Line") == 0) ++lines;
            OutlineLoop loop = TraceOutline(att["triangles"].get<std::vector<int>>());
            EXPECT_TRUE(loop.complete) << name;
            // A hole or a second island would clear complete; a single loop must also have exactly
            // kFanRays points.
            EXPECT_EQ(int(loop.indices.size()), Maker::kFanRays) << name;
        }
        // Half of the slots must be outlines, one for each fill: 20 slots need 10 names ending in
        // Line.
        EXPECT_EQ(lines * 2, int(committed["slots"].size()));
        EXPECT_GE(weighted, 1);
        for (const char* anim : {"idle", "jump", "menu"}) EXPECT_TRUE(committed["animations"].contains(anim)) << anim;
        ++made;
    }
    // Without a minimum, an empty source folder would skip the loop and pass.
    EXPECT_GE(made, 4);
}

// Each source goes wrong at a different stage: the name, the bone order, a part's shapes, and a
// weight chain with one bone.
TEST(MeshCharacterMaker, MalformedSourcesAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({})", "a source needs a name"},
        {R"({"name": "X", "bones": [{"name": "a", "parent": "b"}], "parts": []})", "comes before its parent"},
        {R"({"name": "X", "bones": [{"name": "a"}], "parts": [{"name": "P", "bone": "a", "shapes": []}]})",
         "no shapes"},
        {R"({"name": "X", "bones": [{"name": "a"}], "parts": [{"name": "P", "bone": "a", "weights": ["a"],
             "shapes": [{"circle": [0, 0, 5], "fill": "ffffff"}]}]})",
         "weight chain needs 2 bones"},
    };
    for (const auto& k : cases) {
        try {
            Maker::MakeMeshCharacter(nlohmann::json::parse(k.json), "x");
            // Reached only when the maker accepts the source. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << k.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(k.fragment), std::string::npos) << e.what();
        }
    }
}
