#pragma once
// PNG encode and decode for RGBA8 images. Decoding treats every file as
// possibly damaged or hostile: limits on size and chunks, checksums checked,
// and any fault gives one log line and an empty image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace ws {

// Texels row by row from the bottom, as in Texture (PNG rows run from the top;
// the codec flips them).
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;
  bool empty() const { return pixels.empty(); }
};

struct PngLimits {
  uint32_t maxWidth = 8192;
  uint32_t maxHeight = 8192;
  // Texels of the decoded image (64 MiB of RGBA8 by default).
  uint64_t maxPixels = 4096ull * 4096ull;
  // Largest single ancillary chunk kept, and all of them together.
  size_t maxChunkBytes = 1u << 20;
  size_t maxChunkCacheBytes = 4u << 20;
  // Largest file DecodeFile reads.
  size_t maxFileBytes = 64u << 20;
};

class PngCodec {
 public:
  // PNG bytes of a w x h image; empty on failure (logged). `pixels` holds
  // w * h texels.
  static std::vector<uint8_t> Encode(int width, int height, std::span<const Color32> pixels);
  // Encodes and writes `path` through SafeFile, so an earlier file is replaced
  // whole or not at all. False on failure (logged).
  static bool EncodeToFile(const std::string& path, int width, int height, std::span<const Color32> pixels);
  // The decoded image, or an empty one when the data is not a sound PNG
  // within `limits`.
  static PngImage Decode(std::span<const uint8_t> bytes, const PngLimits& limits = {});
  // Reads and decodes `path`; empty when missing or damaged.
  static PngImage DecodeFile(const std::string& path, const PngLimits& limits = {});
};

}  // namespace ws
