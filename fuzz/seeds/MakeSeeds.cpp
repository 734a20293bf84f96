// Writes the valid seed files of the fuzz corpora with the project's own encoders:
//   fuzz_seeds <corpus folder>
// Fill maps from the shipped line art drawn small, each RLE form from those pixels, pictures in
// PNG and JPEG, synthesised clips in each WAV sample format, encrypted records and dump
// containers. The broken-file fixtures of tests/ are copied in by scripts/fuzz.sh --seed.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "coloring/fillmap/Base64.h"
#include "coloring/fillmap/RLECompression.h"
#include "coloring/maker/FillMapMaker.h"
#include "coloring/maker/LineArt.h"
#include "engine/image/ImageCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "services/audio/synth/SoundSynth.h"
#include "services/storage/CryptHelper.h"
#include "services/storage/DumpModel.h"
#include "services/storage/JsonRecord.h"
#include "services/storage/StorageSettings.h"
#include "shell/saves/MainData.h"
#include "shell/saves/ProgressData.h"

namespace fs = std::filesystem;
namespace RLE = Tavo::Game::Coloring::Core::RLECompression;
namespace S = Tavo::Storage;

namespace {

fs::path g_out;

void Write(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::create_directories(g_out / target);
    Engine::Files::WriteAllBytes(g_out / target / name, bytes);
}
void Write(const std::string& target, const std::string& name, const std::string& text) {
    Write(target, name, std::vector<uint8_t>(text.begin(), text.end()));
}
std::vector<uint8_t> Prefixed(uint8_t first, const std::vector<uint8_t>& rest) {
    std::vector<uint8_t> out{first};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}
std::string Prefixed(char first, const std::string& rest) { return std::string(1, first) + rest; }

std::vector<uint8_t> Encoded(RLE::IRLELineWriter& writer, const std::vector<uint8_t>& pixels) {
    RLE::RLECompressor compressor(writer);
    compressor.LoadBytes(pixels);
    return compressor.Compress();
}

void FillMaps(const fs::path& content) {
    const fs::path sources[] = {content / "coloring/lineart/Fish.json",
                                content / "coloring/lineart/House.json",
                                fs::path(PIGMO_SOURCE_DIR) / "bench/data/StressLineArt.json"};
    const int sizes[] = {24, 40, 64};
    for (size_t i = 0; i < std::size(sources); ++i) {
        auto art = Pigmo::Minigames::Coloring::RenderLineArt(
            nlohmann::json::parse(Engine::Files::ReadAllText(sources[i])), sizes[i]);
        std::string stem = sources[i].stem().string() + std::to_string(sizes[i]);
        auto asset = Pigmo::Minigames::Coloring::MakeFillMap(art, stem);
        Write("FillMap", stem + ".json", asset.ToJson().dump());
        // The binary form of the same map: width, height (16-bit little-endian), bpp, stream.
        std::vector<uint8_t> binary{uint8_t(asset.Width()), uint8_t(asset.Width() >> 8),
                                    uint8_t(asset.Height()), uint8_t(asset.Height() >> 8),
                                    uint8_t(asset.BPP())};
        binary.insert(binary.end(), asset.Data().begin(), asset.Data().end());
        Write("FillMap", stem + ".bin", binary);

        std::vector<uint8_t> pixels = asset.Decompress();
        const size_t n = pixels.size();
        Write("RleStreams", stem + ".compare", Prefixed(0, [&] {
                  std::vector<uint8_t> v{uint8_t(n), uint8_t(n >> 8)};
                  v.insert(v.end(), asset.Data().begin(), asset.Data().end());
                  return v;
              }()));
        Write("RleStreams", stem + ".rle64", Prefixed(1, asset.Data()));
        RLE::RLELine256Writer w256;
        Write("RleStreams", stem + ".rle256", Prefixed(2, Encoded(w256, pixels)));
        for (int bpp = 1; bpp <= 6; ++bpp) {
            std::vector<uint8_t> clamped = pixels;
            for (auto& p : clamped) p = uint8_t(std::min<int>(p, 1 << bpp));
            RLE::RLEAdaptiveLineWriter writer(bpp);
            Write("RleStreams", stem + ".adaptive" + std::to_string(bpp),
                  Prefixed(uint8_t(2 + bpp), Encoded(writer, clamped)));
        }
        // The line art itself as a picture.
        Write("Image", stem + ".png", Engine::ImageCodec::EncodePng(art));
        Write("Image", stem + ".jpg", Engine::ImageCodec::EncodeJpeg(art, 80));
    }
    Engine::Image rgba(12, 9, 4);
    for (size_t i = 0; i < rgba.pixels.size(); ++i) rgba.pixels[i] = uint8_t(i * 37);
    Write("Image", "rgba.png", Engine::ImageCodec::EncodePng(rgba, 9));
    Write("Image", "rgb.jpg", Engine::ImageCodec::EncodeJpeg(rgba, 95));
}

void Clips(const fs::path& content) {
    auto source = nlohmann::json::parse(Engine::Files::ReadAllText(content / "audio/sounds.json"));
    for (auto& sound : source["sounds"]) {
        std::string name = sound["name"].get<std::string>();
        if (name != "Tap" && name != "Click") continue;
        auto rendered = Tavo::Audio::Synth::Render(sound, 8000);
        rendered.name = name;
        auto wav = Tavo::Audio::Synth::EncodeWav(rendered);
        Write("WavClip", name + ".wav", wav);
        // The other sample formats the reader takes, by rewriting the format chunk and data.
        auto pcm =
            std::vector<int16_t>(rendered.samples.begin(),
                                 rendered.samples.begin() + std::min<size_t>(rendered.samples.size(), 64));
        for (auto [format, bits] : {std::pair{1, 8}, {1, 24}, {1, 32}, {3, 32}}) {
            std::vector<uint8_t> data;
            for (int16_t s : pcm) {
                if (format == 3) {
                    float f = s / 32768.0f;
                    auto* b = reinterpret_cast<uint8_t*>(&f);
                    data.insert(data.end(), b, b + 4);
                } else if (bits == 8) {
                    data.push_back(uint8_t((s >> 8) + 128));
                } else {
                    for (int i = 0; i < bits / 8 - 2; ++i) data.push_back(0);
                    data.push_back(uint8_t(s));
                    data.push_back(uint8_t(s >> 8));
                }
            }
            auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
                for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
            };
            auto u16 = [](std::vector<uint8_t>& v, uint32_t x) {
                v.push_back(uint8_t(x));
                v.push_back(uint8_t(x >> 8));
            };
            std::vector<uint8_t> f{'R', 'I', 'F', 'F'};
            u32(f, uint32_t(36 + data.size()));
            for (char c : std::string("WAVEfmt ")) f.push_back(uint8_t(c));
            u32(f, 16);
            u16(f, uint32_t(format));
            u16(f, 1);
            u32(f, 8000);
            u32(f, uint32_t(8000 * bits / 8));
            u16(f, uint32_t(bits / 8));
            u16(f, uint32_t(bits));
            for (char c : std::string("data")) f.push_back(uint8_t(c));
            u32(f, uint32_t(data.size()));
            f.insert(f.end(), data.begin(), data.end());
            Write("WavClip", name + "_" + std::to_string(format) + "_" + std::to_string(bits) + ".wav", f);
        }
    }
}

void Records() {
    namespace Saves = Pigmo::Configs::Saves;
    Saves::Main::MainData main;
    main.firstLaunchDate = "2024-03-07";
    main.completedTutorials = {"Coloring", "Menu"};
    main.rateUsWindowShowings = 2;
    Saves::Progress::ProgressData progress;
    progress.minigamesData.emplace_back("coloring.fish");
    progress.customMinigamesData.emplace_back("coloring.fish", R"({"color":3})");
    progress.collectiblePartsData.emplace_back("Cat_Part1");
    const std::string texts[] = {S::ToJsonText(main), S::ToJsonText(progress)};
    const auto runtime = S::CryptHelper::stdRuntimeBytesKey(), legacy = S::CryptHelper::legacyBytesKey();
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i);
        Write("StorageRecord", "runtime" + n + ".stored",
              Prefixed('\0', S::CryptHelper::Encrypt(texts[i], runtime)));
        Write("StorageRecord", "legacy" + n + ".stored",
              Prefixed('\1', S::CryptHelper::Encrypt(texts[i], legacy)));
        Write("StorageRecord", "runtime" + n + ".json", Prefixed('\2', texts[i]));
        Write("StorageRecord", "legacy" + n + ".json", Prefixed('\3', texts[i]));
    }

    S::DumpModel dump;
    dump.key = S::CryptHelper::key();
    dump.files = {{"MainData", S::CryptHelper::Encrypt(texts[0], runtime)},
                  {"ProgressData", S::CryptHelper::Encrypt(texts[1], runtime)},
                  {"SettingsData", ""}};
    Write("DumpRestore", "dump.container", Prefixed('\0', dump.ToEncryptedString()));
    Write("DumpRestore", "dump.json", Prefixed('\1', S::ToJsonText(dump)));
    S::DumpModel empty;
    empty.key = S::CryptHelper::key();
    Write("DumpRestore", "empty.container", Prefixed('\0', empty.ToEncryptedString()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_out = argv[1];
    try {
        const fs::path content = fs::path(PIGMO_SOURCE_DIR) / "content";
        Engine::Platform::SetContentPath(content);
        S::CryptHelper::Initialize(S::StorageSettings::LoadFile(S::StorageSettings::DefaultPath()),
                                   "5eed1234abcdef00aa11bb22cc33dd44");
        FillMaps(content);
        Clips(content);
        Records();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
