#pragma once
// A screenshot of the window tests, read back for pixel checks.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/PngCodec.h"

namespace ws {

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<Color32> pixels;  // rows from the bottom
  // The pixel at fractions of the picture from the bottom-left.
  Color32 At(float fx, float fy) const {
    const int x = std::clamp(static_cast<int>(fx * width), 0, width - 1);
    const int y = std::clamp(static_cast<int>(fy * height), 0, height - 1);
    return pixels[static_cast<size_t>(y * width + x)];
  }
  static std::optional<WindowPicture> Load(const std::filesystem::path& file) {
    PngImage decoded = PngCodec::DecodeFile(file.string());
    if (decoded.empty()) return std::nullopt;
    return WindowPicture{decoded.width, decoded.height, std::move(decoded.pixels)};
  }
};

inline int ColorDifference(Color32 a, Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace ws
