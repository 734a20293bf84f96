/*
 * Follows a language from a locale string or saved preference to the manager, and a term from the
 * tables to the text on a label. The fixture writes a small content folder and LoadFrom reads it,
 * so a test that changes a table on disk has to call Load afterwards. From there the tests ask the
 * manager directly, or let Localize components put the translation into a Text when the language
 * changes. The device language is set to English before loading, which keeps results independent
 * of the machine's locale.
 */
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/localization/LanguageCodes.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/Localize.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "tests/common/TestApp.h"

using namespace Engine::Localization;

namespace {

// Binary mode keeps the UTF-8 bytes as they are. The stream is a temporary, so the file is closed
// before the function returns and can be loaded at once.
void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A content folder with English, Russian and a German table that the test may break.
class LocalizationTest : public TestSupport::AppTest {
protected:
    LocalizationTest() {
        folder = dataDir.path() / "localization";
        std::filesystem::create_directories(folder);
        // German names no table here, yet German.json is what gets read for it, as the
        // broken-table test shows. "Hi" is in the English table alone.
        Write(folder / "languages.json",
              R"({"languages":[{"name":"English","code":"en","table":"English.json"},
                               {"name":"Russian","code":"ru","table":"Russian.json"},
                               {"name":"German","code":"de"}]})");
        Write(folder / "English.json",
              R"({"terms":{"Hello":"Hello","Score":"Score: {0}","Hi":"Hi, {[NAME]}!"}})");
        Write(folder / "Russian.json", R"({"terms":{"Hello":"Привет","Score":"Счёт: {0}"}})");
        Write(folder / "German.json", R"({"terms":{"Hello":"Hallo"}})");
        package().SetDeviceLanguageForTests("English");
    }
    LocalizationManager& package() { return LocalizationManager::Of(app); }
    void Load() { package().LoadFrom(folder); }

    std::filesystem::path folder;
};

}  // namespace

// The language part alone decides; territory, encoding and modifier are ignored, so "pt_BR" is
// plain Portuguese and "sr_RS@latin" is Serbian.
TEST(LanguageCodes, MapsLocalesToEnglishNames) {
    struct Case {
        const char* locale;
        const char* name;
    } cases[] = {{"uk_UA.UTF-8", "Ukrainian"}, {"ru", "Russian"},          {"be_BY", "Belarusian"},
                 {"kk_KZ.utf8", "Kazakh"},     {"en_GB.UTF-8", "English"}, {"pt_BR", "Portuguese"},
                 {"sr_RS@latin", "Serbian"}};
    // A code without a name turns into "?", which matches no expected name and fails the
    // comparison without throwing.
    for (auto& c : cases) EXPECT_EQ(LanguageNameOfCode(c.locale).value_or("?"), c.name) << c.locale;
    EXPECT_FALSE(LanguageNameOfCode("xx_YY").has_value());
    EXPECT_FALSE(LanguageNameOfCode("").has_value());
}

// The first variable that holds a locale decides, even if a later one names a real language: "C"
// in LC_ALL gives English despite ru_RU after it. An unknown code such as xx_YY also ends in
// English.
TEST(LanguageCodes, EnvironmentOrderIsLcAllThenLcMessagesThenLang) {
    struct Env {
        const char *all, *messages, *lang, *expected;
    } cases[] = {{"de_DE.UTF-8", "ru_RU", "uk_UA", "German"},
                 {"", "ru_RU", "uk_UA", "Russian"},
                 {"", "", "uk_UA.UTF-8", "Ukrainian"},
                 {"C", "ru_RU", "", "English"},
                 {"", "", "", "English"},
                 {"", "", "xx_YY", "English"}};
    for (auto& c : cases) {
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(DeviceLanguageFromEnvironment(), c.expected) << c.all << "|" << c.messages << "|" << c.lang;
    }
    // The environment belongs to the whole process, so the values must not stay for later tests.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
}

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageWithParameters) {
    Load();
    EXPECT_EQ(package().GetAllLanguages(), (std::vector<std::string>{"English", "Russian", "German"}));
    EXPECT_EQ(package().currentLanguage(), "English");
    // Translate leaves the positional {0} for the caller to fill, while {[NAME]} is replaced from
    // the parameters set on the manager.
    EXPECT_EQ(package().Translate("Score"), "Score: {0}");
    package().SetParameter("NAME", "Mia");
    EXPECT_EQ(package().Translate("Hi"), "Hi, Mia!");
    ASSERT_TRUE(package().SetCurrentLanguage("Russian"));
    EXPECT_EQ(package().Translate("Hello"), "Привет");
    EXPECT_EQ(package().currentLanguageCode(), "ru");
}

TEST_F(LocalizationTest, MissingTermShowsTheTermWithOneWarningPerTerm) {
    Load();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(package().Translate("Nope"), "Nope");
    package().Translate("Other");
    EXPECT_FALSE(package().TryGetTranslation("Nope").has_value());
    // Three lookups of "Nope" give one warning and "Other" gives the second. TryGetTranslation
    // reports the missing term through its empty result and adds none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

TEST_F(LocalizationTest, BrokenOrMissingTableLogsOneErrorAndFallsBackToEnglish) {
    // In turn: JSON cut off in the middle, valid JSON whose term is a number, and a file that is
    // removed altogether.
    for (const char* broken : {"{\"terms\": [1, 2", "{\"terms\": {\"Hello\": 5}}", ""}) {
        // Each round counts its own errors, so those of the round before must go.
        log.Clear();
        if (*broken)
            Write(folder / "German.json", broken);
        else
            std::filesystem::remove(folder / "German.json");
        Load();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << broken;
        // A language with an unusable table can still be chosen; its terms then come from the
        // English table.
        ASSERT_TRUE(package().SetCurrentLanguage("German"));
        EXPECT_EQ(package().Translate("Hello"), "Hello") << broken;
        package().SetCurrentLanguage("English");
    }
}

TEST_F(LocalizationTest, UnknownLanguageIsRefusedAndTheCurrentOneKept) {
    Load();
    package().SetCurrentLanguage("Russian");
    // Subscribed after the switch to Russian, so that change is not counted and a refused switch
    // must leave the counter at 0.
    int changes = 0;
    package().languageChanged.Subscribe([&] { ++changes; });
    EXPECT_FALSE(package().SetCurrentLanguage("Klingon"));
    EXPECT_EQ(package().currentLanguage(), "Russian");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(log.Contains("unknown language \"Klingon\""));
}

TEST_F(LocalizationTest, CurrentLanguageIsKeptForTheNextRun) {
    Load();
    package().SetCurrentLanguage("Russian");
    Engine::Preferences::Reload();
    LocalizationManager next;
    // The new manager's device language is German, so Russian can come only from the saved
    // preference.
    next.SetDeviceLanguageForTests("German");
    next.LoadFrom(folder);
    EXPECT_EQ(next.currentLanguage(), "Russian");
}

TEST_F(LocalizationTest, LanguageSwitchRelabelsEveryLiveLabelAndInactiveOnesWhenShown) {
    Load();
    auto* a = Engine::GameObject::Create("A");
    a->AddComponent<Engine::UI::Text>();
    auto* la = AddConfigured<Localize>(a, [](Localize& l) { l.mTerm = "Hello"; });
    auto* b = Engine::GameObject::Create("B");
    // Deactivated before its components are added, so this label has not been shown when the
    // language changes.
    b->SetActive(false);
    auto* textB = b->AddComponent<Engine::UI::Text>();
    AddConfigured<Localize>(b, [](Localize& l) { l.mTerm = "Score"; });
    Frames(1);
    EXPECT_EQ(a->GetComponent<Engine::UI::Text>()->text(), "Hello");

    package().SetCurrentLanguage("Russian");
    EXPECT_EQ(a->GetComponent<Engine::UI::Text>()->text(), "Привет");  // at once, no frame needed
    // An inactive label is left alone by the switch. It gets its text on activation, directly in
    // Russian.
    EXPECT_EQ(textB->text(), "");
    b->SetActive(true);
    EXPECT_EQ(textB->text(), "Счёт: {0}");

    // OnLocalize without an argument does nothing if the label is already up to date; passing true
    // applies the text again regardless.
    int applied = la->applyCount();
    package().SetCurrentLanguage("Russian");  // no change: no relabel
    la->OnLocalize();
    EXPECT_EQ(la->applyCount(), applied);
    la->OnLocalize(true);
    EXPECT_EQ(la->applyCount(), applied + 1);
}

TEST_F(LocalizationTest, ListenersRunBeforeTheTextIsAppliedAndMayReplaceIt) {
    Load();
    auto* go = Engine::GameObject::Create("L");
    auto* text = go->AddComponent<Engine::UI::Text>();
    auto* l = AddConfigured<Localize>(go, [](Localize& l) { l.mTerm = "Hello"; });
    std::vector<std::string> seen;
    // Persistent listeners run before runtime ones, and both see the translation before it reaches
    // the Text. What the last one leaves in mainTranslation is what gets shown.
    l->AddPersistentListener([&](Localize& c) { seen.push_back("designer:" + c.mainTranslation()); });
    l->AddRuntimeListener([&](Localize& c) {
        seen.push_back("runtime:" + c.mainTranslation());
        c.set_mainTranslation(c.mainTranslation() + "!");
    });
    l->OnLocalize(true);
    EXPECT_EQ(text->text(), "Hello!");
    // Removes the runtime listener and keeps the persistent one. The translation is looked up
    // afresh on the next call, so the "!" does not stick.
    l->RemoveAllRuntimeListeners();
    l->OnLocalize(true);
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_EQ(seen, (std::vector<std::string>{"designer:Hello", "runtime:Hello", "designer:Hello"}));
}

TEST_F(LocalizationTest, TranslatedObjectsByTermAndByName) {
    Load();
    // Here the translation of "Flag" is the name of an object, not a text to show.
    Write(folder / "English.json", R"({"terms":{"Flag":"flag_en"}})");
    Write(folder / "Russian.json", R"({"terms":{"Flag":"flag_ru"}})");
    Load();
    auto en = std::make_shared<int>(1), ru = std::make_shared<int>(2);
    package().AddTranslatedObject("flag_en", en);
    package().AddTranslatedObject("flag_ru", ru);
    // Two steps: the term gives "flag_en" in the current language, and that name gives the object.
    // After the switch the same term leads to "flag_ru".
    EXPECT_EQ(package().GetTranslatedObject<int>("Flag"), en);
    package().SetCurrentLanguage("Russian");
    EXPECT_EQ(package().GetTranslatedObject<int>("Flag"), ru);
    EXPECT_EQ(package().GetTranslatedObject<double>("Flag"), nullptr);  // wrong type
    // This lookup takes the object's name directly, without a term, and an unregistered name gives
    // null.
    EXPECT_EQ(package().FindTranslatedObject<int>("flag_de"), nullptr);
}
