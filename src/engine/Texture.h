#pragma once
// The common part of the CPU images: RGBA8 texels, row 0 at the bottom (as
// texture coordinates run), a wrap and a filter mode, and a version counter
// the GL renderer compares with its last upload.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace ws {

struct RectInt {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  virtual ~Texture() { --live_; }

  // Textures alive in the process (of every kind); a soak run watches it.
  static int LiveCount() { return live_; }

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  FilterMode filterMode = FilterMode::Bilinear;

  // Size in texels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Moves whenever the texels change in a way the renderer must upload.
  uint64_t Version() const { return version_; }
  void MarkChanged();
  // Only the texels of `region` changed: an upload may send that part alone.
  void MarkChanged(const RectInt& region);
  // The part of the image that changed since `version` (empty when nothing
  // did); nothing when the change was whole or reaches further back than the
  // last few partial changes this image remembers.
  std::optional<RectInt> ChangedSince(uint64_t version) const;

  // All texels, row by row from the bottom; width() * height() entries.
  std::span<const Color32> Pixels() const { return pixels_; }
  // Writable texels; call MarkChanged() (or Apply on a Texture2D) after.
  std::span<Color32> MutablePixels() { return pixels_; }

  // Texel (x, y) after the wrap mode; transparent black for an empty image.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
  // Bilinear sample at texture coordinates (u, v), texel centres at
  // (i + 0.5) / width; the wrap mode decides what lies outside [0, 1].
  Color GetPixelBilinear(float u, float v) const;
  // Sample through the texture's own filter mode.
  Color Sample(float u, float v) const;
  // A column (row) index brought inside the image by the wrap mode; for passes
  // that work out their sampling once per column instead of once per texel.
  int WrapX(int x) const;
  int WrapY(int y) const;

 protected:
  Texture() { ++live_; }
  Texture(const Texture& other)
      : name(other.name), wrapMode(other.wrapMode), filterMode(other.filterMode), width_(other.width_),
        height_(other.height_), pixels_(other.pixels_), version_(other.version_) {
    ++live_;
  }
  // A copy takes the version but none of the partial changes: a GPU copy of
  // whatever lived here before must not be brought up to date in part.
  Texture& operator=(const Texture& other) {
    name = other.name;
    wrapMode = other.wrapMode;
    filterMode = other.filterMode;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    version_ = other.version_;
    ForgetChanges();
    return *this;
  }
  // A texture moves its texels (megabytes, not copied) and leaves an empty
  // image behind, with a new version so no cache takes it for the old one.
  Texture(Texture&& other) noexcept
      : name(std::move(other.name)), wrapMode(other.wrapMode), filterMode(other.filterMode),
        width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
        pixels_(std::exchange(other.pixels_, {})), version_(other.version_) {
    ++live_;
    other.MarkChanged();
  }
  Texture& operator=(Texture&& other) noexcept {
    if (this == &other) return *this;
    name = std::move(other.name);
    wrapMode = other.wrapMode;
    filterMode = other.filterMode;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::exchange(other.pixels_, {});
    version_ = other.version_;
    ForgetChanges();
    other.MarkChanged();
    return *this;
  }
  // Resizes the image to w x h (at least 1 x 1), filled with `fill`.
  void Allocate(int w, int h, Color32 fill);

  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;

 private:

  // Versions are unique across all textures, so a GPU cache keyed by address
  // never takes a new texture for a dead one that lived there.
  static uint64_t NextVersion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }
  uint64_t version_ = NextVersion();
  // The latest partial changes, oldest first: the version each made and its
  // region. Every change after knownFrom_ is among them.
  struct Change {
    uint64_t version;
    RectInt region;
  };
  static constexpr int kRememberedChanges = 8;
  void ForgetChanges() {
    knownFrom_ = version_;
    changeCount_ = 0;
  }
  std::array<Change, kRememberedChanges> changes_{};
  int changeCount_ = 0;
  uint64_t knownFrom_ = version_;
  static inline int live_ = 0;
};

}  // namespace ws
