#pragma once
// A decoded image as files hold it: rows top-down, 1 (gray/alpha), 3 (RGB) or 4 (RGBA) bytes a
// pixel. Textures store rows bottom-up and convert on the way in and out.

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Engine {

class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> pixels;  // width * height * channels, top row first

    Image() = default;
    Image(int w, int h, int c)
        : width(w), height(h), channels(c), pixels(size_t(w) * size_t(h) * size_t(c)) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* row(int y) { return pixels.data() + size_t(y) * size_t(width) * size_t(channels); }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width) * size_t(channels); }
};

}  // namespace Engine
