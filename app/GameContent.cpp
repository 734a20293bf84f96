/*
 * Calls the registration function of each library in turn, first the shell, rewards and minigames,
 * then the demo and test scenes. RunGame goes through it before checking the command line, because
 * a requested scene is looked up among the registered addresses.
 */
#include "app/GameContent.h"

#include "animated/scene/AnimatedColoringScene.h"
#include "app/AudioCheckScene.h"
#include "app/DemoGallery.h"
#include "app/EngineTestScenes.h"
#include "app/SkeletonTestScene.h"
#include "applique/scenes/AppliqueColoringScene.h"
#include "coloring/effects/EffectsTestScene.h"
#include "coloring/fillmap/ColoringAssetTypes.h"
#include "coloring/musiccoloring/MusicColoringScene.h"
#include "coloring/numbercoloring/NumberColoringScene.h"
#include "coloring/scenes/PaintTestScene.h"
#include "coloring/staticcoloring/StaticColoringScene.h"
#include "components/demo/ComponentsTestScene.h"
#include "rewards/RewardsContent.h"
#include "rewards/scene/RewardsScene.h"
#include "shell/installer/AppObject.h"
#include "shell/ui/windows/WindowsTestScene.h"
#include "splines/tracing/TracingTestScene.h"

namespace Pigmo::App {

void RegisterGameContent() {
    Pigmo::Controllers::RegisterShellContent();
    Pigmo::Minigames::Rewards::RegisterRewardsContent();
    Pigmo::Minigames::Rewards::RegisterRewardsScene();
    // RunGame registers these asset types again after taking the data folder's lock, so this
    // function has to tolerate a second call.
    Pigmo::Minigames::Coloring::RegisterColoringAssetTypes();
    Pigmo::Minigames::StaticColoring::RegisterStaticColoringScene();
    Pigmo::Minigames::AppliqueColoring::RegisterAppliqueColoring();
    Pigmo::Minigames::AnimatedColoring::RegisterAnimatedColoring();
    Pigmo::Minigames::MusicColoring::RegisterMusicColoring();
    Pigmo::Minigames::NumberColoring::RegisterNumberColoring();

    // Demo and test scenes, reachable with --scene.
    RegisterDemoGallery();
    // One call adds two scenes, Scenes/EngineTest and Scenes/UiTest; a name the registry lacks
    // makes RunGame return 2.
    RegisterEngineTestScenes();
    RegisterAudioCheckScene();
    RegisterSkeletonTestScene();
    Pigmo::Minigames::Components::RegisterComponentsTestScene();
    Tavo::Game::LearnWrite::RegisterTracingTestScene();
    Pigmo::UI::Windows::RegisterWindowsTestScene();
    Tavo::Fx::Sprites::RegisterEffectsTestScene();
    Pigmo::Minigames::Coloring::RegisterPaintTestScene();
}

}  // namespace Pigmo::App
