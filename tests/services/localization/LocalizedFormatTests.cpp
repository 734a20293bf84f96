/*
 * Checks texts, materials, textures and plain objects that are chosen by a translation term and
 * change with the current language. The fixture loads three terms in English and Russian, and
 * Label builds an object that carries a text, a Localize and the component under test. Score and
 * Of are formats filled with values, while the translation of Flag is itself a name under which an
 * object is registered. The renderer components do their work in OnModifyLocalization, which the
 * tests reach through a listener or call directly.
 */
#include <gtest/gtest.h>

#include "engine/localization/LocalizationManager.h"
#include "engine/localization/Localize.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizedFormat.h"
#include "services/localization/MeshRendererLocalization.h"
#include "services/localization/TextParamsLocalize.h"
#include "tests/common/TestApp.h"

using namespace Tavo::Localization;
using Engine::Localization::LocalizationManager;
using Engine::Localization::Localize;
using Tavo::Core::Args;

namespace {
class LocalizedFormatTest : public TestSupport::AppTest {
protected:
    LocalizedFormatTest() {
        auto& p = LocalizationManager::Of(app);
        // Of uses its values in reverse order, so a formatter that ignored the indices would be
        // noticed.
        p.SetLanguage({"English", "en"},
                      {{"Score", "Score: {0}"}, {"Of", "{1} of {0}"}, {"Flag", "flag_en"}});
        p.SetLanguage({"Russian", "ru"}, {{"Score", "Счёт: {0}"}, {"Of", "{1} из {0}"}, {"Flag", "flag_ru"}});
        p.SetCurrentLanguage("English");
    }
    // The text and the Localize are added before T, so both are already on the object when T is
    // created. The text is handed out only if the caller asks for it.
    template <class T>
    T* Label(const std::string& term, Engine::UI::Text** text = nullptr) {
        auto* go = Engine::GameObject::Create("Label");
        auto* t = go->AddComponent<Engine::UI::Text>();
        if (text) *text = t;
        AddConfigured<Localize>(go, [&](Localize& l) { l.mTerm = term; });
        return go->AddComponent<T>();
    }
};
}  // namespace

TEST_F(LocalizedFormatTest, LocalizedParamPicksTheTranslationOrThePlainFormat) {
    struct Case {
        LocalizedParam param;
        const char* expected;
    } cases[] = {
        {LocalizedParam("Score"), "Score: {0}"},  // a term without values: the bare translation
        {LocalizedParam("Score", Args(7)), "Score: 7"},
        {LocalizedParam::FromFormat("{1}-{0}", Args(3, 5)), "5-3"},
        {LocalizedParam::FromFormat("plain {0}", {}), "plain {0}"},  // format error: text kept
        {LocalizedParam("Missing", Args(1)), ""},                    // no translation and no format
        {LocalizedParam(), ""},
    };
    for (auto& c : cases) EXPECT_EQ(c.param.ToString(), c.expected) << c.expected;
    // A format set directly, without values, comes back with its placeholder untouched.
    LocalizedParam noParams;
    noParams._format = "{0} as is";
    EXPECT_EQ(noParams.ToString(), "{0} as is");
    // SetParams returns the parameter, so the text can be read in the same expression.
    EXPECT_EQ(noParams.SetParams(Args("x")).ToString(), "x as is");
}

TEST_F(LocalizedFormatTest, TextParamsLocalizeShowsItsParameterAndFollowsTheLanguage) {
    Engine::UI::Text* text = nullptr;
    auto* c = Label<TextParamsLocalize>("Score", &text);
    // Replaces the label's own term Score. {0} is 10 and {1} is 3, so "{1} of {0}" gives "3 of
    // 10".
    c->SetLocalizedParam(LocalizedParam("Of", Args(10, 3)));
    EXPECT_EQ(text->text(), "3 of 10");
    // Nothing else is called: the switch of language alone must refresh the text, with the stored
    // values kept.
    LocalizationManager::Of(app).SetCurrentLanguage("Russian");
    EXPECT_EQ(text->text(), "3 из 10");
    c->SetLocalizedParam(nullptr);  // ignored: the stored parameter stays, no relocalization
    EXPECT_EQ(c->_localizedParam->_localizedFormat, "Of");
    c->SetColor(Engine::Color::red());
    EXPECT_EQ(text->color(), Engine::Color::red());
}

TEST_F(LocalizedFormatTest, ChainedFormatsWrapThePreviousResult) {
    Engine::UI::Text* text = nullptr;
    auto* c = Label<FormatTextLocalize>("Score", &text);
    // In each pair the first string is a literal format and the second a term. x becomes (x), and
    // that result is the value {0} of the next format.
    c->_formats = {LocalizedFormat{"({0})", ""}, LocalizedFormat{"[{0}]", ""}};
    c->SetParams(Args("x"));
    EXPECT_EQ(text->text(), "[(x)]");
    // An empty first result hands the values to the next format.
    c->_formats = {LocalizedFormat{"", ""}, LocalizedFormat{"", "Score"}, LocalizedFormat{"<{0}>", ""}};
    // The first format is empty, so 4 goes on to the term Score, which gives "Score: 4"; the last
    // format wraps that.
    c->SetParams(Args(4));
    EXPECT_EQ(text->text(), "<Score: 4>");
    // With no formats at all the text is emptied, and the values are not shown.
    c->_formats.clear();
    c->SetParams(Args(4));
    EXPECT_EQ(text->text(), "");
}

TEST_F(LocalizedFormatTest, MaterialAndTextureFollowTheTranslatedName) {
    auto* go = Engine::GameObject::Create("Mesh");
    auto* renderer = go->AddComponent<Engine::MeshRenderer>();
    auto shared = Engine::Material::Create("Sprites/Default");
    renderer->set_sharedMaterial(shared);
    auto* localize = AddConfigured<Localize>(go, [](Localize& l) { l.mTerm = "Flag"; });
    auto en = Engine::Texture::Create(1, 1), ru = Engine::Texture::Create(2, 2);
    localize->AddTranslatedObject("flag_en", en);
    localize->AddTranslatedObject("flag_ru", ru);
    auto* texture = go->AddComponent<MeshRendererMaterialTextureLocalization>();
    // Connects the texture component to the Localize, so the language switch below reaches it
    // without a direct call.
    localize->AddPersistentListener([texture](Localize&) { texture->OnModifyLocalization(); });
    LocalizationManager::Of(app).SetCurrentLanguage("Russian");
    // The texture is written into the shared material itself, so every renderer using that
    // material would show it.
    EXPECT_EQ(shared->mainTexture(), ru);

    auto* material = go->AddComponent<MeshRendererMaterialLocalization>();
    auto ruMaterial = Engine::Material::Create("Sprites/Default");
    // The name flag_ru now stands for a texture and a material; the material component must get
    // the one of its own type.
    localize->AddTranslatedObject("flag_ru", ruMaterial);
    material->OnModifyLocalization();
    EXPECT_EQ(renderer->sharedMaterial(), ruMaterial);
    LocalizationManager::Of(app).SetCurrentLanguage("English");
    material->OnModifyLocalization();  // no material named flag_en: the slot is emptied
    EXPECT_EQ(renderer->sharedMaterial(), Engine::Material::DefaultSprite());
    texture->OnModifyLocalization();  // the engine's default material is never changed
    EXPECT_EQ(Engine::Material::DefaultSprite()->mainTexture(), nullptr);

    // The renderer has no slot 3. Both calls must leave its material alone, and only the first one
    // logs an error.
    material->_targetMaterialIndex = 3;
    renderer->set_sharedMaterial(shared);
    material->OnModifyLocalization();
    material->OnModifyLocalization();
    EXPECT_EQ(renderer->sharedMaterial(), shared);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);  // once per component
}

TEST_F(LocalizedFormatTest, LocalizedObjectFindsTheObjectOfItsTermWhenTheTypeFits) {
    auto en = std::make_shared<std::string>("english flag");
    LocalizationManager::Of(app).AddTranslatedObject("flag_en", en);
    LocalizedObject o{"Flag"};
    // Two steps: the term Flag translates to flag_en, and that name finds the registered object.
    // Comparing pointers shows that it is the same instance.
    EXPECT_EQ(o.GetLocalizedInstance<std::string>(), en);
    // An object of another type gives null.
    EXPECT_EQ(o.GetLocalizedInstance<int>(), nullptr);
}
