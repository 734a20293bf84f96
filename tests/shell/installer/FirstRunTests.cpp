// The real game's first headless run in an empty data folder leaves the three records, and the
// openssl command line reads each one back to its JSON.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/storage/StorageSettings.h"
#include "tests/common/TestApp.h"

namespace {

// Writes two lowercase digits per byte, high half first, so byte 0x4a becomes "4a". The loop
// variable is unsigned because a byte of 0x80 or above could otherwise be negative and index
// before the digit table.
std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Collects the command's standard output. If the command cannot be started the result is an empty
// string, which later fails the JSON check instead of crashing.
std::string Output(const std::string& command) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

TEST(FirstRun, LeavesThreeRecordsThatOpensslDecrypts) {
    TestSupport::TempDir dir;
    auto data = dir.path() / "data";
    // The dummy drivers let the game run without a display or sound device, and the cache and data
    // folders both lie inside the temporary folder, so nothing from earlier runs is picked up.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" +
                      (dir.path() / "cache").string() + "' '" + PIGMO_EXECUTABLE +
                      "' --headless --frames 20 --data-dir '" + data.string() + "' > '" +
                      (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    auto settings = Tavo::Storage::StorageSettings::LoadFile(Tavo::Storage::StorageSettings::DefaultPath());
    // The openssl options -K and -iv expect hexadecimal text, so the raw key bytes are converted
    // first.
    std::string key = Hex(settings.runtimeKey);
    struct Case {
        const char* file;
        std::vector<const char*> members;
    } cases[] = {
        {"MainData",
         {"firstLaunchDate", "firstLaunchBuild", "rateUsComplete", "rateUsWindowShowings",
          "completedTutorials", "offerShown", "languageAutoSelected"}},
        {"SettingsData", {"enableSounds", "age", "useLettersPronounceSound"}},
        {"ProgressData",
         {"minigamesData", "customMinigamesData", "collectiblePartsData", "emptyCollectibleReceived"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto path = data / c.file;
        ASSERT_TRUE(std::filesystem::exists(path));
        // The key also serves as the initialisation vector. OpenSSL 3 keeps single DES in its
        // legacy provider, and naming one provider stops the default from loading by itself, so
        // both are listed. The -A option reads the base64 as one unbroken line.
        std::string plain =
            Output("openssl enc -d -des-cbc -K " + key + " -iv " + key +
                   " -provider legacy -provider default -base64 -A -in '" + path.string() + "'");
        // The ordered JSON type keeps members as they stand in the file, so the comparison below
        // checks their order as well as their names. With exceptions turned off, bad input yields
        // a value that is not an object.
        auto json = nlohmann::ordered_json::parse(plain, nullptr, false);
        ASSERT_TRUE(json.is_object()) << plain;
        std::vector<std::string> names;
        for (auto& [k, v] : json.items()) names.push_back(k);
        EXPECT_EQ(names, std::vector<std::string>(c.members.begin(), c.members.end()));
    }
}

}  // namespace
