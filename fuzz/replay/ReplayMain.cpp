// Runs every fuzz target once over each file of its committed seed corpus, without libFuzzer, so
// the ordinary sanitizer build checks the seeds and the regression inputs on every test run:
//   fuzz_replay <corpus folder> [Target ...]
// The targets' entry points are renamed Fuzz_<Target> for this binary (see tests/CMakeLists.txt).
// A target that aborts or trips a sanitizer ends the run with its file named on stderr.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "fuzz_replay_targets.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <corpus folder> [Target ...]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::vector<std::string> only(argv + 2, argv + argc);
    int failures = 0;
    for (const auto& target : kFuzzTargets) {
        if (!only.empty() && std::find(only.begin(), only.end(), target.name) == only.end()) continue;
        const auto dir = root / target.name;
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(dir))
            for (auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            std::fprintf(stderr, "%s: no seeds in %s\n", target.name, dir.string().c_str());
            ++failures;
            continue;
        }
        for (const auto& file : files) {
            std::fprintf(stderr, "%s: %s\n", target.name, file.filename().string().c_str());
            auto bytes = Engine::Files::ReadAllBytes(file);
            target.run(bytes.data(), bytes.size());
        }
        std::printf("%s: %zu seeds\n", target.name, files.size());
    }
    return failures ? 1 : 0;
}
