// The configuration-asset reader with references and sub-assets, through the asset system. The
// input is up to three documents separated by NUL bytes, stored as fuzz/A, fuzz/B and fuzz/C in a
// scratch content folder that also links the shipped content, so a document can refer to its
// siblings ({"ref": "fuzz/B"}, "#name") and to real assets. Every type the game registers reads.
// Each input loads fuzz/A, runs the frames a load takes, then releases it and unloads everything.

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetSystem.h"
#include "engine/skeleton/SkeletonJson.h"
#include "fuzz/FuzzSupport.h"
#include "app/GameContent.h"
#include "shell/installer/AppObject.h"

namespace fs = std::filesystem;

namespace {

fs::path ScratchContent() {
    static fs::path root = [] {
        FuzzSupport::Setup();
        fs::path shipped = Engine::Platform::ContentPath();
        fs::path dir = Engine::Platform::PersistentDataPath() / "content";
        fs::create_directories(dir / "fuzz");
        for (auto& entry : fs::directory_iterator(shipped)) {
            fs::path link = dir / entry.path().filename();
            if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link);
        }
        Engine::Platform::SetContentPath(dir);
        Pigmo::App::RegisterGameContent();
        Engine::SkeletonJson::RegisterAssetTypes();
        return dir;
    }();
    return root;
}

}  // namespace

PIGMO_FUZZ_TARGET {
    Engine::App& app = FuzzSupport::Setup();
    const fs::path dir = ScratchContent() / "fuzz";
    const char* names[] = {"A.json", "B.json", "C.json"};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = start;
        while (end < size && data[end] != 0) ++end;
        std::ofstream(dir / names[i], std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + start), std::streamsize(end - start));
        start = end < size ? end + 1 : size;
    }
    auto& assets = app.assets();
    Engine::AssetRef ref("fuzz/A");
    auto handle = assets.LoadAssetAsync<Engine::Asset>(ref);
    for (int i = 0; i < 3 && !handle.IsDone(); ++i) app.RunFrame(1.0f / 60.0f);
    if (!handle.IsDone()) std::abort();
    assets.Release(ref);
    assets.UnloadUnusedAssets();
    return 0;
}
