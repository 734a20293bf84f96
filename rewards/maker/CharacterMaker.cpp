/*
 * Turns one JSON source into a packed picture page, its atlas document and a skeleton document.
 * Bones are read first, since parts are checked against them and attachment offsets come from
 * their design-space positions. The parts are then drawn, packed and copied into the page, and the
 * placements Pack leaves in them become the atlas regions. The skeleton finds those regions by
 * "character/part" names, and the animations are keyed by bone, slot and event names, so a name
 * must be spelt alike in each section. Bad input ends in an exception, not in a partial result.
 */
#include "rewards/maker/CharacterMaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "rewards/maker/VectorShapes.h"

namespace Pigmo::Rewards::Maker {

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Being noreturn lets Pack end on this call without a return value.
[[noreturn]] void Bad(const std::string& what) { throw std::invalid_argument(what); }


// Bones carry an offset but no rotation in the setup pose, so a design-space position is the plain
// sum of the offsets up the parent chain.
struct Bone {
    std::string name, parent, role;
    float x = 0, y = 0;    // relative to the parent
    float wx = 0, wy = 0;  // design space
};

// The name doubles as the attachment name. A variant is a further picture for a slot that a
// non-variant part sets up, and `mesh` stays null unless the source gives one.
struct Part {
    std::string name, bone, slot;
    bool variant = false;
    Json mesh;
    Picture pic;
    // Where the picture sits in the page (top-left, page pixels) and whether it is turned.
    int px = 0, py = 0;
    bool rotate = false;
};

// Shelf packing, tallest first, with tall pictures turned; the smallest square page that fits.
int Pack(std::vector<Part>& parts) {
    // Pointers are sorted, not the parts, so `parts` keeps the source's order, which the
    // skeleton's slots follow.
    std::vector<Part*> order;
    for (auto& p : parts) {
        // The longer side lies flat: a picture 30 wide and 50 high is turned and takes 50 x 30 on
        // the page, which keeps shelves low.
        p.rotate = p.pic.h > p.pic.w;
        order.push_back(&p);
    }
    auto packedH = [](const Part* p) { return p->rotate ? p->pic.w : p->pic.h; };
    auto packedW = [](const Part* p) { return p->rotate ? p->pic.h : p->pic.w; };
    // With the tallest first, a shelf's first picture sets its height. Equal heights keep source
    // order, so the layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](Part* a, Part* b) { return packedH(a) > packedH(b); });
    const int gap = 2;
    // Each size starts over from an empty page, and positions left by a failed try are overwritten
    // by the next one.
    for (int size = 128; size <= 4096; size *= 2) {
        int x = gap, y = gap, shelf = 0;
        bool fits = true;
        for (Part* p : order) {
            // Opens a new shelf when the picture would pass the right edge. On a 128 page, after a
            // 50 x 30 picture, x is 54; one 80 wide would end at 136, so it goes to x 2, y 34.
            if (x + packedW(p) + gap > size) {
                x = gap;
                y += shelf + gap;
                shelf = 0;
            }
            // The width test catches a picture wider than an empty shelf, which a new shelf cannot
            // help.
            if (packedW(p) + 2 * gap > size || y + packedH(p) + gap > size) {
                fits = false;
                break;
            }
            p->px = x;
            p->py = y;
            x += packedW(p) + gap;
            shelf = std::max(shelf, packedH(p));
        }
        if (fits) return size;
    }
    Bad("the parts do not fit a 4096 page");
}

// Clamping comes before the cast, so values beyond 0 to 1 cannot wrap round; 0.5 gives 128.
uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

OJson Key(double time) {
    OJson k;
    k["time"] = time;
    return k;
}
const OJson kEase = OJson::array({0.42, 0.0, 0.58, 1.0});

OJson Rotate(std::initializer_list<std::pair<double, double>> keys) {
    OJson a = OJson::array();
    for (auto [t, v] : keys) {
        OJson k = Key(t);
        k["angle"] = v;
        k["curve"] = kEase;
        a.push_back(k);
    }
    return a;
}
// Serves both translate and scale tracks, as both hold an x and a y per key.
OJson Pairs(std::initializer_list<std::tuple<double, double, double>> keys) {
    OJson a = OJson::array();
    for (auto [t, x, y] : keys) {
        OJson k = Key(t);
        k["x"] = x;
        k["y"] = y;
        k["curve"] = kEase;
        a.push_back(k);
    }
    return a;
}

}  // namespace

MadeCharacter MakeCharacter(const Json& source, const std::string& folder) {
    if (!source.is_object() || !source.contains("name") || !source["name"].is_string())
        Bad("a source needs a name");
    MadeCharacter out;
    out.name = source["name"].get<std::string>();
    std::string sound = source.value("sound", out.name);
    float scale = source.value("scale", 0.01f);

    std::vector<Bone> bones;
    std::map<std::string, size_t> boneIndex;
    for (const auto& b : source.at("bones")) {
        Bone bone;
        bone.name = b.at("name").get<std::string>();
        bone.parent = b.value("parent", std::string());
        bone.role = b.value("role", std::string());
        bone.x = b.value("x", 0.0f);
        bone.y = b.value("y", 0.0f);
        // Parents must be listed first because their design position is already needed here: a
        // bone at y 40 under a parent at 60 gets wy 100. It also makes the first bone parentless.
        if (!bone.parent.empty()) {
            auto it = boneIndex.find(bone.parent);
            if (it == boneIndex.end()) Bad(out.name + ": bone " + bone.name + " comes before its parent");
            bone.wx = bones[it->second].wx + bone.x;
            bone.wy = bones[it->second].wy + bone.y;
        } else {
            bone.wx = bone.x;
            bone.wy = bone.y;
        }
        // Holds an index, not a pointer, since `bones` may move in memory while it grows.
        boneIndex[bone.name] = bones.size();
        bones.push_back(bone);
    }
    // The reference points into `bones`, so that vector must not grow from here on; the chains and
    // role lists below keep such pointers too.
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
        // Called just for its exception, so an unknown bone is reported before the shapes are
        // drawn.
        boneOf(part.bone);
        part.slot = p.value("slot", part.name);
        part.variant = p.value("variant", false);
        if (p.contains("mesh")) part.mesh = p["mesh"];
        std::vector<Shape> shapes;
        for (const auto& s : p.at("shapes")) shapes.push_back(ReadShape(s, out.name + "/" + part.name));
        if (shapes.empty()) Bad(out.name + "/" + part.name + ": no shapes");
        part.pic = Draw(shapes);
        parts.push_back(std::move(part));
    }
    int size = Pack(parts);

    // The page, each picture copied in (turned a quarter clockwise when rotated).
    out.page = Engine::Image(size, size, 4);
    for (const auto& part : parts) {
        const Picture& pic = part.pic;
        for (int row = 0; row < pic.h; ++row)
            for (int col = 0; col < pic.w; ++col) {
                const float* src = &pic.rgba[(size_t(row) * size_t(pic.w) + size_t(col)) * 4];
                // The top row becomes the rightmost column. For a picture 3 wide and 5 high, row
                // 0, column 0 lands at (px + 4, py) and row 4, column 2 at (px, py + 2).
                int dx = part.rotate ? part.px + (pic.h - 1 - row) : part.px + col;
                int dy = part.rotate ? part.py + col : part.py + row;
                uint8_t* dst = out.page.row(dy) + size_t(dx) * 4;
                for (int k = 0; k < 4; ++k) dst[k] = Byte(src[k]);
            }
    }

    OJson& atlas = out.atlas;
    atlas["type"] = "SkeletonAtlas";
    // The reference is the PageFile name without its extension; the skeleton's atlas reference
    // below matches AtlasFile in the same way. Change them together.
    atlas["pages"] = OJson::array({{{"name", out.name},
                                    {"image", {{"ref", folder + "/" + out.name + "_page"}}},
                                    {"width", size},
                                    {"height", size},
                                    {"filter", "linear"}}});
    // Width and height are those of the unturned picture; a reader must swap them for the page
    // area when `rotate` is set.
    atlas["regions"] = OJson::array();
    for (const auto& part : parts)
        atlas["regions"].push_back({{"name", out.name + "/" + part.name},
                                    {"page", 0},
                                    {"x", part.px},
                                    {"y", part.py},
                                    {"width", part.pic.w},
                                    {"height", part.pic.h},
                                    {"rotate", part.rotate}});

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
    for (const auto& part : parts) {
        std::string attName = part.name;
        // A variant adds no slot. Its picture still goes into the skin under the shared slot,
        // where an animation can switch to it.
        if (!part.variant)
            sk["slots"].push_back({{"name", part.slot}, {"bone", part.bone}, {"attachment", attName}});
        const Bone& bone = boneOf(part.bone);
        const Picture& pic = part.pic;
        OJson att{{"region", out.name + "/" + part.name}};
        if (part.mesh.is_object()) {
            // A grid over the picture, each vertex weighted between the two chain bones whose
            // positions along the chain bracket it.
            int cols = part.mesh.value("columns", 6), rows = part.mesh.value("rows", 2);
            std::vector<const Bone*> chain;
            for (const auto& n : part.mesh.at("bones")) chain.push_back(&boneOf(n.get<std::string>()));
            if (chain.size() < 2) Bad(out.name + "/" + part.name + ": a mesh chain needs 2 bones");
            float ax = chain.back()->wx - chain.front()->wx, ay = chain.back()->wy - chain.front()->wy;
            float len2 = ax * ax + ay * ay;
            // Projects a point on the line from the first chain bone to the last: 0 at the first,
            // 1 at the last. The two must stand apart, as the length divides.
            auto along = [&](float x, float y) {
                return ((x - chain.front()->wx) * ax + (y - chain.front()->wy) * ay) / len2;
            };
            OJson uvs = OJson::array(), weights = OJson::array(), tris = OJson::array();
            for (int j = 0; j <= rows; ++j)
                for (int i = 0; i <= cols; ++i) {
                    float s = float(i) / float(cols), t = float(j) / float(rows);
                    float x = float(pic.x0) + s * float(pic.w), y = float(pic.y0) + t * float(pic.h);
                    uvs.push_back(s);
                    uvs.push_back(t);
                    float u = along(x, y);
                    // Stops at the last pair at the latest, so k + 1 stays a valid index. With
                    // bones at x 0, 50 and 100, a vertex at x 70 has u 0.7 and takes the second
                    // pair.
                    size_t k = 0;
                    while (k + 2 < chain.size() && u > along(chain[k + 1]->wx, chain[k + 1]->wy)) ++k;
                    float u0 = along(chain[k]->wx, chain[k]->wy),
                          u1 = along(chain[k + 1]->wx, chain[k + 1]->wy);
                    // In that example u0 is 0.5 and u1 is 1, so the last bone weighs 0.4 and the
                    // middle one 0.6. Clamping gives vertices beyond the chain's ends wholly to
                    // the end bone.
                    float w1 = std::clamp((u - u0) / (u1 - u0), 0.0f, 1.0f);
                    w1 = std::round(w1 * 1000.0f) / 1000.0f;
                    OJson list = OJson::array();
                    // The first weight is taken from the rounded second, so the two still add up
                    // to 1. Positions are relative to each bone: 20 and -30 along x in the
                    // example. A zero weight is left out.
                    for (auto [b, w] : {std::pair{chain[k], 1.0f - w1}, std::pair{chain[k + 1], w1}})
                        if (w > 0) list.push_back({b->name, x - b->wx, y - b->wy, w});
                    weights.push_back(list);
                }
            for (int j = 0; j < rows; ++j)
                for (int i = 0; i < cols; ++i) {
                    // Vertices run row by row, cols + 1 to a row. With 6 columns the first cell is
                    // 0, 1, 7, 8 and gives triangles 0, 1, 8 and 0, 8, 7.
                    int a = j * (cols + 1) + i, b = a + 1, c = a + cols + 1, d = c + 1;
                    for (int idx : {a, b, d, a, d, c}) tris.push_back(idx);
                }
            att["type"] = "mesh";
            att["uvs"] = uvs;
            att["weights"] = weights;
            att["triangles"] = tris;
        } else {
            // Offset from the bone to the picture's centre: a picture from x -20, 60 wide, has its
            // centre at 10, so a bone at 4 gives x 6.
            att["x"] = float(pic.x0) + float(pic.w) * 0.5f - bone.wx;
            att["y"] = float(pic.y0) + float(pic.h) * 0.5f - bone.wy;
        }
        skin[part.slot][attName] = att;
    }
    sk["skin"] = skin;
    sk["events"] = {{"sound", {{"string", sound}}}};

    // Animations from the bones' roles.
    std::vector<const Bone*> tails, legs, ears;
    const Bone* body = nullptr;
    const Bone* head = nullptr;
    for (const auto& b : bones) {
        // If several bones claim body or head, the last one counts. Tails, legs and ears gather in
        // source order, which sets their swing below.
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
    // This also rules out an empty bone list, which `front()` below relies on.
    if (!body || !head) Bad(out.name + ": a character needs a body and a head bone");
    const std::string& root = bones.front().name;
    // The blink keys name the attachments "eyes" and "eyesClosed", so the parts in this slot need
    // those names.
    bool blinks =
        std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.variant && p.slot == "eyes"; });

    OJson idle, menu, tap;
    // Tracks in idle begin and end on equal values, so it can loop without a jump.
    idle["bones"][body->name]["scale"] = Pairs({{0.0, 1, 1}, {1.0, 1.0, 1.035}, {2.0, 1, 1}});
    idle["bones"][head->name]["rotate"] = Rotate({{0.0f, 0}, {0.5f, 3}, {1.5f, -3}, {2.0f, 0}});
    for (size_t i = 0; i < tails.size(); ++i) {
        // Later tails swing wider: 8 degrees for the first, 12 for the second.
        float a = 8.0f + 4.0f * float(i);
        idle["bones"][tails[i]->name]["rotate"] = Rotate({{0.0f, -a}, {1.0f, a}, {2.0f, -a}});
    }
    for (size_t i = 0; i < ears.size(); ++i)
        idle["bones"][ears[i]->name]["rotate"] = Rotate({{0.0f, 0}, {1.0f, i % 2 ? 6.0f : -6.0f}, {2.0f, 0}});
    if (blinks)
        idle["slots"]["eyes"]["attachment"] = OJson::array({{{"time", 0}, {"name", "eyes"}},
                                                            {{"time", 1.5}, {"name", "eyesClosed"}},
                                                            {{"time", 1.65}, {"name", "eyes"}}});
    idle["duration"] = 2.0;

    // The hop lands at 0.7, and the body's squash at 0.8 follows it. Tracks are added by key, so a
    // body that is also the root keeps both its translate and its scale.
    menu["bones"][root]["translate"] = Pairs({{0.0, 0, 0}, {0.35, 0, 40}, {0.7, 0, 0}, {1.0, 0, 0}});
    menu["bones"][body->name]["scale"] = Pairs({{0.0, 1, 1}, {0.7, 1, 1}, {0.8, 1.08, 0.92}, {1.0, 1, 1}});
    menu["bones"][head->name]["rotate"] = Rotate({{0.0f, 0}, {0.35f, -8}, {0.7f, 0}});
    for (size_t i = 0; i < legs.size(); ++i)
        menu["bones"][legs[i]->name]["rotate"] =
            Rotate({{0.0f, 0}, {0.35f, i % 2 ? 15.0f : -15.0f}, {0.7f, 0}});
    for (size_t i = 0; i < tails.size(); ++i)
        menu["bones"][tails[i]->name]["rotate"] = Rotate({{0.0f, 0}, {0.35f, 20}, {0.7f, 0}});
    menu["duration"] = 1.0;

    tap["bones"][root]["translate"] = Pairs({{0.0, 0, 0}, {0.2, 0, 25}, {0.45, 0, 0}});
    tap["bones"][body->name]["scale"] =
        Pairs({{0.0, 1, 1}, {0.15, 1.1, 0.9}, {0.35, 0.95, 1.08}, {0.6, 1, 1}});
    tap["bones"][head->name]["rotate"] = Rotate({{0.0f, 0}, {0.15f, 14}, {0.4f, -10}, {0.65f, 4}, {0.9f, 0}});
    // The tint goes to the first non-variant part on the body bone; without one the tap has no
    // tint.
    std::string bodySlot;
    for (const auto& p : parts)
        if (p.bone == body->name && !p.variant) {
            bodySlot = p.slot;
            break;
        }
    if (!bodySlot.empty())
        tap["slots"][bodySlot]["color"] = OJson::array({{{"time", 0}, {"color", "ffffffff"}},
                                                        {{"time", 0.15}, {"color", "ffd0d0ff"}},
                                                        {{"time", 0.5}, {"color", "ffffffff"}}});
    // The event name must match the key under the skeleton's "events", which holds the sound to
    // play.
    tap["events"] = OJson::array({{{"time", 0.05}, {"name", "sound"}}});
    tap["duration"] = 0.9;

    // The rewards scene captures the animal in "stop" (the setup pose) and reveals it with "idle_0".
    OJson stop = {{"duration", 1.0}};
    sk["animations"] = {{"idle", idle}, {"idle_0", idle}, {"menu", menu}, {"stop", stop}, {"tap", tap}};
    return out;
}

}  // namespace Pigmo::Rewards::Maker
