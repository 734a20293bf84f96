// Loading skeleton and atlas documents: through the asset system, and every kind of broken
// document failing with one named reason instead of a crash or an out-of-bounds read.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/AssetSystem.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "tests/common/TestApp.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

// Writes skeleton, atlas and image files into a temporary content directory and loads them by name
// through Resources, checking the asset or the logged errors that come back. The fixture lays down
// one good set. BadCases lists edits that each break a copy of the good documents, and one test
// writes and loads them in turn. A further test hands a document straight to the reader, for a
// value that JSON text cannot carry.
class SkeletonAssetTest : public TestSupport::AppTest {
protected:
    SkeletonAssetTest() {
        // The types are registered and the content path is set before any test body asks Resources
        // for a document.
        SkeletonJson::RegisterAssetTypes();
        Platform::SetContentPath(content.path());
        // The size has to match the 64 x 32 that the atlas gives for its pages, as a differing
        // size is refused.
        Image page(64, 32, 4);
        std::fill(page.pixels.begin(), page.pixels.end(), uint8_t(255));
        Files::WriteAllBytes(content.path() / "sk/page.png", ImageCodec::EncodePng(page));
        Write("sk/atlas.json", TestSupport::SkeletonAtlasJson());
        Write("sk/hero.json", TestSupport::SkeletonJsonDoc());
    }
    // Runs before the content member is destroyed, so the path stops pointing at the temporary
    // directory while it still exists.
    ~SkeletonAssetTest() override { Platform::SetContentPath({}); }
    // Makes the parent directories first, so a test may name a path in a new folder.
    void Write(const std::string& path, const Json& doc) {
        std::filesystem::create_directories((content.path() / path).parent_path());
        Files::WriteAllText(content.path() / path, doc.dump());
    }
    TestSupport::TempDir content;
};

// One broken document: what to break and a fragment of the reason.
struct BadCase {
    const char* what;
    // Gets fresh copies of both good documents and changes one of them in place.
    std::function<void(Json& skeleton, Json& atlas)> breakIt;
    // Looked for anywhere in the first error line, so it may leave out the document's name and the
    // rest of the wording.
    const char* reason;
};

std::vector<BadCase> BadCases() {
    // Written to a file, NaN turns into null, because JSON has no such number. The expected reason
    // therefore stops at "is not a", before the words that say what was wanted.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some of the numbers: vertex 1 of the mesh has weights 0.5 and 0.5, and raising the first to
    // 1 gives 1.5. Region m is 32 wide, so moving it to x 40 makes it end at 72 on a page 64 wide.
    return {
        {"no bones", [](Json& s, Json&) { s.erase("bones"); }, "the skeleton has no \"bones\""},
        {"bone without a name", [](Json& s, Json&) { s["bones"][1].erase("name"); },
         "bones[1] has no \"name\""},
        {"parent comes later", [](Json& s, Json&) { s["bones"][1]["parent"] = "hand"; },
         "bone 'arm' names parent 'hand', which is not an earlier bone"},
        {"parent is itself", [](Json& s, Json&) { s["bones"][1]["parent"] = "arm"; },
         "bone 'arm' names parent 'arm'"},
        {"second root", [](Json& s, Json&) { s["bones"][2].erase("parent"); }, "bone 'hand' has no parent"},
        {"slot names a missing bone", [](Json& s, Json&) { s["slots"][1]["bone"] = "leg"; },
         "slot 's1' names a missing bone 'leg'"},
        {"attachment names a missing region", [](Json& s, Json&) { s["skin"]["s1"]["b"]["region"] = "zz"; },
         "attachment 's1/b' names a missing region 'zz'"},
        {"mesh index out of range",
         [](Json& s, Json&) {
             // The mesh has three vertices, so 2 is the highest valid index.
             s["skin"]["s2"]["m"]["triangles"] = {0, 1, 5};
         },
         "index 5 is out of range (3 vertices)"},
        {"triangles not in triples",
         [](Json& s, Json&) {
             s["skin"]["s2"]["m"]["triangles"] = {0, 1};
         },
         "not a list of index triples"},
        {"weights summing to 1.5", [](Json& s, Json&) { s["skin"]["s2"]["m"]["weights"][1][0][3] = 1.0; },
         "weights[1] weights sum to 1.5"},
        {"weight naming a missing bone",
         [](Json& s, Json&) { s["skin"]["s2"]["m"]["weights"][0][0][0] = "tail"; },
         "names a missing bone 'tail'"},
        {"fewer weights than uvs", [](Json& s, Json&) { s["skin"]["s2"]["m"]["weights"].erase(2); },
         "weights has 2 vertices, uvs has 3"},
        {"NaN key",
         [=](Json& s, Json&) { s["animations"]["spin"]["bones"]["root"]["rotate"][1]["angle"] = nan; },
         "rotate.angle is not a"},
        {"key time as text",
         [](Json& s, Json&) { s["animations"]["spin"]["bones"]["root"]["rotate"][1]["time"] = "1"; },
         "time is not a number"},
        {"keys out of order",
         [](Json& s, Json&) { s["animations"]["spin"]["bones"]["root"]["rotate"][0]["time"] = 2; },
         "has keys out of time order"},
        {"timeline for a missing bone",
         [](Json& s, Json&) { s["animations"]["spin"]["bones"]["wing"] = Json::object(); },
         "animation 'spin'.bones.wing names a missing bone"},
        {"event of an unknown kind",
         [](Json& s, Json&) { s["animations"]["spin"]["events"][0]["name"] = "boom"; },
         "names a missing event 'boom'"},
        {"setup attachment missing", [](Json& s, Json&) { s["slots"][0]["attachment"] = "zz"; },
         "slot 's0' shows a missing attachment 'zz'"},
        {"bad color", [](Json& s, Json&) { s["slots"][1]["color"] = "red"; },
         "is not a RRGGBB or RRGGBBAA color"},
        {"region outside its page", [](Json&, Json& a) { a["regions"][2]["x"] = 40; },
         "region 'm' lies outside its page"},
        {"page without a height", [](Json&, Json& a) { a["pages"][0].erase("height"); },
         "pages[0] has no \"height\""},
        {"page size not the image's", [](Json&, Json& a) { a["pages"][0]["width"] = 128; },
         "pages[0].image is 64x32, the page says 128x32"},
        {"region on a missing page", [](Json&, Json& a) { a["regions"][0]["page"] = 4; },
         "region 'a' names a missing page"},
    };
}

}  // namespace

TEST_F(SkeletonAssetTest, LoadsThroughTheAssetSystemWithItsAtlasAndPrimaryMaterial) {
    // The name is the path below the content directory without ".json"; the atlas and the page
    // image are found through the refs inside the documents.
    auto asset = Resources::Load<SkeletonDataAsset>("sk/hero");
    ASSERT_TRUE(asset);
    SkeletonData* data = asset->GetSkeletonData();
    // The document holds no name of its own; this is the last part of the path it was loaded from.
    EXPECT_EQ(data->name, "hero");
    ASSERT_EQ(data->atlases.size(), 1u);
    EXPECT_EQ(data->atlases[0]->pages.size(), 2u);
    MaterialPtr primary = asset->PrimaryMaterial();
    ASSERT_TRUE(primary);
    EXPECT_EQ(primary->shader(), "Sprites/Default");
    // The primary material belongs to the first page of the first atlas.
    EXPECT_EQ(primary->mainTexture(), data->atlases[0]->pages[0].texture);
    EXPECT_EQ(primary->mainTexture()->width(), 64);
    EXPECT_NE(data->FindSlot("s2"), nullptr);
    // Spin's last rotate key is at 1, later than its event at 0.5.
    EXPECT_EQ(data->FindAnimation("spin")->duration, 1.0f);
    EXPECT_EQ(data->FindAnimation("nope"), nullptr);
    EXPECT_EQ(data->FindEvent("hit")->stringValue, "Cat");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SkeletonAssetTest, EveryBrokenDocumentFailsWithOneNamedError) {
    int i = 0;
    for (const auto& c : BadCases()) {
        SCOPED_TRACE(c.what);
        Json skeleton = TestSupport::SkeletonJsonDoc(), atlas = TestSupport::SkeletonAtlasJson();
        c.breakIt(skeleton, atlas);
        // A new name for each case keeps a document loaded earlier from answering for this one.
        std::string name = "sk/bad" + std::to_string(i++);
        // Set after the edit, so the skeleton refers to this case's atlas and not to the good one.
        skeleton["atlases"][0]["ref"] = name + "_atlas";
        Write(name + "_atlas.json", atlas);
        Write(name + ".json", skeleton);
        // The lines read below then belong to this case alone.
        log.Clear();
        EXPECT_EQ(Resources::Load<SkeletonDataAsset>(name), nullptr);
        // A broken atlas is its own document's error; the skeleton then names the atlas it lost.
        std::vector<std::string> lines;
        // Keeps the skeleton loader's own errors; other parts of the engine may log theirs without
        // upsetting the counts.
        for (const auto& l : log.Lines(LogLevel::Error))
            if (l.rfind("[Skeleton] ", 0) == 0) lines.push_back(l);
        // Has to be an ASSERT, since lines[0] is read right after it.
        ASSERT_FALSE(lines.empty());
        // Tells by the name in the first line which document failed. For the region outside its
        // page, case 19, the lines begin "[Skeleton] sk/bad19_atlas: " and then "[Skeleton]
        // sk/bad19: ".
        bool atlasBroke = lines[0].rfind("[Skeleton] " + name + "_atlas: ", 0) == 0;
        if (atlasBroke) {
            ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
            EXPECT_EQ(lines[1], "[Skeleton] " + name + ": atlases[0] did not load");
        } else {
            // A single line means that reading stops at the first fault and nothing is reported
            // twice.
            ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
            EXPECT_EQ(lines[0].rfind("[Skeleton] " + name + ": ", 0), 0u) << lines[0];
        }
        // In both branches the first line holds the real reason; a second one tells just that the
        // atlas is lost.
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

TEST(SkeletonJson, NonFiniteNumbersInMemoryAreRefused) {
    Json doc = TestSupport::SkeletonJsonDoc();
    // Goes to the reader in memory, because saving the document would turn infinity into null and
    // test a different failure.
    doc["bones"][1]["x"] = std::numeric_limits<double>::infinity();
    EXPECT_THROW(
        {
            try {
                TestSupport::MakeSkeletonData(doc);
            } catch (const SkeletonError& e) {
                EXPECT_STREQ(e.what(), "bone 'arm'.x is not a finite number");
                // Thrown on so that EXPECT_THROW still sees the exception after its message has
                // been checked.
                throw;
            }
        },
        SkeletonError);
}

TEST_F(SkeletonAssetTest, MissingAtlasOrImageFailsTheSkeleton) {
    Json skeleton = TestSupport::SkeletonJsonDoc();
    // No file of this name is written, so the skeleton itself is sound and fails through its
    // reference.
    skeleton["atlases"][0]["ref"] = "sk/none";
    Write("sk/lost.json", skeleton);
    EXPECT_EQ(Resources::Load<SkeletonDataAsset>("sk/lost"), nullptr);
    EXPECT_TRUE(log.Contains("[Skeleton] sk/lost: atlases[0] did not load"));

    Json atlas = TestSupport::SkeletonAtlasJson();
    // The inner pair becomes an object with the one key "ref". The second page keeps its good
    // image, so one lost page is enough to fail the atlas, and with it the skeleton.
    atlas["pages"][0]["image"] = {{"ref", "sk/nopage"}};
    Write("sk/blind_atlas.json", atlas);
    skeleton["atlases"][0]["ref"] = "sk/blind_atlas";
    Write("sk/blind.json", skeleton);
    EXPECT_EQ(Resources::Load<SkeletonDataAsset>("sk/blind"), nullptr);
    EXPECT_TRUE(log.Contains("[Skeleton] sk/blind_atlas: pages[0].image did not load"));
}
