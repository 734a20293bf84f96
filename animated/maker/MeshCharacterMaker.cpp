/*
 * Turns a JSON description of bones and vector shapes into a page image, an atlas, and a skeleton
 * with its skin and three animations. Bones are read first, since parts refer to them by name.
 * Each part is drawn twice, as fills and as lines, and both pictures share one triangle fan fitted
 * around what is drawn. The pictures are then packed into a page, and their places there go into
 * the atlas. Positions stay in design units throughout; the scale is only passed on in the
 * skeleton.
 */
#include "animated/maker/MeshCharacterMaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "rewards/maker/VectorShapes.h"

namespace Pigmo::Minigames::AnimatedColoring::Maker {

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;
using Rewards::Maker::Picture;
using Rewards::Maker::Shape;
using Rewards::Maker::ShapeLayers;

// Ends the work with an exception, so a caller gets either a whole character or none. Being
// noreturn, it may also close a function that has to return a value.
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }

// A bone has only an offset, no rotation or scale, so its design-space position is the plain sum
// of the offsets up to the first bone.
struct Bone {
    std::string name, parent, role;
    float x = 0, y = 0;    // relative to the parent
    float wx = 0, wy = 0;  // design space
};

// One attachment's picture and where it lands in the page.
struct Piece {
    std::string name;
    Picture pic;
    int px = 0, py = 0;  // top-left in page pixels
};

struct Part {
    std::string name, bone;
    // Empty for a part that follows a single bone; otherwise the names of at least two bones, in
    // order from one end to the other.
    std::vector<std::string> chain;
    Piece fill, line;
    // The fan in design space: the centre, then the rim counter-clockwise.
    std::vector<float> xs, ys;
};

// Takes a design-space point, with y going up, while the picture's rows run from the top down. In
// a picture 10 high from y 0 at resolution 2, y 9.75 falls in row 0 and y 0.25 in row 19. Points
// outside count as transparent, so callers need no bounds check.
float AlphaAt(const Picture& p, float x, float y) {
    int col = int(std::floor((x - float(p.x0)) * float(p.resolution)));
    int row = int(std::floor((float(p.y0 + p.h) - y) * float(p.resolution)));
    if (col < 0 || row < 0 || col >= p.pixels() || row >= p.pixelRows()) return 0;
    return p.rgba[(size_t(row) * size_t(p.pixels()) + size_t(col)) * 4 + 3];
}

// A fan whose rim reaches, along each ray from the middle of what is drawn, a little past the
// farthest drawn pixel, kept inside the picture.
void MakeFan(Part& part) {
    const Picture& a = part.fill.pic;
    const Picture& b = part.line.pic;
    double sx = 0, sy = 0, sw = 0;
    const float step = 1.0f / float(a.resolution);
    for (int row = 0; row < a.pixelRows(); ++row)
        for (int col = 0; col < a.pixels(); ++col) {
            // Samples the middle of each pixel; at its edge, rounding could pick the neighbour.
            float x = float(a.x0) + (float(col) + 0.5f) * step, y = float(a.y0 + a.h) - (float(row) + 0.5f) * step;
            // The larger alpha is used, so a pixel covered by both fill and line is not weighed
            // twice.
            float w = std::max(AlphaAt(a, x, y), AlphaAt(b, x, y));
            sx += w * x;
            sy += w * y;
            sw += w;
        }
    // Also guards the division below, which has no centre to find in an empty picture.
    if (sw <= 0) Bad(part.name + ": draws nothing");
    float cx = float(sx / sw), cy = float(sy / sw);
    part.xs = {cx};
    part.ys = {cy};
    // The picture's diagonal is the longest distance from any point inside it, so no ray ends too
    // early.
    const float reach = float(std::hypot(a.w, a.h));
    for (int i = 0; i < kFanRays; ++i) {
        float angle = 2.0f * 3.14159265f * float(i) / float(kFanRays);
        float dx = std::cos(angle), dy = std::sin(angle), far = 0;
        // Moves half a pixel at a time and keeps the last hit instead of stopping at the first
        // gap. Drawn pixels at 3 and 7 with nothing between give 7, so hollows and separate bits
        // stay inside the fan.
        for (float t = 0; t < reach; t += 0.5f * step) {
            float x = cx + dx * t, y = cy + dy * t;
            if (std::max(AlphaAt(a, x, y), AlphaAt(b, x, y)) > 0.004f) far = t;
        }
        float t = far + 2.0f;
        // Each axis is clamped on its own, which keeps the texture coordinates made from these
        // points within 0 to 1. A point 12 to the right of a centre at x 0 becomes 11 if the
        // picture ends at 11.
        float x = std::clamp(cx + dx * t, float(a.x0), float(a.x0 + a.w));
        float y = std::clamp(cy + dy * t, float(a.y0), float(a.y0 + a.h));
        part.xs.push_back(x);
        part.ys.push_back(y);
    }
}

// Shelf packing, tallest first; the smallest square page that fits.
int Pack(std::vector<Piece*>& pieces) {
    // Sorts the caller's list itself. Pieces of equal height keep their order, so the same source
    // gives the same page.
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece* l, const Piece* r) { return l->pic.pixelRows() > r->pic.pixelRows(); });
    const int gap = 4;
    // Each size starts over and overwrites the positions of the failed attempt, so only those of
    // the returned size remain.
    for (int size = 128; size <= 4096; size *= 2) {
        int x = gap, y = gap, shelf = 0;
        bool fits = true;
        for (Piece* p : pieces) {
            int w = p->pic.pixels(), h = p->pic.pixelRows();
            // With 60 pixel wide pieces on a 128 page, the first stands at 4 and the next would
            // start at 68; 68 + 60 + 4 is 132, so it opens a new shelf below the tallest piece of
            // this one.
            if (x + w + gap > size) {
                x = gap;
                y += shelf + gap;
                shelf = 0;
            }
            // The width test is for a piece too wide even for a fresh shelf: on a 128 page,
            // anything over 120.
            if (w + 2 * gap > size || y + h + gap > size) {
                fits = false;
                break;
            }
            p->px = x;
            p->py = y;
            x += w + gap;
            shelf = std::max(shelf, h);
        }
        if (fits) return size;
    }
    Bad("the parts do not fit a 4096 page");
}

uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

const OJson kEase = OJson::array({0.42, 0.0, 0.58, 1.0});

// Makes the key list for one rotation track; times are written as given, so they must be listed in
// order. Pairs does the same for tracks with an x and a y.
OJson Rotate(std::initializer_list<std::pair<double, double>> keys) {
    OJson a = OJson::array();
    for (auto [t, v] : keys) a.push_back({{"time", t}, {"angle", v}, {"curve", kEase}});
    return a;
}
OJson Pairs(std::initializer_list<std::tuple<double, double, double>> keys) {
    OJson a = OJson::array();
    for (auto [t, x, y] : keys) a.push_back({{"time", t}, {"x", x}, {"y", y}, {"curve", kEase}});
    return a;
}

// Works in double so that the JSON stays short: the float 0.1 is slightly more than 0.1, but
// 100.0000015 rounds to 100 and is written as 0.1.
OJson Round3(float v) { return std::round(double(v) * 1000.0) / 1000.0; }

}  // namespace

// Faults found here are thrown as std::invalid_argument; a missing key read with at() throws the
// JSON library's own exception, so a caller has to expect both.
MadeMeshCharacter MakeMeshCharacter(const Json& source, const std::string& folder) {
    if (!source.is_object() || !source.contains("name") || !source["name"].is_string())
        Bad("a source needs a name");
    MadeMeshCharacter out;
    out.name = source["name"].get<std::string>();
    const float scale = source.value("scale", 0.01f);
    const int resolution = source.value("resolution", 2);
    if (resolution < 1 || resolution > 8) Bad(out.name + ": resolution is 1 to 8");

    std::vector<Bone> bones;
    std::map<std::string, size_t> boneIndex;
    for (const auto& b : source.at("bones")) {
        Bone bone;
        bone.name = b.at("name").get<std::string>();
        bone.parent = b.value("parent", std::string());
        bone.role = b.value("role", std::string());
        bone.x = b.value("x", 0.0f);
        bone.y = b.value("y", 0.0f);
        bone.wx = bone.x;
        bone.wy = bone.y;
        if (!bone.parent.empty()) {
            auto it = boneIndex.find(bone.parent);
            // Parents must come first, because a child's position is added to one already worked
            // out: a parent at (0, 50) and a child at (10, 20) give (10, 70). This also rules out
            // cycles and a bone that is its own parent.
            if (it == boneIndex.end()) Bad(out.name + ": bone " + bone.name + " comes before its parent");
            bone.wx += bones[it->second].wx;
            bone.wy += bones[it->second].wy;
        }
        boneIndex[bone.name] = bones.size();
        bones.push_back(bone);
    }
    if (bones.empty()) Bad(out.name + ": no bones");
    // Returns a reference into the bone list, which stays valid because no bone is added after
    // this point.
    auto boneOf = [&](const std::string& name) -> const Bone& {
        auto it = boneIndex.find(name);
        if (it == boneIndex.end()) Bad(out.name + ": no bone " + name);
        return bones[it->second];
    };

    std::vector<Part> parts;
    for (const auto& p : source.at("parts")) {
        Part part;
        part.name = p.at("name").get<std::string>();
        part.bone = p.at("bone").get<std::string>();
        // Called only for its check, so an unknown bone is reported before any drawing is done.
        boneOf(part.bone);
        if (p.contains("weights")) {
            for (const auto& n : p["weights"]) part.chain.push_back(boneOf(n.get<std::string>()).name);
            if (part.chain.size() < 2) Bad(out.name + "/" + part.name + ": a weight chain needs 2 bones");
        }
        std::vector<Shape> shapes;
        for (const auto& s : p.at("shapes"))
            shapes.push_back(Rewards::Maker::ReadShape(s, out.name + "/" + part.name));
        if (shapes.empty()) Bad(out.name + "/" + part.name + ": no shapes");
        part.fill = {part.name, Rewards::Maker::Draw(shapes, ShapeLayers::Fills, resolution)};
        // The "Line" ending matters: GenerateDrawGroups takes such names for line groups and all
        // others for fills.
        part.line = {part.name + "Line", Rewards::Maker::Draw(shapes, ShapeLayers::Lines, resolution)};
        MakeFan(part);
        parts.push_back(std::move(part));
    }
    // Pointers are taken only now that the part list is complete; adding a part could move the
    // earlier ones in memory and leave the pointers dangling.
    std::vector<Piece*> pieces;
    for (auto& part : parts) {
        pieces.push_back(&part.fill);
        pieces.push_back(&part.line);
    }
    const int size = Pack(pieces);

    out.page = Engine::Image(size, size, 4);
    for (const Piece* piece : pieces) {
        const Picture& pic = piece->pic;
        for (int row = 0; row < pic.pixelRows(); ++row)
            for (int col = 0; col < pic.pixels(); ++col) {
                const float* src = &pic.rgba[(size_t(row) * size_t(pic.pixels()) + size_t(col)) * 4];
                uint8_t* dst = out.page.row(piece->py + row) + size_t(piece->px + col) * 4;
                for (int k = 0; k < 4; ++k) dst[k] = Byte(src[k]);
            }
    }

    OJson& atlas = out.atlas;
    atlas["type"] = "SkeletonAtlas";
    atlas["pages"] = OJson::array({{{"name", out.name},
                                    {"image", {{"ref", folder + "/" + out.name + "_page"}}},
                                    {"width", size},
                                    {"height", size},
                                    {"filter", "linear"}}});
    atlas["regions"] = OJson::array();
    // Goes through the parts, not the packed list, whose order Pack has changed, so regions follow
    // the source. The name made here has to match the "region" of the attachment below.
    for (const auto& part : parts)
        for (const Piece* piece : {&part.fill, &part.line})
            atlas["regions"].push_back({{"name", out.name + "/" + piece->name},
                                        {"page", 0},
                                        {"x", piece->px},
                                        {"y", piece->py},
                                        {"width", piece->pic.pixels()},
                                        {"height", piece->pic.pixelRows()}});

    OJson& sk = out.skeleton;
    sk["type"] = "SkeletonData";
    sk["scale"] = scale;
    sk["atlases"] = OJson::array({{{"ref", folder + "/" + out.name + "_atlas"}}});
    sk["bones"] = OJson::array();
    for (const auto& b : bones) {
        OJson j{{"name", b.name}};
        if (!b.parent.empty()) j["parent"] = b.parent;
        j["x"] = b.x;
        j["y"] = b.y;
        sk["bones"].push_back(j);
    }
    sk["slots"] = OJson::array();
    OJson skin = OJson::object();
    // Slot, attachment and skin entry all get the piece's name, which lets a group made from the
    // attachment name find its slot.
    for (const auto& part : parts) {
        const Bone& bone = boneOf(part.bone);
        const Picture& pic = part.fill.pic;
        OJson uvs = OJson::array(), tris = OJson::array(), verts = OJson::array(), weights = OJson::array();
        const int n = int(part.xs.size());
        for (int i = 0; i < n; ++i) {
            float x = part.xs[size_t(i)], y = part.ys[size_t(i)];
            // Measured from the picture's lower left corner, so the second coordinate grows
            // upward. With the picture starting at x -10 and 40 wide, a vertex at x 0 gets 0.25.
            uvs.push_back(Round3((x - float(pic.x0)) / float(pic.w)));
            uvs.push_back(Round3((y - float(pic.y0)) / float(pic.h)));
            if (part.chain.empty()) {
                // Without a chain, vertices are stored relative to the part's bone, which adds its
                // own position again when the part is posed.
                verts.push_back(Round3(x - bone.wx));
                verts.push_back(Round3(y - bone.wy));
                continue;
            }
            // Between the two chain bones whose positions along the chain bracket the vertex.
            const Bone& first = boneOf(part.chain.front());
            const Bone& last = boneOf(part.chain.back());
            float ax = last.wx - first.wx, ay = last.wy - first.wy, len2 = ax * ax + ay * ay;
            if (len2 <= 0) Bad(out.name + "/" + part.name + ": the weight chain has no length");
            // The share of the way from the first chain bone to the last, by projection: 0 at the
            // first, 1 at the last, and beyond that range for vertices past the ends.
            auto along = [&](float qx, float qy) { return ((qx - first.wx) * ax + (qy - first.wy) * ay) / len2; };
            float u = along(x, y);
            size_t k = 0;
            // Stops at the last pair at the latest, so k + 1 is always a valid bone. With bones at
            // 0, 0.4 and 1, a vertex at 0.7 goes past 0.4 and lands in the second pair, where its
            // weight is 0.3 / 0.6 = 0.5.
            while (k + 2 < part.chain.size() &&
                   u > along(boneOf(part.chain[k + 1]).wx, boneOf(part.chain[k + 1]).wy))
                ++k;
            const Bone& b0 = boneOf(part.chain[k]);
            const Bone& b1 = boneOf(part.chain[k + 1]);
            float u0 = along(b0.wx, b0.wy), u1 = along(b1.wx, b1.wy);
            // Vertices past the ends are clamped wholly to the end bone. Only this weight is
            // rounded and the other is taken as the rest, so the two add up to 1.
            float w1 = std::round(std::clamp((u - u0) / (u1 - u0), 0.0f, 1.0f) * 1000.0f) / 1000.0f;
            OJson list = OJson::array();
            // The vertex is stored once for each bone, relative to that bone. A bone with weight 0
            // is left out, so a vertex right on a chain bone lists a single entry.
            for (auto [b, w] : {std::pair{&b0, 1.0f - w1}, std::pair{&b1, w1}})
                if (w > 0) list.push_back({b->name, Round3(x - b->wx), Round3(y - b->wy), Round3(w)});
            weights.push_back(list);
        }
        // The last triangle returns to rim vertex 1. Five vertices give 0 1 2, 0 2 3, 0 3 4 and 0
        // 4 1. Each spoke belongs to two triangles and each rim edge to one, so TraceOutline finds
        // a single loop, the rim.
        for (int i = 1; i < n; ++i) {
            tris.push_back(0);
            tris.push_back(i);
            tris.push_back(i + 1 < n ? i + 1 : 1);
        }
        for (const Piece* piece : {&part.fill, &part.line}) {
            sk["slots"].push_back({{"name", piece->name}, {"bone", part.bone}, {"attachment", piece->name}});
            OJson att{{"type", "mesh"}, {"region", out.name + "/" + piece->name}, {"uvs", uvs}};
            if (part.chain.empty())
                att["vertices"] = verts;
            else
                att["weights"] = weights;
            att["triangles"] = tris;
            skin[piece->name][piece->name] = att;
        }
    }
    sk["skin"] = skin;

    std::vector<const Bone*> tails, legs, ears;
    const Bone* body = nullptr;
    const Bone* head = nullptr;
    for (const auto& b : bones) {
        // For body and head the last bone with the role wins; the other roles collect all their
        // bones in source order. Other roles are ignored.
        if (b.role == "body")
            body = &b;
        else if (b.role == "head")
            head = &b;
        else if (b.role == "tail")
            tails.push_back(&b);
        else if (b.role == "leg")
            legs.push_back(&b);
        else if (b.role == "ear")
            ears.push_back(&b);
    }
    if (!body || !head) Bad(out.name + ": a character needs a body and a head bone");
    // The first bone cannot have a parent, since parents must come earlier, so moving it moves
    // every bone attached below it.
    const std::string& root = bones.front().name;

    OJson idle, jump, menu;
    // The first and last keys are equal in each track of this animation, so it repeats without a
    // jump.
    idle["bones"][body->name]["scale"] = Pairs({{0.0, 1, 1}, {1.0, 1.0, 1.04}, {2.0, 1, 1}});
    idle["bones"][head->name]["rotate"] = Rotate({{0.0, 0}, {0.5, 4}, {1.5, -4}, {2.0, 0}});
    for (size_t i = 0; i < tails.size(); ++i) {
        // The swing widens along the list, 10 degrees for the first tail bone, 14 for the second
        // and 18 for the third. With no tail bones the loop adds no track.
        double a = 10.0 + 4.0 * double(i);
        idle["bones"][tails[i]->name]["rotate"] = Rotate({{0.0, -a}, {1.0, a}, {2.0, -a}});
    }
    for (size_t i = 0; i < ears.size(); ++i)
        idle["bones"][ears[i]->name]["rotate"] = Rotate({{0.0, 0}, {1.0, i % 2 ? 8.0 : -8.0}, {2.0, 0}});
    idle["duration"] = 2.0;

    // A crouch, a leap with tucked legs and a squashed landing.
    jump["bones"][root]["translate"] =
        Pairs({{0.0, 0, 0}, {0.2, 0, -8}, {0.55, 0, 90}, {0.9, 0, 0}, {1.2, 0, 0}});
    jump["bones"][body->name]["scale"] =
        Pairs({{0.0, 1, 1}, {0.2, 1.08, 0.9}, {0.4, 0.94, 1.08}, {0.9, 1.1, 0.88}, {1.2, 1, 1}});
    jump["bones"][head->name]["rotate"] = Rotate({{0.0, 0}, {0.2, -6}, {0.55, 8}, {0.9, -4}, {1.2, 0}});
    for (size_t i = 0; i < legs.size(); ++i) {
        // Neighbouring legs in the list turn opposite ways, and all are straight again at 0.8,
        // before the root lands at 0.9.
        double a = i % 2 ? 22.0 : -22.0;
        jump["bones"][legs[i]->name]["rotate"] = Rotate({{0.0, 0}, {0.3, a}, {0.8, 0}});
    }
    for (size_t i = 0; i < ears.size(); ++i)
        jump["bones"][ears[i]->name]["rotate"] = Rotate({{0.0, 0}, {0.55, i % 2 ? -14.0 : 14.0}, {1.0, 0}});
    for (size_t i = 0; i < tails.size(); ++i)
        jump["bones"][tails[i]->name]["rotate"] = Rotate({{0.0, 0}, {0.55, 25}, {1.0, 0}});
    jump["duration"] = 1.2;

    // The section's pose: a happy head tilt and a wag.
    menu["bones"][head->name]["rotate"] = Rotate({{0.0, 6}, {0.8, -6}, {1.6, 6}});
    menu["bones"][body->name]["scale"] = Pairs({{0.0, 1, 1}, {0.8, 1.02, 0.98}, {1.6, 1, 1}});
    for (size_t i = 0; i < tails.size(); ++i)
        menu["bones"][tails[i]->name]["rotate"] = Rotate({{0.0, -18}, {0.4, 18}, {0.8, -18}, {1.2, 18}, {1.6, -18}});
    for (size_t i = 0; i < ears.size(); ++i)
        menu["bones"][ears[i]->name]["rotate"] = Rotate({{0.0, 0}, {0.8, i % 2 ? 10.0 : -10.0}, {1.6, 0}});
    // Matches the last key time, as the other two durations do; a change to the keys needs the
    // same change here.
    menu["duration"] = 1.6;

    sk["animations"] = {{"idle", idle}, {"jump", jump}, {"menu", menu}};
    return out;
}

}  // namespace Pigmo::Minigames::AnimatedColoring::Maker
