// The demo pictures: each line-art source under content/coloring/lineart renders, goes through
// the fill-map maker and must match the committed asset under content/coloring/fillmaps, decode
// back to the same values, and label identically with the run labelling and the queue fill.
// Each picture is also checked as a child meets it: every closed shape of its source is one
// region of a finger's size, no region runs into two shapes, and no open line crosses from the
// part it decorates into another.

#include <array>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "coloring/fillmap/RegionLabels.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

using namespace Pigmo::Minigames::Coloring;

namespace {

// Coloring is built from Content, so Content has to stay above it: globals in one source file are
// initialized in order.
const std::filesystem::path Content = std::filesystem::path(PIGMO_SOURCE_DIR) / "content";
const std::filesystem::path Coloring = Content / "coloring";

// The side of the committed fill maps in pixels. Drawings use 100 units a side, so one unit is
// 20.48 pixels.
constexpr int kMapSize = 2048;
// About 2.2 x 2.2 design units: the smallest part a small finger still hits on a tablet.
constexpr int kMinRegionPixels = 2000;

std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Coloring / "lineart"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting keeps the tests' order the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json ReadJson(const std::filesystem::path& path) {
    return nlohmann::json::parse(Engine::Files::ReadAllText(path));
}

std::string ShapeName(const nlohmann::json& source, int index) {
    // A negative index is the owner value of pixels outside all closed shapes.
    if (index < 0) return "the background";
    return "shape " + std::to_string(index) + " " + source["shapes"][size_t(index)].dump().substr(0, 40);
}

// What a child would meet in the picture made from a source at a given size.
std::vector<std::string> PictureFaults(const nlohmann::json& source, int size, int minRegion) {
    std::vector<std::string> faults;
    const std::vector<LineArtPath> paths = LineArtPaths(source, size);
    // The values run bottom row first, while the rendered image and the owner array below run top
    // row first. Mixing the two orders would compare mirrored pictures.
    const std::vector<uint8_t> values = LineArtToFillValues(RenderLineArt(source, size));  // bottom row first
    const size_t n = values.size();
    std::vector<uint8_t> r(n), labels(n);
    // The labelling expects values scaled to 0..255, the same input that the fill-map tests give
    // it.
    for (size_t i = 0; i < n; ++i) r[i] = TextureRLEAsset::Scale(values[i], 2);
    const int count = LabelRegionsQueueFill(r.data(), size, size, labels.data());
    if (count > 255) faults.push_back(std::to_string(count) + " regions, more than a fill map holds");

    // The part each pixel belongs to: the last closed shape drawn over it, -1 outside all.
    std::vector<int> owner(n, -1);
    // A copy of the source keeps its stroke settings; only the list of shapes is emptied and
    // refilled with the closed ones.
    nlohmann::json outlinesOnly = source;
    outlinesOnly["shapes"] = nlohmann::json::array();
    for (size_t k = 0; k < paths.size(); ++k) {
        // Path k is taken to come from shape k of the source, so both lists must keep the same
        // order and length.
        if (paths[k].kind != LineArtPath::Kind::Outline) continue;
        outlinesOnly["shapes"].push_back(source["shapes"][k]);
        ForEachInteriorSpan(paths[k].points, size, [&](int y, int x0, int x1) {
            // Spans include x1, hence the + 1. Shapes are painted in drawing order, so a hub drawn
            // after its wheel takes over the wheel's pixels.
            std::fill(owner.begin() + ptrdiff_t(size_t(y) * size + x0),
                      owner.begin() + ptrdiff_t(size_t(y) * size + x1 + 1), int(k));
        });
    }
    // Turns image coordinates into an index for values and labels; owner is indexed with y * size
    // + x directly.
    auto at = [&](int x, int y) { return size_t(size - 1 - y) * size + x; };  // image row y, map order

    // Per label: its size, and the parts its paper pixels lie in (two are enough to name).
    std::array<int, 256> pixels{}, firstOwner, otherOwner, where{};
    // -2 means that no paper has been seen yet. It cannot be -1, since that is the background, a
    // valid owner.
    firstOwner.fill(-2), otherOwner.fill(-2);
    // Slots are shifted by one so that the background, owner -1, lands in slot 0.
    std::vector<std::set<int>> labelsOfOwner(paths.size() + 1);
    // Remembers the label last added for each owner. Neighbouring pixels mostly repeat it, which
    // saves a set insertion for nearly every one of the 2048 * 2048 pixels.
    std::vector<int> lastLabel(paths.size() + 1, -1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t m = at(x, y);
            const int label = labels[m];
            if (label == 0) continue;
            // Edge pixels count toward the size, and the first pixel found is kept to give the
            // message a place.
            if (pixels[size_t(label)]++ == 0) where[size_t(label)] = y * size + x;
            if (values[m] != 3) continue;  // edge pixels may sit on either side of the line
            const int k = owner[size_t(y) * size + x];
            // The first owner stays fixed and any different one lands in otherOwner, so a set
            // otherOwner means that the region lies in two parts.
            if (firstOwner[size_t(label)] == -2)
                firstOwner[size_t(label)] = k;
            else if (firstOwner[size_t(label)] != k)
                otherOwner[size_t(label)] = k;
            if (lastLabel[size_t(k + 1)] != label)
                labelsOfOwner[size_t(k + 1)].insert(label), lastLabel[size_t(k + 1)] = label;
        }
    // Label 0 is ink, and an id with no pixels is unused, so neither can be reported as tiny. The
    // message turns the pixel position into whole design units, for example 1024 * 100 / 2048 =
    // 50.
    for (int label = 1; label < 256; ++label) {
        if (pixels[size_t(label)] > 0 && pixels[size_t(label)] < minRegion)
            faults.push_back("a region of only " + std::to_string(pixels[size_t(label)]) + " pixels at (" +
                             std::to_string(where[size_t(label)] % size * 100 / size) + ", " +
                             std::to_string(where[size_t(label)] / size * 100 / size) + ")");
        if (otherOwner[size_t(label)] != -2)
            faults.push_back("one region runs into " + ShapeName(source, firstOwner[size_t(label)]) +
                             " and " + ShapeName(source, otherOwner[size_t(label)]));
    }
    // Starts at 1 to pass over the background, which the shapes may well divide into several
    // regions. A closed shape has to be exactly one, since a child expects one tap to fill it.
    for (size_t k = 1; k < labelsOfOwner.size(); ++k)
        if (labelsOfOwner[k].size() > 1)
            faults.push_back(ShapeName(source, int(k) - 1) + " is cut into " +
                             std::to_string(labelsOfOwner[k].size()) + " regions");

    // An open line may touch the outlines it meets, but away from them it stays in one part.
    const Engine::Image outlines = RenderLineArt(outlinesOnly, size);
    for (size_t k = 0; k < paths.size(); ++k) {
        if (paths[k].kind != LineArtPath::Kind::Line) continue;
        std::set<int> parts;
        const auto& pts = paths[k].points;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // About one sample per pixel of length. The minimum of 1 keeps the division by steps
            // valid for two equal or very close points.
            const int steps = std::max(1, int(std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y)));
            for (int s = 0; s <= steps; ++s) {
                const int x = int(pts[i].x + (pts[i + 1].x - pts[i].x) * s / steps);
                const int y = int(pts[i].y + (pts[i + 1].y - pts[i].y) * s / steps);
                // Anything darker than 250 belongs to the stroke of a closed shape or its soft
                // edge, where a line may end. Points outside the picture have no owner to look up.
                if (x < 0 || y < 0 || x >= size || y >= size || outlines.row(y)[x] < 250) continue;
                parts.insert(owner[size_t(y) * size + x]);
            }
        }
        // The set is ordered, so the message names the lowest and highest owner; parts between
        // them are not listed.
        if (parts.size() > 1)
            faults.push_back(ShapeName(source, int(k)) + " runs from " + ShapeName(source, *parts.begin()) +
                             " into " + ShapeName(source, *parts.rbegin()));
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += "\n  " + e;
    return s;
}

}  // namespace

TEST(DemoPictures, AtLeastTwelvePicturesEachWithItsFillMapLevelBlockAndButton) {
    std::vector<std::string> names = PictureNames();
    EXPECT_GE(names.size(), 12u);
    const auto blocks = ReadJson(Content / "minigames/StaticColoring.json");
    const auto section = ReadJson(Content / "sections/StaticColoring.json");
    std::set<std::string> levels, buttons, blockIds;
    // One file holds several kinds of sub-asset: the minigame configs give the level addresses,
    // the block configs their ids.
    for (const auto& sub : blocks["subAssets"])
        if (sub["type"] == "MinigameConfig")
            levels.insert(sub["levelsReferences"][0]["address"].get<std::string>());
        else if (sub["type"] == "MinigamesBlockConfig")
            blockIds.insert(sub["id"].get<std::string>());
    for (const auto& row : section["_levelRows"])
        for (const auto& level : row["Levels"])
            buttons.insert(level["TextureRLEAsset"]["address"].get<std::string>());
    EXPECT_EQ(blocks["_minigamesBlocks"].size(), names.size());
    // A set drops duplicates, so its size reaches the number of pictures only if no two blocks
    // share an id.
    EXPECT_EQ(blockIds.size(), names.size()) << "each block has its own id";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(std::filesystem::exists(Coloring / "fillmaps" / (name + ".json")));
        const auto level = ReadJson(Coloring / "levels" / (name + ".json"));
        // References leave out the .json extension, unlike the paths used to open the files.
        EXPECT_EQ(level["_textureRLEAsset"]["ref"], "coloring/fillmaps/" + name);
        EXPECT_TRUE(levels.count("coloring/levels/" + name)) << "a minigame plays the level";
        EXPECT_TRUE(buttons.count("coloring/fillmaps/" + name)) << "the section shows a button for it";
    }
}

TEST(DemoPictures, MakerOutputRoundTripsAndMatchesTheCommittedAsset) {
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        auto source = ReadJson(Coloring / "lineart" / (name + ".json"));
        Engine::Image art = RenderLineArt(source, kMapSize);
        // These values are computed apart from MakeFillMap, so the comparison with its decoded
        // output shows that encoding loses nothing.
        std::vector<uint8_t> values = LineArtToFillValues(art);
        TextureRLEAsset made = MakeFillMap(art, name);
        EXPECT_EQ(made.Decompress(), values);
        TextureRLEAsset committed = TextureRLEAsset::Load(Coloring / "fillmaps" / (name + ".json"));
        EXPECT_EQ(committed.name(), name);
        EXPECT_EQ(committed.Width(), kMapSize);
        EXPECT_EQ(committed.Height(), kMapSize);
        EXPECT_EQ(committed.BPP(), 2);
        // The encoded bytes must match, not just the decoded picture, so a change to the
        // rendering, the thresholds or the encoding means making the assets again.
        EXPECT_EQ(committed.Data(), made.Data()) << "regenerate with tools lineart and fillmapmaker";
    }
}

TEST(DemoPictures, EveryPartIsOneClosedRegionOfAFingersSize) {
    for (const std::string& name : PictureNames()) {
        auto faults =
            PictureFaults(ReadJson(Coloring / "lineart" / (name + ".json")), kMapSize, kMinRegionPixels);
        EXPECT_TRUE(faults.empty()) << name << ":" << Joined(faults);
    }
}

// The check itself finds each fault a picture has had.
TEST(DemoPictures, TheCheckFindsSplitLeakingOvershootingAndTinyParts) {
    struct Case {
        const char* what;
        const char* shapes;
        const char* fault;
    };
    // The first line starts at x = 20, outside the wheel that begins at x = 30, so its samples
    // have two owners. The second spans exactly the diameter and halves the wheel without leaving
    // it. A width of 0.02 is about 0.1 pixels at this size and leaves no closed ink, so the paint
    // runs through.
    const Case cases[] = {
        {"a line across a wheel", R"([{"circle": [50, 50, 20]}, {"polyline": [[20, 50], [80, 50]]}])",
         "runs from"},
        {"a wheel cut by a later part", R"([{"circle": [50, 50, 20]}, {"polyline": [[30, 50], [70, 50]]}])",
         "is cut into 2"},
        {"an outline too thin to hold paint", R"([{"circle": [50, 50, 20], "width": 0.02}])", "runs into"},
        {"a fin line overshooting into the body",
         R"([{"circle": [50, 50, 20]}, {"polyline": [[50, 20], [50, 40]]}])", "runs from"},
        {"a part too small to hit", R"([{"circle": [50, 50, 20]}, {"circle": [50, 50, 1.3]}])",
         "a region of only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // At 512 a side the picture has a sixteenth of the full area, so the limit shrinks to 125
        // pixels. The circle of radius 1.3 keeps about 4.9 pixels of radius inside its stroke,
        // some 74 pixels of area.
        auto faults =
            PictureFaults(nlohmann::json{{"strokeWidth", 0.7}, {"shapes", nlohmann::json::parse(c.shapes)}},
                          512, kMinRegionPixels / 16);
        EXPECT_NE(Joined(faults).find(c.fault), std::string::npos) << Joined(faults);
    }
    // The opposite case: nested circles with an arc and a dot must raise no fault, so the check
    // does not reject ordinary drawings.
    auto clean =
        PictureFaults(nlohmann::json::parse(R"({"shapes": [{"circle": [50, 50, 20]}, {"circle": [50, 50, 8]},
        {"arc": [50, 58, 5, 20, 160]}, {"disc": [44, 46, 1.5]}]})"),
                      512, kMinRegionPixels / 16);
    EXPECT_TRUE(clean.empty()) << Joined(clean);
}

TEST(LineArt, AClosedShapeHidesTheLinesItIsDrawnOver) {
    // A wheel drawn over the bottom edge of a car body: no body line inside the wheel, which
    // stays one region (and the hub another), and the body above it is one region too.
    auto source = nlohmann::json::parse(
        R"({"shapes": [{"rect": [10, 20, 90, 60, 4]}, {"circle": [30, 60, 12]}, {"circle": [30, 60, 4]}]})");
    Engine::Image art = RenderLineArt(source, 400);
    // 400 pixels over 100 units make 4 pixels per unit; darker than mid-grey counts as ink.
    auto ink = [&](double x, double y) { return art.row(int(y * 4))[int(x * 4)] < 128; };
    EXPECT_TRUE(ink(50, 60)) << "the body's bottom edge outside the wheel";
    EXPECT_FALSE(ink(30, 60 - 8)) << "no body line inside the wheel";
    // This point lies on the body's bottom edge at y = 60, but only 10 units from the centre of a
    // wheel with radius 12. It would be ink if the wheel did not cover what is beneath it.
    EXPECT_FALSE(ink(20, 60)) << "nor across it";
    EXPECT_TRUE(ink(30, 72)) << "the wheel's own outline";
    EXPECT_TRUE(ink(10, 40)) << "the body's side";
    EXPECT_FALSE(ink(11.5, 21.5)) << "the body's corner is rounded";
    EXPECT_TRUE(PictureFaults(source, 400, 100).empty()) << Joined(PictureFaults(source, 400, 100));
}

TEST(LineArt, SharpCornersLeaveNoCrumbsOfPaper) {
    // A small star's tips: light pixels cut off inside their ink would each be a region.
    auto source =
        nlohmann::json::parse(R"({"strokeWidth": 0.8, "shapes": [{"polygon": [[15, 13], [16.35, 16.14],
        [19.76, 16.45], [17.19, 18.71], [17.94, 22.05], [15, 20.3], [12.06, 22.05], [12.81, 18.71], [10.24, 16.45], [13.65, 16.14]]},
        {"polygon": [[84, 15.8], [85.18, 18.38], [87.99, 18.7], [85.9, 20.62], [86.47, 23.4], [84, 22], [81.53, 23.4],
        [82.1, 20.62], [80.01, 18.7], [82.82, 18.38]]}]})");
    // A crumb shows up either as a region of fewer than 32 pixels or, if larger, as a star cut
    // into several regions.
    auto faults = PictureFaults(source, 2048, 32);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

TEST(DemoPictures, RunLabellingEqualsTheQueueFill) {
    for (const std::string& name : PictureNames()) {
        SCOPED_TRACE(name);
        TextureRLEAsset asset = TextureRLEAsset::Load(Coloring / "fillmaps" / (name + ".json"));
        std::vector<uint8_t> values = asset.Decompress();
        const int w = asset.Width(), h = asset.Height();
        std::vector<uint8_t> r(values.size()), g1(values.size()), g2(values.size()), a1(values.size()),
            a2(values.size());
        for (size_t i = 0; i < values.size(); ++i) r[i] = TextureRLEAsset::Scale(values[i], asset.BPP());
        int count = LabelRegionsQueueFill(r.data(), w, h, g1.data());
        EXPECT_EQ(LabelRegionsRuns(r.data(), w, h, g2.data()), count);
        // Compared inside EXPECT_TRUE, so a mismatch reports only false and does not print parts
        // of two arrays of millions of bytes.
        EXPECT_TRUE(g1 == g2);
        EXPECT_GE(count, 6);
        // Beyond 255 regions the ids wrap, and two areas would share one.
        EXPECT_LE(count, 255);
        ExpandRegions(g1.data(), w, h, a1.data());
        ExpandRegionsSweeps(g1.data(), w, h, a2.data());
        EXPECT_TRUE(a1 == a2);
    }
}

// The top row is black, mid-grey and fully transparent; the bottom row is white, light grey and
// dark grey.
TEST(FillMapMaker, DarkIsInkTransparentIsPaperAndRowsFlip) {
    Engine::Image art(3, 2, 4);
    const uint8_t top[] = {0, 0, 0, 255, 128, 128, 128, 255, 0, 0, 0, 0};
    const uint8_t bottom[] = {255, 255, 255, 255, 200, 200, 200, 255, 60, 60, 60, 255};
    std::copy(std::begin(top), std::end(top), art.row(0));
    std::copy(std::begin(bottom), std::end(bottom), art.row(1));
    // Each grey goes to the nearest of 0, 85, 170 and 255: 60 gives 1, while 128 and 200 give 2.
    // The bottom row comes first, and the transparent pixel is paper although its color is black.
    EXPECT_EQ(LineArtToFillValues(art), (std::vector<uint8_t>{3, 2, 1, 0, 2, 3}));
    EXPECT_THROW(LineArtToFillValues(Engine::Image()), std::invalid_argument);
    // An unknown kind of shape is an error, so a misspelt name cannot silently vanish from a
    // picture.
    EXPECT_THROW(RenderLineArt(nlohmann::json::parse(R"({"shapes": [{"star": [1]}]})"), 64),
                 std::invalid_argument);
    // A circle needs a centre and a radius; two numbers are too few.
    EXPECT_THROW(RenderLineArt(nlohmann::json::parse(R"({"shapes": [{"circle": [1, 2]}]})"), 64),
                 std::invalid_argument);
    // A rectangle needs at least four numbers.
    EXPECT_THROW(RenderLineArt(nlohmann::json::parse(R"({"shapes": [{"rect": [1, 2, 3]}]})"), 64),
                 std::invalid_argument);
}
