// A PNG read back for checks on rendered frames: pixels by position as an image viewer shows them.
#pragma once

#include <stb/stb_image.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace EngineTest {

struct Rgb {
    int r, g, b;
    bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

class Image {
public:
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 4);
        if (!data) return false;
        pixels_.assign(data, data + static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        stbi_image_free(data);
        return true;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the top, as an image viewer shows it.
    Rgb At(int x, int y) const {
        const size_t i = Index(x, y);
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    int Alpha(int x, int y) const { return pixels_[Index(x, y) + 3]; }
    int DistinctColours() const {
        std::set<Rgb> seen;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) seen.insert(At(x, y));
        return static_cast<int>(seen.size());
    }

    // Pixels in [x0, x1) x [y0, y1) within `tolerance` of `target` in every channel.
    int CountNear(Rgb target, int tolerance, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - target.r) <= tolerance && std::abs(p.g - target.g) <= tolerance &&
                    std::abs(p.b - target.b) <= tolerance)
                    ++n;
            }
        return n;
    }
    // Mean of (r + g + b) / 3 over [x0, x1) x [y0, y1).
    double MeanGrey(int x0, int y0, int x1, int y1) const {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb p = At(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        const int n = (x1 - x0) * (y1 - y0);
        return n > 0 ? sum / n : 0.0;
    }

private:
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    }
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

}  // namespace EngineTest
