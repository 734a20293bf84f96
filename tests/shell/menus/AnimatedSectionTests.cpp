// The animated section's previews over the shipped characters: each button plays its character's
// "menu" animation in the colours of its atlas, or wearing the child's saved coloring; a corrupt
// coloring falls back to the atlas colours and a missing template keeps its spinner, and the
// later previews still load. The templates are read, never instantiated, and released on leaving.

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetSystem.h"
#include "engine/assets/BuiltinAssets.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "shell/sections/AlphaMaskedKernel.h"
#include "shell/sections/SectionSceneControllers.h"
#include "shell/sections/SectionScenes.h"
#include "tests/shell/GameTestSupport.h"

namespace {

using Pigmo::Sections::AnimatedColoring::AnimatedColoringCollection;
using Pigmo::Sections::AnimatedColoring::AnimatedColoringSectionSceneController;
using Controller = AnimatedColoringSectionSceneController;
namespace fs = std::filesystem;

constexpr const char* kScene = "Test/AnimatedSection";
const char* const kCharacters[] = {"Cat", "Dog", "Bunny", "Frog"};

class AnimatedSectionTest : public ShellTests::GameTest {
protected:
    AnimatedSectionTest()
        : GameTest(std::getenv("PIGMO_TEST_SHOTS") ? 960 : 480, std::getenv("PIGMO_TEST_SHOTS") ? 540 : 270) {
        Controller::ResetForTests();
        for (const char* name : kCharacters) {
            std::string address = std::string("Test/Characters/") + name;
            _templates.push_back(address);
            Engine::TemplateRegistry::Register(address, [name](Engine::Transform* parent) {
                auto* root = Engine::GameObject::Create(std::string(name) + "Character", parent);
                auto* skeleton = Engine::GameObject::Create("Skeleton", root->transform());
                skeleton->AddComponent<Engine::SkeletonAnimation>()->skeletonDataAsset =
                    Engine::Resources::Load<Engine::SkeletonDataAsset>(std::string("skeletons/") + name);
                ++built;
                return root;
            });
        }
        // Cat never colored, Dog colored, Bunny's file corrupt, a level with no template, Frog.
        auto collection = std::make_shared<AnimatedColoringCollection>();
        auto level = [&](const std::string& name, const std::string& templ) {
            Pigmo::Sections::AnimatedColoring::LevelBlock b;
            b.Name = name;
            b.FillTemplate = Engine::AssetRef(templ);
            collection->_levels.push_back(b);
        };
        level("Cat", "Test/Characters/Cat");
        level("Dog", "Test/Characters/Dog");
        level("Bunny", "Test/Characters/Bunny");
        level("Ghost", "Test/Characters/Ghost");
        level("Frog", "Test/Characters/Frog");
        RegisterScene(kScene, [collection](Engine::Scene&) {
            Pigmo::Sections::BuildAnimatedColoringSection(collection);
        });
        Frames(1);
    }
    ~AnimatedSectionTest() override {
        for (auto& t : _templates) Engine::TemplateRegistry::Unregister(t);
    }
    fs::path ColoringFile(const std::string& name) {
        return dataDir.path() / "AnimatedColoring2" / (name + ".png");
    }
    Controller* Section() { return app.FindObjectOfType<Controller>(true); }
    Engine::GameObject* Button(int k) { return Section()->buttonObjects()[size_t(k)].get(); }
    bool Loading(int k) {
        return Button(k)->transform()->Find("Root/Back/Loading")->gameObject()->activeSelf();
    }
    Engine::UI::SkeletonGraphic* Skeleton(int k) {
        return Button(k)
            ->transform()
            ->Find("Root/Back/Mask/Skeleton")
            ->gameObject()
            ->GetComponent<Engine::UI::SkeletonGraphic>();
    }
    bool StillShown(int k) {
        return Button(k)->transform()->Find("Root/Back/Mask/Static")->gameObject()->activeSelf();
    }

    static inline int built = 0;
    std::vector<std::string> _templates;
};

TEST_F(AnimatedSectionTest, CharactersPlayInTheirAtlasColoursOrWearTheSavedColoring) {
    // The child's coloring of the dog: its own page with red and blue swapped.
    auto bytes = Engine::Files::ReadAllBytes(Engine::Platform::ContentPath() / "skeletons" / "Dog_page.png");
    auto page = Engine::ImageCodec::DecodePng(bytes.data(), bytes.size());
    for (size_t i = 0; i + 3 < page.pixels.size(); i += 4) std::swap(page.pixels[i], page.pixels[i + 2]);
    fs::create_directories(ColoringFile("Dog").parent_path());
    Engine::Files::WriteAllBytes(ColoringFile("Dog"), Engine::ImageCodec::EncodePng(page));
    std::ofstream(ColoringFile("Bunny"), std::ios::binary) << "\x89PNG not really";
    built = 0;

    loading->LoadScene(Engine::AssetRef(kScene));
    ASSERT_TRUE(SettleOn(kScene));
    EXPECT_EQ(Section()->ColoringPath("Dog"),
              Engine::Platform::PersistentDataPath().string() + "/AnimatedColoring2//Dog.png");
    for (int i = 0; i < 200 && Loading(4); ++i) Frames(1);
    Frames(30);

    // Cat, Bunny (corrupt file) and Frog: the menu animation in the atlas colours.
    for (int k : {0, 2, 4}) {
        SCOPED_TRACE(k);
        auto* s = Skeleton(k);
        EXPECT_FALSE(Loading(k));
        EXPECT_FALSE(StillShown(k));
        ASSERT_TRUE(s->gameObject()->activeSelf() && s->valid());
        EXPECT_EQ(s->AnimationName(), "menu");
        EXPECT_EQ(s->overrideTexture(), nullptr);
        EXPECT_EQ(s->material(), nullptr);
    }
    EXPECT_TRUE(log.Contains("Bunny.png")) << "the corrupt file is named in the log";

    // Dog: wearing the saved coloring, masked by its page's alpha.
    auto* dog = Skeleton(1);
    ASSERT_TRUE(dog->valid());
    EXPECT_EQ(dog->AnimationName(), "menu");
    ASSERT_TRUE(dog->overrideTexture());
    EXPECT_EQ(dog->overrideTexture()->width(), page.width);
    ASSERT_TRUE(dog->material());
    EXPECT_EQ(dog->material()->shader(), Pigmo::Sections::AlphaMaskedKernel::Name);
    EXPECT_EQ(dog->material()->mainTexture(), dog->overrideTexture());
    EXPECT_EQ(dog->material()->GetTexture(Pigmo::Sections::AlphaMaskedKernel::kAlphaTex),
              dog->skeletonDataAsset->PrimaryMaterial()->mainTexture());

    // No template: the spinner stays and no character shows.
    EXPECT_TRUE(Loading(3));
    EXPECT_FALSE(Skeleton(3)->gameObject()->activeSelf());
    EXPECT_TRUE(StillShown(3));
    Shot("section-animated");

    // Templates were read once each, not instantiated into the scene, and are released on leaving.
    EXPECT_EQ(built, 4);
    EXPECT_EQ(app.FindObjectsOfType<Engine::SkeletonAnimation>(true).size(), 0u);
    loading->LoadScene(Engine::AssetRef("Scenes/MainMenu"));
    ASSERT_TRUE(SettleOn("Scenes/MainMenu"));
    Frames(70);
    EXPECT_TRUE(log.Contains("Asset Cat") || !Engine::AssetRef("Test/Characters/Cat").asset());
    EXPECT_FALSE(Engine::AssetRef("Test/Characters/Dog").asset()) << "released";
}

}  // namespace
