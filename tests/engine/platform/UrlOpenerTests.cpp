/*
 * Checks which addresses OpenURL accepts, using a hook that only records them. Each return value
 * and the recorded list, in order, must agree, so a refused address may not reach the hook either.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/UrlOpener.h"

TEST(UrlOpener, OnlyPlainWebAddressesAreOpened) {
    std::vector<std::string> opened;
    Engine::Platform::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {{"https://store.example/app?id=1", true},
                 {"http://example.org", true},
                 {"file:///etc/passwd", false},
                 {"https://x.example/a b", false},
                 {"-v", false},
                 {"https://x\n--y", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(Engine::Platform::OpenURL(c.url), c.opens) << c.url;
    // Takes the hook out before its captured local vector goes away.
    Engine::Platform::SetUrlOpenerForTests({});
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=1", "http://example.org"}));
}
