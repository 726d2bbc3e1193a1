#pragma once
// A TrueType font read through stb_truetype. Metrics are exact at any size;
// glyph pictures are baked on demand at a few fixed pixel sizes into atlas
// pages (white texels, coverage in alpha) and drawn scaled, which keeps text
// crisp from small labels to the big numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Screen.h"
#include "engine/Texture2D.h"

namespace ws {

class Font {
 public:
  // A baked glyph: its atlas page and texture rectangle, and its box in bake
  // pixels relative to the pen position on the baseline (y up).
  struct Glyph {
    int page = -1;  // -1: nothing to draw (space, or the atlas is full)
    Rect uv;
    Rect box;
  };

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file; nullptr with one log line when it is missing or broken.
  static std::shared_ptr<Font> Load(const std::string& path);
  // From bytes already in memory; nullptr when they are not a font.
  static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
  // The game's regular or bold face, found once among the system's free
  // fonts; nullptr (said once in the log) when none is installed.
  static Font* Default(bool bold);

  const std::string& name() const { return name_; }

  // Vertical metrics at a font size (em size in units): ascent above the
  // baseline, descent below it (negative), and the baseline-to-baseline step.
  float Ascent(float size) const { return ascent_ * Scale(size); }
  float Descent(float size) const { return descent_ * Scale(size); }
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }
  // Pen advance of one character, and the kerning between two, at a size.
  float Advance(uint32_t codepoint, float size);
  float Kerning(uint32_t left, uint32_t right, float size);

  // The glyph baked at `bakeSize` pixels (one of BakeSizeFor's sizes).
  const Glyph& GetGlyph(uint32_t codepoint, int bakeSize);
  // The bake size used for text shown at `pixelSize` screen pixels.
  static int BakeSizeFor(float pixelSize);
  // Atlas pages; the renderer draws text with these textures.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Texture2D* Page(int i) const { return pages_.at(static_cast<size_t>(i)).get(); }

  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 8;

 private:
  struct Info;
  struct Metrics {
    int glyphIndex = 0;
    int advance = 0;  // font units
  };
  float Scale(float size) const;
  const Metrics& MetricsOf(uint32_t codepoint);
  bool Place(int w, int h, int& x, int& y, int& page);

  std::string name_;
  std::vector<uint8_t> bytes_;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  float unitsPerEm_ = 1;
  std::unordered_map<uint32_t, Metrics> metrics_;
  std::unordered_map<uint64_t, Glyph> glyphs_;  // (bake size << 32) | codepoint
  std::vector<std::unique_ptr<Texture2D>> pages_;
  // Shelf packing in the newest page (rows from the top).
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  bool fullSaid_ = false;
  std::vector<uint8_t> scratch_;
};

// Decodes UTF-8 into code points; broken bytes become U+FFFD.
void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out);

}  // namespace ws
