/*
 * Reads the arguments from left to right into a CommandLine and stops at the first bad one,
 * leaving a message in the error string. Options read before the failure stay written, and a
 * repeated option overwrites its earlier value. The usage text is a separate list, so a new option
 * needs both a branch in the parser and a line there.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

namespace Pigmo::App {

std::string Usage() {
    return "usage: pigmo [options]\n"
           "  --headless            run without a window (the default when no display exists)\n"
           "  --frames N            stop after N frames\n"
           "  --data-dir DIR        keep saved data in DIR instead of the XDG data folder\n"
           "  --content-dir DIR     read the game's content from DIR (also PIGMO_CONTENT_DIR)\n"
           "  --screenshot-dir DIR  headless: write screenshots to DIR\n"
           "  --scene ADDRESS       start from another scene\n"
           "  --size WxH            the window's size (default 1280x720)\n"
           "  --input-script FILE   feed the timed taps, drags and text of FILE as input\n"
           "  --autoplay FILE       play the steps of FILE (headless with no other option: the first visit)\n"
           "  --help                show this text\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like and steps past it: "--scene --headless"
        // makes "--headless" the address and does not turn headless on.
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        // Parsing goes on after this, so a bad option further along still fails the call.
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--frames") {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            // A character left at end rejects "10x". The empty string needs its own test because
            // strtol leaves end at the terminator and returns 0. A number too large for long comes
            // back clamped, above the limit, and the limit itself fits an int.
            if (v.empty() || *end || n < 0 || n > 100000000) {
                error = "--frames takes a whole number from 0, not '" + v + "'";
                return false;
            }
            out.frames = int(n);
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--content-dir") {
            if (!value(out.contentDir)) return false;
        } else if (a == "--screenshot-dir") {
            if (!value(out.screenshotDir)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
            out.sceneGiven = true;
        } else if (a == "--input-script") {
            if (!value(out.inputScript)) return false;
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return false;
            int w = 0, h = 0;
            // Catches anything after the height: "1280x720" converts two fields and passes,
            // "1280x720p" converts three and "1280" only one, so both fail.
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
                error = "--size takes WIDTHxHEIGHT from 64x64 to 8192x8192, not '" + v + "'";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (a == "--autoplay") {
            if (!value(out.autoplay)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace Pigmo::App
