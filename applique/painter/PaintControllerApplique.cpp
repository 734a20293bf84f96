/*
 * Adds a per-level region veto to the shared painter and saves two pictures of the live canvas,
 * the full one and a preview. The veto is subscribed once but reads the level at each query, so it
 * follows a level set later.
 */
#include "applique/painter/PaintControllerApplique.h"

#include <algorithm>
#include <filesystem>

#include "coloring/painter/PictureCodec.h"
#include "engine/core/Log.h"

namespace Pigmo::Minigames::AppliqueColoring {

void PaintControllerApplique::Initialize(std::shared_ptr<Coloring::ColoringLevelConfig> level) {
    PaintController::Initialize(std::move(level));
    if (_subscribed) return;  // a second level on the same painter keeps one veto
    _subscribed = true;
    _skipConnection = OnCheckMaskIndex.Subscribe([this](int mask, bool& admitted) { admitted = CheckSkipList(mask); });
}

// True means the region may be painted. A mask of 250 gives code 5 and is refused when the list
// holds 5; without an applique level nothing is refused.
bool PaintControllerApplique::CheckSkipList(int maskidx) const {
    auto level = Level();
    if (!level) return true;
    const auto& skip = level->SkipList();
    return std::find(skip.begin(), skip.end(), 255 - maskidx) == skip.end();
}

Tavo::Core::Asyncs::Promise<> PaintControllerApplique::Save(std::string folder) {
    const std::string name = AssetName();
    const std::string picturePath = PicturePath(folder, name), previewPath = PreviewPath(folder, name);
    Engine::Image picture, preview;
    try {
        std::filesystem::create_directories(folder);
        // Both images are copied before the first co_await, so a canvas that changes during the
        // writes cannot make them differ.
        picture = CopyRenderTextureToTexture2D(LiveCanvas(), _paintSize, _storeTextureSize, true)->ToImage();
        preview = CopyRenderTextureToTexture2D(LiveCanvas(), _previewSize, _previewTextureSize, true)->ToImage();
    } catch (const std::exception& e) {
        Engine::Log::Error("[PaintControllerApplique] " + name + ": the picture cannot be saved: " + e.what());
        throw;
    }
    // A failed picture write skips the preview too; the error is logged here and rethrown to the
    // awaiting caller.
    std::exception_ptr failure;
    try {
        co_await Coloring::PictureCodec::WriteAsync(picturePath, std::move(picture));
        co_await Coloring::PictureCodec::WriteAsync(previewPath, std::move(preview));
    } catch (const std::exception& e) {
        Engine::Log::Error("[PaintControllerApplique] " + name + ": the picture cannot be saved: " + e.what());
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace Pigmo::Minigames::AppliqueColoring
