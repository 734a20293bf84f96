// The collectible animals' backgrounds: each source under content/rewards/src must make exactly
// the committed pictures, and a broken source must say what is wrong.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "rewards/maker/BackgroundMaker.h"

using namespace Pigmo::Rewards::Maker;

namespace {
// Built from the source directory fixed at compile time, so the test can run from any working
// directory.
const std::filesystem::path Rewards = std::filesystem::path(PIGMO_SOURCE_DIR) / "content/rewards";
}  // namespace

TEST(BackgroundMaker, CommittedBackgroundsMatchTheirSources) {
    int count = 0;
    for (const auto& e : std::filesystem::directory_iterator(Rewards / "src")) {
        if (e.path().extension() != ".json") continue;
        auto source = nlohmann::json::parse(Engine::Files::ReadAllText(e.path()));
        std::string name = source["name"];
        SCOPED_TRACE(name);
        struct Size {
            std::string file;
            // Both pictures are rendered from the source at their own size; the small one is not
            // compared as a shrunken copy of the large one.
            int w, h;
        } sizes[] = {{BackgroundFile(name), kBackgroundWidth, kBackgroundHeight},
                     {SmallBackgroundFile(name), kSmallBackgroundSize, kSmallBackgroundSize}};
        for (const auto& s : sizes) {
            Engine::Image made = MakeBackground(source, s.w, s.h);
            Engine::Image committed =
                Engine::ImageCodec::Decode(Engine::Files::ReadAllBytes(Rewards / "backgrounds" / s.file));
            EXPECT_EQ(committed.width, s.w);
            EXPECT_EQ(committed.height, s.h);
            // Comparing inside EXPECT_TRUE keeps a failure from printing whole pixel arrays. The
            // match is byte for byte, without tolerance, so any change to the drawing code means
            // regenerating the pictures.
            EXPECT_TRUE(committed.pixels == made.pixels) << s.file << ": regenerate with tools/rewardsmaker";
        }
        ++count;
    }
    // Without this an empty source directory would pass with nothing compared.
    EXPECT_GE(count, 3);
}

TEST(BackgroundMaker, BrokenSourcesNameWhatIsWrong) {
    // A valid source without the optional "clouds"; it must be accepted first, or the failures
    // below would prove nothing.
    const auto good = nlohmann::json::parse(R"({"name": "T", "sky": ["7EC8F7", "D8F1FF"], "sun": "FFD447",
        "ground": "B5835A", "grass": "8CD26B", "hills": ["6CBF5A"], "flowers": ["FFFFFF"]})");
    EXPECT_NO_THROW(MakeBackground(good, 40, 30));
    struct Case {
        const char* key;
        nlohmann::json value;
        const char* message;
    } cases[] = {{"sky", nlohmann::json::array({"7EC8F7"}), "\"sky\" is two colors"},
                 {"sun", "FFD4", "\"sun\" is a color"},
                 {"flowers", nlohmann::json::array({"FFFFFF", 7}), "\"flowers\"[1] is a color"},
                 {"grass", "GGGGGG", "\"grass\" is not hexadecimal"},
                 {"hills", "6CBF5A", "\"hills\" is a list of colors"},
                 {"clouds", "many", "\"clouds\" is a number"}};
    for (const auto& c : cases) {
        // Starts from the valid source each time, so exactly one key is wrong and the message can
        // be tied to it.
        auto bad = good;
        bad[c.key] = c.value;
        try {
            MakeBackground(bad, 40, 30);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.key << " accepted";
        } catch (const std::invalid_argument& e) {
            // A substring is enough, so the wording around the key and its expected form may
            // change freely.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The last two cases are not about a key: a source that is not an object, and a picture of
    // zero width.
    EXPECT_THROW(MakeBackground(nlohmann::json::array(), 40, 30), std::invalid_argument);
    EXPECT_THROW(MakeBackground(good, 0, 30), std::invalid_argument);
}
