// Makes the applique minigame's content from its sources in content/applique:
// - every character (characters/<name>.json) becomes the fill map fillmaps/Applique_<name>.json;
// - every spoken line of speech.json becomes, per language, a clip audio/speech/<Language>/<key>.wav
//   spoken by espeak-ng and its sound asset audio/speech/<Language>/<key>.json; the localization
//   term "Applique/<key>" of each language names that asset (printed, for the language tables).
//   appliquemaker <content dir> [--no-speech]
// espeak-ng is run with an argument vector, never through a shell.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "applique/scenes/CharacterTemplates.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/platform/Files.h"

// Runs in two passes over the content folder: first each character is drawn as line art and turned
// into a saved fill map, then each spoken line is synthesized and given a sound asset. Speak
// blocks until its child process ends, so clips are made one at a time. Any failure throws to the
// handler in main, which ends the run with status 1 and leaves the files already written in place.
extern char** environ;

namespace {
namespace fs = std::filesystem;
constexpr int kMapSize = 1024;

// Throws both when the program can't be started and when it ends abnormally or with a nonzero
// status, so a normal return means espeak-ng reported success.
void Speak(const std::string& voice, const std::string& text, const fs::path& wav) {
    std::vector<std::string> args{"espeak-ng", "-v", voice, "-s", "130", "-a", "160", "-w", wav.string(), text};
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn; the list has to end in a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. A failed exec may instead show up as the
    // child exiting with 127, which the status check below catches.
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("espeak-ng cannot be started (apt-get install espeak-ng)");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("espeak-ng failed for " + text);
}

// Keeps a key with slashes from naming subfolders: "A/B" becomes "A_B". Only file names use this
// form; the printed term keeps the original key.
std::string FileKey(std::string key) {
    for (char& c : key)
        if (c == '/') c = '_';
    return key;
}
}  // namespace

int main(int argc, char** argv) {
    using namespace Pigmo::Minigames;
    if (argc < 2) {
        std::fprintf(stderr, "usage: appliquemaker <content dir> [--no-speech]\n");
        return 2;
    }
    try {
        fs::path content = argv[1];
        // The switch is recognized only as the second argument, right after the content folder.
        bool speech = !(argc > 2 && std::strcmp(argv[2], "--no-speech") == 0);
        for (const auto& e : fs::directory_iterator(content / "applique" / "characters")) {
            if (e.path().extension() != ".json") continue;
            auto character = AppliqueColoring::ReadCharacter(nlohmann::json::parse(Engine::Files::ReadAllText(e.path())));
            Engine::Image art = Coloring::RenderLineArt(AppliqueColoring::CharacterLineArt(character), kMapSize);
            std::string name = "Applique_" + character.name;
            Coloring::TextureRLEAsset asset = Coloring::MakeFillMap(art, name);
            asset.CreateTextureFills();
            asset.Save(content / "applique" / "fillmaps" / (name + ".json"));
            std::printf("%s: %zu bytes of runs\n", name.c_str(), asset.Data().size());
        }
        if (!speech) return 0;
        auto doc = nlohmann::json::parse(Engine::Files::ReadAllText(content / "applique" / "speech.json"));
        for (auto& [key, texts] : doc.at("lines").items())
            for (auto& [language, text] : texts.items()) {
                // A language without an entry under "voices" makes at() throw, which stops the
                // whole run.
                std::string voice = doc.at("voices").at(language).get<std::string>();
                fs::path folder = content / "audio" / "speech" / language;
                fs::create_directories(folder);
                std::string file = FileKey(key);
                Speak(voice, text.get<std::string>(), folder / (file + ".wav"));
                // Written only after Speak succeeds, so a failed line gets no new asset pointing
                // at its clip. The ordered type keeps the fields in this order, where plain json
                // would sort them by name.
                nlohmann::ordered_json config{{"type", "AudioConfig"},
                                              {"clip", {{"ref", "audio/speech/" + language + "/" + file + ".wav"}}},
                                              {"volume", 1},
                                              {"output", {{"mixer", {{"ref", "audio/GameMixer"}}}, {"group", "FX"}}},
                                              {"isLoop", false}};
                Engine::Files::WriteAllText(folder / (file + ".json"), config.dump() + "\n");
                std::printf("\"Applique/%s\": \"audio/speech/%s/%s\"\n", key.c_str(), language.c_str(), file.c_str());
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "appliquemaker: %s\n", e.what());
        return 1;
    }
    return 0;
}
