/*
 * Pins the text encryption byte for byte, using fixed plain and cipher pairs, the openssl program
 * as an independent partner, block-boundary lengths, damaged input and different keys. Two layers
 * treat bad input differently: Decrypt logs one line and returns an empty text, while
 * DecryptUnsafe and EncryptUnsafe throw CryptoError. The keys come from a settings file and a
 * device id through Initialize, so tests that change them depend on the fixture to reset the
 * helper afterwards.
 */
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/platform/Files.h"
#include "services/storage/CryptHelper.h"
#include "tests/services/storage/StorageTestSupport.h"

using namespace Tavo::Storage;
using StorageTests::StorageTest;

extern char** environ;

namespace {

const KeyBytes kRuntime = {'k', 'b', '3', 'u', 'o', 'h', 'e', '9'};
const KeyBytes kDump = {'q', 'a', '7', 'r', 'm', 'w', '2', 'd'};

struct KnownAnswer {
    const char* plain;
    const char* encrypted;
};
const KnownAnswer kRuntimeAnswers[] = {
    {"abcdefg", "w1dp0ZBzAv4="},
    {"abcdefgh", "4PJywRDqGBO/85XtafvQTw=="},
    {"Привет", "IGWd/SY29FEBHqE7jch6fQ=="},
    {R"({"enableSounds":true,"age":"","useLettersPronounceSound":false})",
     "l1ZgiuKRdcIwQ7XM0FI9fQkAX1VVeEmx+axSmmwlxdGY6wnWr6WSLbhD5LJ5mrmwAZ8l8T/l1EbMocP+WTVe2Q=="},
};

std::string Hex(const KeyBytes& k) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (auto b : k) s += {d[b >> 4], d[b & 15]};
    return s;
}

// Runs a program with an argument vector (no shell), stdin and stdout redirected to files.
int RunProgram(const std::vector<std::string>& args, const std::filesystem::path& in,
               const std::filesystem::path& out) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Descriptors 0 and 1 of the child become the two files; stderr stays that of the test, so the
    // program's error messages appear in its output.
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // The array borrows pointers into args and must end with a null pointer. The cast is needed
    // because the spawn interface takes non-const character pointers.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    // Waiting also makes sure that the output file is complete before the caller reads it. A child
    // ended by a signal gives -1, so it can't pass for exit code 0.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The key also serves as the IV. DES lives in OpenSSL's legacy provider, and naming one provider
// turns off the automatic loading of the default one, so both are listed. -K takes the raw key in
// hex, so no salt or password derivation takes part, and -A keeps the Base64 on one line.
std::vector<std::string> OpenSsl(bool decrypt, const KeyBytes& key) {
    return {"openssl",   "enc",       decrypt ? "-d" : "-e",
            "-des-cbc",  "-provider", "legacy",
            "-provider", "default",   "-a",
            "-A",        "-K",        Hex(key),
            "-iv",       Hex(key)};
}

TEST_F(StorageTest, KnownAnswersBothWays) {
    for (auto& a : kRuntimeAnswers) {
        SCOPED_TRACE(a.plain);
        EXPECT_EQ(CryptHelper::Encrypt(a.plain), a.encrypted);
        EXPECT_EQ(CryptHelper::Encrypt(a.plain, kRuntime), a.encrypted);
        EXPECT_EQ(CryptHelper::Decrypt(a.encrypted), a.plain);
        EXPECT_EQ(CryptHelper::Decrypt(a.encrypted, kRuntime), a.plain);
    }
    const std::string dumpPlain =
        R"({"key":"kb3uohe9","files":[{"key":"MainData","value":""},{"key":"SettingsData","value":""},{"key":"ProgressData","value":""}],"prefs":[],"binaryFiles":[]})";
    const std::string dumpCipher =
        "AnBduEpZkXMfMGMaOUg8MbLrsw7o2wGXbLKAu8RaW7bXfs/"
        "rbKGVMsNGjSctYTs4GV6yYaRd7xauaKrqQ1mCbjkNN2LsYUMDIZw45vthUiuhCYz8RVkR"
        "c5jxNNryeI1m7uGC5UxDPOK0AD3u70RXiNxnvz2K/xgEn/7lPL5shuemP6nmfYJvtLvVnGe/"
        "oxuO50CHUBT526gV3ecVZ3PHVA==";
    EXPECT_EQ(CryptHelper::Encrypt(dumpPlain, CryptHelper::KeyBytesOf(CryptHelper::stdKey())), dumpCipher);
    EXPECT_EQ(CryptHelper::Decrypt(dumpCipher, kDump), dumpPlain);
    EXPECT_EQ(log.AllLines().size(), 0u);

    // The wrong key is caught by the padding check.
    EXPECT_THROW(CryptHelper::DecryptUnsafe("w1dp0ZBzAv4=", kDump, kDump), CryptoError);
}

TEST_F(StorageTest, OpenSslReadsOurTextsAndWeReadItsTexts) {
    auto in = dataDir.path() / "in.txt", out = dataDir.path() / "out.txt";
    for (auto& a : kRuntimeAnswers) {
        SCOPED_TRACE(a.plain);
        Engine::Files::WriteAllText(in, CryptHelper::Encrypt(a.plain) + "\n");
        ASSERT_EQ(RunProgram(OpenSsl(true, kRuntime), in, out), 0);
        EXPECT_EQ(Engine::Files::ReadAllText(out), a.plain);

        Engine::Files::WriteAllText(in, a.plain);
        ASSERT_EQ(RunProgram(OpenSsl(false, kRuntime), in, out), 0);
        std::string theirs = Engine::Files::ReadAllText(out);
        while (!theirs.empty() && (theirs.back() == '\n' || theirs.back() == '\r')) theirs.pop_back();
        EXPECT_EQ(CryptHelper::Decrypt(theirs), a.plain);
        // DES-CBC with a fixed key and IV has one possible answer, so the two programs' texts can
        // be compared directly.
        EXPECT_EQ(theirs, a.encrypted);
    }
}

TEST_F(StorageTest, LengthsAroundTheBlockBoundary) {
    struct Row {
        std::string plain;
        size_t cipherBytes;
    };
    // Padding adds 1 to 8 bytes, so 7 bytes fill one block of 8 while 8 bytes need a second block,
    // 16 in all. The empty text is the exception and stays empty.
    for (auto& r : {Row{"", 0}, Row{"1234567", 8}, Row{"12345678", 16}, Row{"123456789", 16},
                    Row{std::string(15, 'x'), 16}, Row{std::string(16, 'x'), 24}}) {
        SCOPED_TRACE(r.plain.size());
        auto enc = CryptHelper::Encrypt(r.plain);
        // Base64 turns each started group of 3 bytes into 4 characters: 8 bytes give 4 * (10 / 3)
        // = 12, and 16 bytes give 24.
        EXPECT_EQ(enc.size(), 4 * ((r.cipherBytes + 2) / 3));
        EXPECT_EQ(CryptHelper::Decrypt(enc), r.plain);
    }
    EXPECT_EQ(CryptHelper::Decrypt(""), "");
    EXPECT_EQ(log.AllLines().size(), 0u);
}

TEST_F(StorageTest, BadTextsGiveOneLogLineAndEmpty) {
    for (std::string bad : {"@@@@notB64!!", "abc", "AAAAAAAAAAAA" /* 9 bytes */, "w1dp0ZBzAv5="}) {
        SCOPED_TRACE(bad);
        log.Clear();
        EXPECT_EQ(CryptHelper::Decrypt(bad), "");
        EXPECT_EQ(log.AllLines().size(), 1u);
        EXPECT_EQ(CryptHelper::Decrypt(bad, kRuntime), "");
        EXPECT_EQ(log.AllLines().size(), 2u);
        EXPECT_THROW(CryptHelper::DecryptUnsafe(bad, kRuntime, kRuntime), CryptoError);
    }
    // Every padding byte is checked, not just the last one.
    KeyBytes iv(8, 0);
    auto block = CryptHelper::EncryptUnsafe("1234567", kRuntime, iv);  // plain block "1234567\x01"
    EXPECT_EQ(CryptHelper::DecryptUnsafe(block, kRuntime, iv), "1234567");
    // In CBC the first plain block is XORed with the IV, so flipping an IV bit flips the same
    // plain bit and no other. That changes chosen padding bytes while the cipher text stays the
    // same.
    KeyBytes flip = iv;
    flip[6] ^= uint8_t('7' ^ 0x02);  // plain becomes "123456\x02\x01"... last byte 1 still valid
    EXPECT_EQ(CryptHelper::DecryptUnsafe(block, kRuntime, flip).size(), 7u);
    KeyBytes two = iv;
    two[7] ^= 0x01 ^ 0x02;  // last byte 2 with a non-2 before it
    EXPECT_THROW(CryptHelper::DecryptUnsafe(block, kRuntime, two), CryptoError);
    EXPECT_THROW(CryptHelper::EncryptUnsafe("x", KeyBytes(7, 'k'), KeyBytes(8, 0)), CryptoError);
}

TEST_F(StorageTest, LegacyKeyFromTheDeviceId) {
    struct Row {
        const char* deviceId;
        const char* legacyKey;
    };
    // The key is the prefix plus the first 4 bytes of the id, topped up with the filler: ab gives
    // ab00. Bytes are counted, not letters, so two Cyrillic letters use up all 4.
    for (auto r :
         {Row{"5eed1234", "pgmo5eed"}, Row{"ab", "pgmoab00"}, Row{"", "pgmo0000"}, Row{"яб12", "pgmoяб12"}}) {
        SCOPED_TRACE(r.deviceId);
        CryptHelper::Initialize(StorageTests::ShippedSettings(), r.deviceId);
        EXPECT_EQ(CryptHelper::legacyKey(), r.legacyKey);
        EXPECT_EQ(CryptHelper::legacyBytesKey().size(), 8u);
    }
    CryptHelper::Initialize(StorageTests::ShippedSettings(), StorageTests::kDeviceId);
    auto legacy = CryptHelper::legacyBytesKey();
    EXPECT_EQ(std::string(legacy.begin(), legacy.end()), "pgmo5eed");
    auto enc = CryptHelper::Encrypt("old build", legacy);
    // The one-argument Decrypt isn't told which key was used. It has to find the legacy key
    // itself, and doing so must leave no log line.
    EXPECT_EQ(CryptHelper::Decrypt(enc), "old build");
    EXPECT_EQ(log.AllLines().size(), 0u);
}

TEST_F(StorageTest, ShippedSettingsAndRefusedKeys) {
    auto s = StorageTests::ShippedSettings();
    EXPECT_EQ(s.runtimeKey, "kb3uohe9");
    EXPECT_EQ(s.dumpKey, "qa7rmw2d");
    struct Row {
        const char* json;
        const char* member;
    };
    // The third row's key is 8 bytes long but only 7 characters, since й takes two bytes, so a
    // check of the byte count alone would accept it.
    const Row rows[] = {
        {R"({"runtimeKey":"short","dumpKey":"qa7rmw2d","legacyKeyPrefix":"pgmo","legacyKeyFiller":"0"})",
         "runtimeKey"},
        {R"({"runtimeKey":"kb3uohe9","dumpKey":"qa7rmw2dx","legacyKeyPrefix":"pgmo","legacyKeyFiller":"0"})",
         "dumpKey"},
        {R"({"runtimeKey":"kb3uohй","dumpKey":"qa7rmw2d","legacyKeyPrefix":"pgmo","legacyKeyFiller":"0"})",
         "runtimeKey"},
        {R"({"runtimeKey":"kb3uohe9","legacyKeyPrefix":"pgmo","legacyKeyFiller":"0"})", "dumpKey"},
        {R"({"runtimeKey":"kb3uohe9","dumpKey":"qa7rmw2d","legacyKeyPrefix":"pg","legacyKeyFiller":"0"})",
         "legacyKeyPrefix"},
        {R"({"runtimeKey":"kb3uohe9","dumpKey":"qa7rmw2d","legacyKeyPrefix":"pgmo","legacyKeyFiller":""})",
         "legacyKeyFiller"},
        {"[1,2", "JSON"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.json);
        try {
            StorageSettings::FromJsonText(r.json, "storage.json");
            ADD_FAILURE() << "accepted";
        } catch (const StorageSettingsError& e) {
            EXPECT_NE(std::string(e.what()).find(r.member), std::string::npos) << e.what();
        }
    }
}

TEST_F(StorageTest, UnusableSettingsFileRefusesEveryKeyWithOneLogLine) {
    auto content = dataDir.path() / "content";
    Engine::Files::WriteAllText(
        content / "config" / "storage.json",
        R"({"runtimeKey":"kb3","dumpKey":"qa7rmw2d","legacyKeyPrefix":"pgmo","legacyKeyFiller":"0"})");
    auto oldContent = Engine::Platform::ContentPath();
    Engine::Platform::SetContentPath(content);
    // The fixture has already loaded good keys. Dropping them makes the next call read the file
    // under the new content path.
    CryptHelper::ResetForTests();
    EXPECT_THROW(CryptHelper::Encrypt("x"), StorageSettingsError);
    EXPECT_THROW(CryptHelper::key(), StorageSettingsError);
    // Encrypt and key throw, but Decrypt keeps to its rule for bad input and returns an empty
    // text.
    EXPECT_EQ(CryptHelper::Decrypt("w1dp0ZBzAv4="), "");
    Engine::Platform::SetContentPath(oldContent);
    EXPECT_TRUE(log.Contains("runtimeKey must be exactly 8 ASCII characters"));
    // Three calls hit the same bad file, yet one error line is allowed in all.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(StorageTest, EncodingDropsTheByteOrderMark) {
    std::string text = "Привет";
    auto bytes = TavoEncoding::StringToBytes(text);
    EXPECT_EQ(bytes.size(), 12u);
    EXPECT_EQ(TavoEncoding::BytesToString(bytes), text);
    bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF});
    EXPECT_EQ(TavoEncoding::BytesToString(bytes), text);
}

}  // namespace
