#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through LogCapture; the console stays quiet unless asked for.
    const char* verbose = std::getenv("PIGMO_TEST_LOG");
    Engine::Log::SetConsoleEnabled(verbose && *verbose == '1');
    return RUN_ALL_TESTS();
}
