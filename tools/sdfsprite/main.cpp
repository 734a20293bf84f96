// Makes distance-field sprites.
//   sdfsprite [--config config.json] <image.png | folder>...
// A folder contributes its files matching the config's search pattern ("*.png"). Each result is
// written beside its source as <stem><postFix> ("Sdf.png"); sources that already carry the
// postfix are skipped. Without a config the defaults apply (no pre-processors, distances 32).

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "coloring/sdf/TavoSdfCreationConfig.h"
#include "engine/platform/Files.h"

namespace {

// '*' and '?' wildcards over a file name.
bool Matches(const char* pattern, const char* name) {
    // A used-up pattern matches only a used-up name, so "*.png" rejects "a.png.bak".
    if (*pattern == 0) return *name == 0;
    // The star either stands for nothing and the pattern moves on, or it takes one character and
    // stays. For "*.png" against "a.png" it takes "a", then ".png" matches literally. The zero
    // test keeps name + 1 from passing the terminator.
    if (*pattern == '*') return Matches(pattern + 1, name) || (*name != 0 && Matches(pattern, name + 1));
    // Without this test a '?' would match the terminator and the recursion would read past the end
    // of the name.
    if (*name == 0) return false;
    return (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: the sizes are unsigned, so the subtraction would wrap for a
    // name shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Arguments are all read before any file is handled, so a config applies to every input wherever
// it stands on the command line, and a later one replaces an earlier one.
int main(int argc, char** argv) {
    using namespace Tavo::Fx::Sprites;
    using namespace Tavo::Fx::Sprites::SdfPipeline;
    TavoSdfCreationConfig config;
    std::vector<std::filesystem::path> inputs;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg == "--config" && i + 1 < argc) {
                config = TavoSdfCreationConfig::FromJson(
                    nlohmann::json::parse(Engine::Files::ReadAllText(argv[++i])));
            } else {
                inputs.emplace_back(arg);
            }
        }
        if (inputs.empty()) {
            std::fprintf(stderr, "usage: sdfsprite [--config config.json] <image.png | folder>...\n");
            return 2;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& in : inputs) {
            // A path that is not a folder is taken as given, without the pattern test; if it can't
            // be read, that shows up in the per-file handler below.
            if (!std::filesystem::is_directory(in)) {
                files.push_back(in);
                continue;
            }
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(in))
                if (entry.is_regular_file() &&
                    Matches(config._importSearchPattern.c_str(), entry.path().filename().c_str()))
                    found.push_back(entry.path());
            // Sorting is per folder, so the order of the inputs on the command line is kept.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        }
        int failures = 0;
        for (const auto& file : files) {
            // Keeps a second run from taking the first run's results as sources: with "Sdf.png",
            // CatSdf.png is passed over even when named directly.
            if (EndsWith(file.filename().string(), config.postFix())) continue;
            // This inner handler limits a failure to its own file: it is reported and counted, and
            // the loop goes on.
            try {
                RGBAImagePtr source = RGBAImage::FromEncoded(Engine::Files::ReadAllBytes(file));
                RGBAImagePtr result = config.Run(*source);
                std::filesystem::path out = file.parent_path() / (file.stem().string() + config.postFix());
                Engine::Files::WriteAllBytes(out, result->EncodeToPNG());
                std::printf("%s -> %s (%dx%d)\n", file.string().c_str(), out.string().c_str(),
                            result->width(), result->height());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "sdfsprite: %s: %s\n", file.string().c_str(), e.what());
                ++failures;
            }
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sdfsprite: %s\n", e.what());
        return 1;
    }
}
