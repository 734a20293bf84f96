/*
 * Turns JSON atlas and skeleton documents into runtime data, checking names, indices and sizes on
 * the way. Small typed readers carry a `where` path for messages and throw SkeletonError at the
 * first mismatch, so a caller gets finished data or an exception. ReadSkeleton works in dependency
 * order: atlases, bones, slots, skin, events, then animations, with names resolved against what
 * was read before. Asset loading enters through two registered readers, which fetch referenced
 * documents by callback and log a failure before throwing it on.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/assets/BuiltinAssets.h"
#include "engine/assets/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/render/ShaderKernel.h"

namespace Engine::SkeletonJson {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& reason) { throw SkeletonError(reason); }

// Returns a reference into the document, so the result lives only as long as `obj`. The object
// check comes first, which lets callers pass array elements they have not examined.
const Json& Member(const Json& obj, const char* key, const std::string& where) {
    if (!obj.is_object()) Fail(where + " is not an object");
    auto it = obj.find(key);
    if (it == obj.end()) Fail(where + " has no \"" + key + "\"");
    return *it;
}

// The value is tested as a double before it is narrowed. The 1e30 limit lies well below the
// largest float, about 3.4e38, so the conversion cannot overflow.
float Number(const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where + " is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(where + " is not a finite number");
    return float(d);
}

// Only a missing key gives the fallback; a key that is present with null or a string still fails
// in Number.
float OptNumber(const Json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? fallback : Number(*it, where + "." + key);
}

// The limit of one billion either way also protects later sums: two such values add up to at most
// 2,000,000,000, which still fits a 32-bit int. A number written as 3.0 is refused, because the
// JSON library stores it as a float.
int Int(const Json& v, const std::string& where) {
    if (!v.is_number_integer()) Fail(where + " is not an integer");
    auto i = v.get<int64_t>();
    if (i < -1000000000 || i > 1000000000) Fail(where + " is out of range");
    return int(i);
}

std::string String(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where + " is not a string");
    return v.get<std::string>();
}

// Unlike OptNumber, null counts as missing here, so an attachment key can write null as its name
// to show nothing.
std::string OptString(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? std::string() : String(*it, where + "." + key);
}

const Json& Array(const Json& v, const std::string& where) {
    if (!v.is_array()) Fail(where + " is not an array");
    return v;
}

// Returns -1 for a character that is not a hex digit, which ReadColor turns into a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each pair of digits becomes one channel in 0..1, and a six-digit color keeps the preset alpha of
// 1. For example, \"FF8000\" gives red 255/255 = 1, green 128/255 = about 0.502, blue 0 and alpha
// 1.
Color ReadColor(const Json& v, const std::string& where) {
    std::string s = String(v, where);
    if (s.size() != 6 && s.size() != 8) Fail(where + " is not a RRGGBB or RRGGBBAA color");
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) Fail(where + " is not a RRGGBB or RRGGBBAA color");
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Color OptColor(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? Color::white() : ReadColor(*it, where + "." + key);
}

// Fills the time and curve fields shared by value and color keys; the caller reads the value
// itself. Member also proves that the key is an object, which the find below relies on.
void ReadCurve(const Json& key, CurveKey& out, const std::string& where) {
    out.time = Number(Member(key, "time", where), where + ".time");
    if (out.time < 0) Fail(where + ".time is negative");
    auto it = key.find("curve");
    // Without a curve the key keeps the kind it was constructed with.
    if (it == key.end()) return;
    if (it->is_string()) {
        std::string c = it->get<std::string>();
        if (c == "linear")
            out.curve = CurveKind::Linear;
        else if (c == "stepped")
            out.curve = CurveKind::Stepped;
        else
            Fail(where + ".curve '" + c + "' is not linear, stepped or a bezier");
        return;
    }
    if (!it->is_array() || it->size() != 4) Fail(where + ".curve is not linear, stepped or 4 bezier numbers");
    out.curve = CurveKind::Bezier;
    // The x values run along time and are held to 0..1 so the curve cannot double back in time.
    // The y values stay free, so a curve may overshoot: [0.25, -0.2, 1.5, 1] keeps cy1 at -0.2 but
    // stores cx2 as 1.
    out.cx1 = std::clamp(Number((*it)[0], where + ".curve"), 0.0f, 1.0f);
    out.cy1 = Number((*it)[1], where + ".curve");
    out.cx2 = std::clamp(Number((*it)[2], where + ".curve"), 0.0f, 1.0f);
    out.cy2 = Number((*it)[3], where + ".curve");
}

template <class K>
void CheckOrder(const std::vector<K>& keys, const std::string& where, float& duration) {
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) Fail(where + " has keys out of time order");
    if (!keys.empty()) duration = std::max(duration, keys.back().time);
}

// A flat list is taken two values at a time, so [0, 0, 1, 0] becomes (0, 0) and (1, 0). An empty
// list gives an empty result, and callers check the count they need.
std::vector<Vector2> ReadPairs(const Json& v, const std::string& where) {
    Array(v, where);
    if (v.size() % 2 != 0) Fail(where + " has an odd number of values");
    std::vector<Vector2> out(v.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = {Number(v[2 * i], where), Number(v[2 * i + 1], where)};
    return out;
}

// Builds one region or mesh attachment. Atlases and bones must already be in `data`, since the
// region and the weighted bones are looked up there. The attachment keeps plain pointers to its
// region and page, so it depends on `data.atlases` keeping those atlases alive and their lists
// unchanged.
std::shared_ptr<Attachment> ReadAttachment(const Json& a, const std::string& name, const SkeletonData& data,
                                           float scale, const std::string& where) {
    std::string type = a.contains("type") ? String(a["type"], where + ".type") : "region";
    std::string regionName = a.contains("region") ? String(a["region"], where + ".region") : name;
    const AtlasRegion* region = nullptr;
    const AtlasPage* page = nullptr;
    for (const auto& atlas : data.atlases) {
        // The first atlas that has the region wins, so the order of the document's atlas list
        // decides between equal names.
        if ((region = atlas->FindRegion(regionName))) {
            page = &atlas->PageOf(*region);
            break;
        }
    }
    if (!region) Fail(where + " names a missing region '" + regionName + "'");

    if (type == "region") {
        auto r = std::make_shared<RegionAttachment>();
        r->x = OptNumber(a, "x", 0, where) * scale;
        r->y = OptNumber(a, "y", 0, where) * scale;
        r->rotation = OptNumber(a, "rotation", 0, where);
        r->scaleX = OptNumber(a, "scaleX", 1, where);
        r->scaleY = OptNumber(a, "scaleY", 1, where);
        // Without an authored size the quad takes the region's pixel size. A region 200 pixels
        // wide at a scale of 0.01 becomes 2 units wide.
        r->width = OptNumber(a, "width", float(region->width), where) * scale;
        r->height = OptNumber(a, "height", float(region->height), where) * scale;
        r->region = region;
        r->page = page;
        r->name = name;
        r->color = OptColor(a, "color", where);
        // This comes last because the corners and page uvs are derived from the placement, size
        // and region set above.
        r->UpdateOffsets();
        return r;
    }
    if (type != "mesh") Fail(where + ".type '" + type + "' is not region or mesh");

    auto m = std::make_shared<MeshAttachment>();
    m->name = name;
    m->region = region;
    m->page = page;
    m->color = OptColor(a, "color", where);
    m->regionUVs = ReadPairs(Member(a, "uvs", where), where + ".uvs");
    size_t n = m->regionUVs.size();
    if (n < 3) Fail(where + " has fewer than 3 vertices");
    m->uvs.resize(n);
    for (size_t i = 0; i < n; ++i) m->uvs[i] = region->PageUV(m->regionUVs[i]);

    if (a.contains("weights")) {
        const Json& ws = Array(a["weights"], where + ".weights");
        if (ws.size() != n)
            Fail(where + ".weights has " + std::to_string(ws.size()) + " vertices, uvs has " +
                 std::to_string(n));
        // weightStart holds running totals, so vertex i owns the weights from weightStart[i] up to
        // but not including weightStart[i + 1]. Vertices with 2, 1 and 3 weights give 0, 2, 3, 6.
        // The leading 0 and the extra last entry let the final vertex be read like the others.
        m->weightStart.push_back(0);
        for (size_t i = 0; i < n; ++i) {
            std::string vw = where + ".weights[" + std::to_string(i) + "]";
            const Json& list = Array(ws[i], vw);
            if (list.empty()) Fail(vw + " has no bones");
            float sum = 0;
            for (const auto& entry : list) {
                if (!entry.is_array() || entry.size() != 4)
                    Fail(vw + " entries are not [bone, x, y, weight]");
                std::string boneName = String(entry[0], vw);
                const BoneData* bone = data.FindBone(boneName);
                if (!bone) Fail(vw + " names a missing bone '" + boneName + "'");
                MeshAttachment::Weight w{bone->index, Number(entry[1], vw) * scale,
                                         Number(entry[2], vw) * scale, Number(entry[3], vw)};
                if (w.weight < 0) Fail(vw + " has a negative weight");
                sum += w.weight;
                m->weights.push_back(w);
            }
            // The tolerance absorbs rounded authoring: three weights of 0.333 sum to 0.999 and
            // pass, while 0.5 and 0.4 sum to 0.9 and fail. The weights are stored as written and
            // are not rescaled to 1.
            if (std::fabs(sum - 1.0f) > 0.01f)
                Fail(vw + " weights sum to " + std::to_string(sum) + ", not 1");
            m->weightStart.push_back(int(m->weights.size()));
        }
    } else {
        m->vertices = ReadPairs(Member(a, "vertices", where), where + ".vertices");
        // Positions and uvs are matched by index, so their counts must agree.
        if (m->vertices.size() != n)
            Fail(where + ".vertices has " + std::to_string(m->vertices.size()) + " vertices, uvs has " +
                 std::to_string(n));
        for (auto& v : m->vertices) v = {v.x * scale, v.y * scale};
    }

    const Json& tris = Array(Member(a, "triangles", where), where + ".triangles");
    if (tris.empty() || tris.size() % 3 != 0) Fail(where + ".triangles is not a list of index triples");
    m->triangles.reserve(tris.size());
    for (const auto& t : tris) {
        int idx = Int(t, where + ".triangles");
        // Checking the indices once at load lets later code index the vertex arrays with them
        // directly. With 4 vertices, 0 to 3 are accepted.
        if (idx < 0 || size_t(idx) >= n)
            Fail(where + ".triangles index " + std::to_string(idx) + " is out of range (" +
                 std::to_string(n) + " vertices)");
        m->triangles.push_back(idx);
    }
    return m;
}

// Appends one timeline per animated property and resolves names to indices, so playback needs no
// name lookup for bones or slots. Bones, slots, the skin and events must be complete in `data`
// before the call. `duration` grows to the latest key time found in any section.
void ReadAnimation(const Json& doc, Animation& anim, const SkeletonData& data, float scale,
                   const std::string& where) {
    float duration = 0;
    if (auto it = doc.find("bones"); it != doc.end()) {
        if (!it->is_object()) Fail(where + ".bones is not an object");
        for (const auto& [boneName, props] : it->items()) {
            const BoneData* bone = data.FindBone(boneName);
            std::string wb = where + ".bones." + boneName;
            if (!bone) Fail(wb + " names a missing bone");
            if (!props.is_object()) Fail(wb + " is not an object");
            for (const auto& [prop, keys] : props.items()) {
                BoneTimeline tl;
                tl.bone = bone->index;
                std::string wp = wb + "." + prop;
                if (prop == "rotate")
                    tl.property = BoneProperty::Rotate;
                else if (prop == "translate")
                    tl.property = BoneProperty::Translate;
                else if (prop == "scale")
                    tl.property = BoneProperty::Scale;
                else
                    Fail(wp + " is not rotate, translate or scale");
                // An axis left out of a key must mean no change, which is 1 for scale and 0 for
                // translation. A scale key with only x = 2 thus gives (2, 1) and does not flatten
                // the bone to zero height.
                float def = tl.property == BoneProperty::Scale ? 1.0f : 0.0f;
                for (const auto& k : Array(keys, wp)) {
                    ValueKey key;
                    ReadCurve(k, key, wp);
                    if (tl.property == BoneProperty::Rotate) {
                        key.x = OptNumber(k, "angle", 0, wp);
                    } else {
                        // Only translation is a length, so only it takes the document's scale;
                        // scale factors have no unit.
                        float unit = tl.property == BoneProperty::Translate ? scale : 1.0f;
                        key.x = OptNumber(k, "x", def, wp) * unit;
                        key.y = OptNumber(k, "y", def, wp) * unit;
                    }
                    tl.keys.push_back(key);
                }
                CheckOrder(tl.keys, wp, duration);
                anim.bones.push_back(std::move(tl));
            }
        }
    }
    if (auto it = doc.find("slots"); it != doc.end()) {
        if (!it->is_object()) Fail(where + ".slots is not an object");
        for (const auto& [slotName, props] : it->items()) {
            const SlotData* slot = data.FindSlot(slotName);
            std::string ws = where + ".slots." + slotName;
            if (!slot) Fail(ws + " names a missing slot");
            if (!props.is_object()) Fail(ws + " is not an object");
            for (const auto& [prop, keys] : props.items()) {
                std::string wp = ws + "." + prop;
                if (prop == "attachment") {
                    SlotAttachmentTimeline tl;
                    tl.slot = slot->index;
                    for (const auto& k : Array(keys, wp)) {
                        AttachmentKey key;
                        // An attachment is switched and cannot be blended, so the key reads a time
                        // and a name but no curve.
                        key.time = Number(Member(k, "time", wp), wp + ".time");
                        key.name = OptString(k, "name", wp);
                        // An empty name is valid and hides the slot. Other names must exist in the
                        // skin for this same slot, which is why the skin is read before
                        // animations.
                        if (!key.name.empty() && !data.defaultSkin.GetAttachment(slot->index, key.name))
                            Fail(wp + " names a missing attachment '" + key.name + "'");
                        tl.keys.push_back(key);
                    }
                    CheckOrder(tl.keys, wp, duration);
                    anim.attachments.push_back(std::move(tl));
                } else if (prop == "color") {
                    SlotColorTimeline tl;
                    tl.slot = slot->index;
                    for (const auto& k : Array(keys, wp)) {
                        ColorKey key;
                        ReadCurve(k, key, wp);
                        key.color = ReadColor(Member(k, "color", wp), wp + ".color");
                        tl.keys.push_back(key);
                    }
                    CheckOrder(tl.keys, wp, duration);
                    anim.colors.push_back(std::move(tl));
                } else {
                    Fail(wp + " is not attachment or color");
                }
            }
        }
    }
    if (auto it = doc.find("events"); it != doc.end()) {
        std::string we = where + ".events";
        for (const auto& k : Array(*it, we)) {
            SkeletonEvent e;
            e.time = Number(Member(k, "time", we), we + ".time");
            std::string name = String(Member(k, "name", we), we + ".name");
            // The event keeps a pointer to its shared definition, so the list of definitions must
            // not grow or move once animations have been read.
            e.data = data.FindEvent(name);
            if (!e.data) Fail(we + " names a missing event '" + name + "'");
            // The payload falls back field by field to the event's definition. If that has int 3
            // and the key gives only a string, the fired event carries 3 and the key's string.
            e.intValue = k.contains("int") ? Int(k["int"], we + ".int") : e.data->intValue;
            e.floatValue = OptNumber(k, "float", e.data->floatValue, we);
            e.stringValue = k.contains("string") ? String(k["string"], we + ".string") : e.data->stringValue;
            anim.events.push_back(std::move(e));
        }
        // Events out of order are sorted, whereas timeline keys out of order are rejected. The
        // stable sort keeps events with equal times in their authored order, and back() below then
        // holds the latest time.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
        if (!anim.events.empty()) duration = std::max(duration, anim.events.back().time);
    }
    // An authored duration replaces the computed one, even when it is shorter. With the last key
    // at 1.2, a duration of 2 holds the end until 2, and leaving it out gives 1.2.
    anim.duration = OptNumber(doc, "duration", duration, where);
    if (anim.duration < 0) Fail(where + ".duration is negative");
}

}  // namespace

// Reads all pages before the regions, because each region is checked against the size of its page.
// `textures` turns an image reference into a texture, and a null result fails the atlas.
std::shared_ptr<Atlas> ReadAtlas(const Json& doc, const TextureLookup& textures) {
    auto atlas = std::make_shared<Atlas>();
    std::string shader = doc.contains("material") ? String(doc["material"], "material")
                                                  : std::string(ShaderKernels::DefaultName);
    auto templ = Material::Create(shader);
    templ->set_name(shader);
    const Json& pages = Array(Member(doc, "pages", "the atlas"), "pages");
    if (pages.empty()) Fail("the atlas has no pages");
    for (size_t i = 0; i < pages.size(); ++i) {
        std::string where = "pages[" + std::to_string(i) + "]";
        const Json& p = pages[i];
        AtlasPage page;
        page.name = p.contains("name") ? String(p["name"], where + ".name") : where;
        page.width = Int(Member(p, "width", where), where + ".width");
        page.height = Int(Member(p, "height", where), where + ".height");
        if (page.width < 1 || page.height < 1 || page.width > 16384 || page.height > 16384)
            Fail(where + " has a size outside 1..16384");
        std::string filter = p.contains("filter") ? String(p["filter"], where + ".filter") : "linear";
        if (filter == "linear")
            page.filter = FilterMode::Bilinear;
        else if (filter == "nearest")
            page.filter = FilterMode::Point;
        else
            Fail(where + ".filter '" + filter + "' is not linear or nearest");
        page.texture = textures(Member(p, "image", where));
        if (!page.texture) Fail(where + ".image did not load");
        // Regions are given in pixels of the stated page size, so an image of another size would
        // shift every uv.
        if (page.texture->width() != page.width || page.texture->height() != page.height)
            Fail(where + ".image is " + std::to_string(page.texture->width()) + "x" +
                 std::to_string(page.texture->height()) + ", the page says " + std::to_string(page.width) +
                 "x" + std::to_string(page.height));
        // The filter is set on the texture object itself, so it applies wherever that same texture
        // is used.
        page.texture->set_filterMode(page.filter);
        // Each page gets its own copy of the template; a shared material could hold only one
        // page's texture.
        page.material = std::make_shared<Material>(*templ);
        page.material->set_name(page.name);
        page.material->set_mainTexture(page.texture);
        atlas->pages.push_back(std::move(page));
    }
    const Json& regions = Array(Member(doc, "regions", "the atlas"), "regions");
    std::set<std::string> names;
    for (size_t i = 0; i < regions.size(); ++i) {
        std::string where = "regions[" + std::to_string(i) + "]";
        const Json& r = regions[i];
        AtlasRegion region;
        region.name = String(Member(r, "name", where), where + ".name");
        where = "region '" + region.name + "'";
        // Attachments find regions by name, so a second region with the same name could not be
        // told apart.
        if (!names.insert(region.name).second) Fail(where + " appears twice");
        region.page = r.contains("page") ? Int(r["page"], where + ".page") : 0;
        if (region.page < 0 || size_t(region.page) >= atlas->pages.size())
            Fail(where + " names a missing page");
        region.x = Int(Member(r, "x", where), where + ".x");
        region.y = Int(Member(r, "y", where), where + ".y");
        region.width = Int(Member(r, "width", where), where + ".width");
        region.height = Int(Member(r, "height", where), where + ".height");
        // Only a literal true rotates the region; a missing key or a value of another type leaves
        // it upright.
        region.rotate = r.contains("rotate") && r["rotate"].is_boolean() && r["rotate"].get<bool>();
        const AtlasPage& page = atlas->pages[size_t(region.page)];
        // A rotated region lies on its side in the page, so its width and height swap for the
        // bounds check. A 30 by 50 region at x = 10 needs 10 + 50 = 60 pixels of page width when
        // rotated and 40 when not.
        int pw = region.rotate ? region.height : region.width,
            ph = region.rotate ? region.width : region.height;
        if (region.width < 1 || region.height < 1 || region.x < 0 || region.y < 0 ||
            region.x + pw > page.width || region.y + ph > page.height)
            Fail(where + " lies outside its page");
        atlas->regions.push_back(std::move(region));
    }
    // The uvs need both the region rectangles and the page sizes, so they are computed once both
    // lists are complete.
    atlas->ComputeUVs();
    return atlas;
}

// Builds the skeleton section by section. The order of the sections is part of the logic, since
// each one looks up names in those already stored; moving one earlier would make valid names fail
// as missing.
std::shared_ptr<SkeletonData> ReadSkeleton(const Json& doc, const AtlasLookup& atlases) {
    auto data = std::make_shared<SkeletonData>();
    if (!doc.is_object()) Fail("the document is not an object");
    // Lengths are authored in atlas pixels and scaled to world units here.
    float scale = OptNumber(doc, "scale", 1, "the skeleton");
    // Zero would collapse every length to a point and a negative scale would mirror the skeleton.
    if (scale <= 0) Fail("the skeleton's scale is not positive");
    const Json& atlasRefs = Array(Member(doc, "atlases", "the skeleton"), "atlases");
    if (atlasRefs.empty()) Fail("the skeleton names no atlas");
    for (size_t i = 0; i < atlasRefs.size(); ++i) {
        auto atlas = atlases(atlasRefs[i]);
        if (!atlas) Fail("atlases[" + std::to_string(i) + "] did not load");
        data->atlases.push_back(std::move(atlas));
    }

    const Json& bones = Array(Member(doc, "bones", "the skeleton"), "bones");
    if (bones.empty()) Fail("the skeleton has no bones");
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string where = "bones[" + std::to_string(i) + "]";
        const Json& b = bones[i];
        BoneData bone;
        bone.index = int(i);
        bone.name = String(Member(b, "name", where), where + ".name");
        where = "bone '" + bone.name + "'";
        // The bone is added only at the end of the loop, so this search and the parent search
        // below see earlier bones only. That rules out duplicates, self-parenting and cycles, and
        // keeps parents before children, so one forward pass over the list can compute transforms.
        if (data->FindBone(bone.name)) Fail(where + " appears twice");
        std::string parent = OptString(b, "parent", where);
        if (!parent.empty()) {
            const BoneData* p = data->FindBone(parent);
            if (!p) Fail(where + " names parent '" + parent + "', which is not an earlier bone");
            bone.parent = p->index;
        } else if (i != 0) {
            // Bone 0 can have no parent because no bone precedes it, and later bones must name
            // one. The result is a single tree rooted at index 0.
            Fail(where + " has no parent; only the first bone is the root");
        }
        bone.x = OptNumber(b, "x", 0, where) * scale;
        bone.y = OptNumber(b, "y", 0, where) * scale;
        bone.rotation = OptNumber(b, "rotation", 0, where);
        bone.scaleX = OptNumber(b, "scaleX", 1, where);
        bone.scaleY = OptNumber(b, "scaleY", 1, where);
        bone.length = OptNumber(b, "length", 0, where) * scale;
        data->bones.push_back(std::move(bone));
    }

    if (auto it = doc.find("slots"); it != doc.end()) {
        const Json& slots = Array(*it, "slots");
        for (size_t i = 0; i < slots.size(); ++i) {
            std::string where = "slots[" + std::to_string(i) + "]";
            const Json& s = slots[i];
            SlotData slot;
            // The position in the list is the slot's index, its key in the skin and its place in
            // the setup draw order. Reordering slots in the document therefore changes what is
            // drawn on top.
            slot.index = int(i);
            slot.name = String(Member(s, "name", where), where + ".name");
            where = "slot '" + slot.name + "'";
            if (data->FindSlot(slot.name)) Fail(where + " appears twice");
            std::string boneName = String(Member(s, "bone", where), where + ".bone");
            const BoneData* bone = data->FindBone(boneName);
            if (!bone) Fail(where + " names a missing bone '" + boneName + "'");
            slot.bone = bone->index;
            slot.color = OptColor(s, "color", where);
            slot.attachmentName = OptString(s, "attachment", where);
            data->slots.push_back(std::move(slot));
        }
    }

    // The skin is stored by slot index and attachment name, so two slots may use the same name for
    // different attachments. Weighted meshes look up bones here, which must all be present by now.
    if (auto it = doc.find("skin"); it != doc.end()) {
        if (!it->is_object()) Fail("skin is not an object");
        for (const auto& [slotName, atts] : it->items()) {
            const SlotData* slot = data->FindSlot(slotName);
            if (!slot) Fail("skin names a missing slot '" + slotName + "'");
            if (!atts.is_object()) Fail("skin." + slotName + " is not an object");
            for (const auto& [name, a] : atts.items())
                data->defaultSkin.SetAttachment(
                    slot->index, name,
                    ReadAttachment(a, name, *data, scale, "attachment '" + slotName + "/" + name + "'"));
        }
    }
    // Setup attachments can be checked only after the skin is read. A slot with an empty name is
    // skipped because it shows nothing.
    for (const auto& slot : data->slots)
        if (!slot.attachmentName.empty() && !data->defaultSkin.GetAttachment(slot.index, slot.attachmentName))
            Fail("slot '" + slot.name + "' shows a missing attachment '" + slot.attachmentName + "'");

    if (auto it = doc.find("events"); it != doc.end()) {
        if (!it->is_object()) Fail("events is not an object");
        for (const auto& [name, e] : it->items()) {
            std::string where = "event '" + name + "'";
            if (!e.is_object()) Fail(where + " is not an object");
            SkeletonEventData ev;
            ev.name = name;
            // These values are the defaults that an animation's event keys inherit when they leave
            // a field out.
            ev.intValue = e.contains("int") ? Int(e["int"], where + ".int") : 0;
            ev.floatValue = OptNumber(e, "float", 0, where);
            ev.stringValue = OptString(e, "string", where);
            data->events.push_back(std::move(ev));
        }
    }

    if (auto it = doc.find("animations"); it != doc.end()) {
        if (!it->is_object()) Fail("animations is not an object");
        data->animations.reserve(it->size());
        for (const auto& [name, a] : it->items()) {
            std::string where = "animation '" + name + "'";
            if (!a.is_object()) Fail(where + " is not an object");
            Animation anim;
            anim.name = name;
            // Animations come last because their keys refer to bones, slots, skin attachments and
            // events.
            ReadAnimation(a, anim, *data, scale, where);
            data->animations.push_back(std::move(anim));
        }
    }
    return data;
}

namespace {

// Throws to fail the asset load after logging the one line the reader promises.
[[noreturn]] void Reject(const std::string& address, const std::string& reason) {
    Log::Error("[Skeleton] " + address + ": " + reason);
    throw SkeletonError(reason);
}

}  // namespace

// Connects the two document types to the readers above and must run before such a document is
// loaded. Both readers turn a SkeletonError into one log line with the document's address and then
// throw again; exceptions of other types pass through unlogged here.
void RegisterAssetTypes() {
    ConfigRegistry::Register("SkeletonAtlas", [](FieldReader& reader) -> std::shared_ptr<Asset> {
        auto& ctx = reader.context();
        auto asset = std::make_shared<AtlasAsset>();
        try {
            asset->atlas = ReadAtlas(reader.json(), [&](const Json& ref) -> TexturePtr {
                if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
                    Fail("an image is not {\"ref\": address}");
                // An address that loads as another kind of asset makes the cast null, which
                // ReadAtlas reports as an image that did not load.
                auto tex =
                    std::dynamic_pointer_cast<TextureAsset>(ctx.LoadDirect(ref["ref"].get<std::string>()));
                return tex ? tex->texture : nullptr;
            });
        } catch (const SkeletonError& e) {
            Reject(ctx.address(), e.what());
        }
        return asset;
    });
    ConfigRegistry::Register("SkeletonData", [](FieldReader& reader) -> std::shared_ptr<Asset> {
        auto& ctx = reader.context();
        auto asset = std::make_shared<SkeletonDataAsset>();
        try {
            asset->data = ReadSkeleton(reader.json(), [&](const Json& ref) -> std::shared_ptr<Atlas> {
                if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string())
                    Fail("an atlas is not {\"ref\": address}");
                // The skeleton shares ownership of the loaded atlas, so the atlas outlives this
                // asset handle. A wrong asset type again becomes null and fails in ReadSkeleton.
                auto a = std::dynamic_pointer_cast<AtlasAsset>(ctx.LoadDirect(ref["ref"].get<std::string>()));
                return a ? a->atlas : nullptr;
            });
        } catch (const SkeletonError& e) {
            Reject(ctx.address(), e.what());
        }
        std::string address = ctx.address();
        // Keeps the part after the last slash, so \"characters/hero\" gives \"hero\". Without a
        // slash, rfind returns npos, adding 1 wraps it to 0, and the whole address is kept.
        asset->data->name = address.substr(address.rfind('/') + 1);
        return asset;
    });
}

}  // namespace Engine::SkeletonJson
