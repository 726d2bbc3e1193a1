/*
 * Turns code points into metrics and baked glyph pictures. Load reads a file and hands its bytes
 * to FromBytes, which prepares them for stb_truetype. GetGlyph takes the glyph index from
 * MetricsOf, has Place reserve a cell in the newest atlas page, draws the glyph there and caches
 * the result, so a character is baked once per size. Metrics are cached in font units and turned
 * into the asked size by Scale.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/BoundedFile.h"
#include "engine/Log.h"

namespace ws {

struct Font::Info {
  stbtt_fontinfo font;
};

Font::Font() = default;
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  // Far beyond any font the game ships with.
  constexpr size_t kMaxFileBytes = 32u << 20;
  std::string error;
  const auto file = BoundedFile::Read(path, kMaxFileBytes, error);
  if (!file) {
    log::error("Font: '{}' {}", path, error);
    return nullptr;
  }
  auto font = FromBytes(std::vector<uint8_t>(file->begin(), file->end()), path);
  if (!font) log::error("Font: '{}' is not a TrueType font", path);
  return font;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
  // stb_truetype is given no length, so a buffer this short is refused before it reads the header.
  if (bytes.size() < 12) return nullptr;
  auto font = std::make_shared<Font>();
  // The bytes move in before stbtt_InitFont, which keeps a pointer to them: bytes_ must not be
  // resized or replaced while info_ is in use.
  font->bytes_ = std::move(bytes);
  font->name_ = std::move(name);
  font->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->font, font->bytes_.data(), offset)) return nullptr;
  stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
  // ScaleForMappingEmToPixels(1) = 1 / unitsPerEm.
  font->unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&font->info_->font, 1.0f);
  return font;
}

Font* Font::Default(bool bold) {
  static std::shared_ptr<Font> faces[2];
  static bool tried[2] = {false, false};
  const int i = bold ? 1 : 0;
  // Set before the search, so a failed search is remembered and later calls return nullptr without
  // touching the disk. The static pointer owns the face; callers must not delete it.
  if (!tried[i]) {
    tried[i] = true;
    static constexpr std::array<const char*, 3> kRegular = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
    static constexpr std::array<const char*, 3> kBold = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};
    for (const char* path : bold ? kBold : kRegular) {
      if (BoundedFile::Missing(path)) continue;
      if ((faces[i] = Load(path))) break;
    }
    static bool said = false;  // one line for both faces
    if (!faces[i] && !said) {
      said = true;
      log::error("Font: no {} font found (install fonts-dejavu-core); text will not be drawn",
                 bold ? "bold" : "regular");
    }
  }
  return faces[i].get();
}

float Font::Scale(float size) const { return size / unitsPerEm_; }

const Font::Metrics& Font::MetricsOf(uint32_t cp) {
  auto it = metrics_.find(cp);
  if (it != metrics_.end()) return it->second;
  Metrics m;
  // A character the font lacks gets index 0, the font's missing-glyph picture, and is cached like
  // the others.
  m.glyphIndex = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp));
  int lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->font, m.glyphIndex, &m.advance, &lsb);
  return metrics_.emplace(cp, m).first->second;
}

float Font::Advance(uint32_t cp, float size) { return static_cast<float>(MetricsOf(cp).advance) * Scale(size); }

float Font::Kerning(uint32_t left, uint32_t right, float size) {
  const int a = MetricsOf(left).glyphIndex, b = MetricsOf(right).glyphIndex;
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, a, b)) * Scale(size);
}

// Rounds up so that text is shrunk rather than enlarged: 30 gives 32 and 33 gives 40. Above 256
// the largest size is used and the picture is stretched.
int Font::BakeSizeFor(float pixelSize) {
  static constexpr int kSizes[] = {12, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256};
  for (int s : kSizes)
    if (static_cast<float>(s) >= pixelSize) return s;
  return kSizes[std::size(kSizes) - 1];
}

// Reserves a w x h cell, padding included, filling shelves left to right and opening a new page
// when the height runs out. Earlier pages are not revisited.
bool Font::Place(int w, int h, int& x, int& y, int& page) {
  if (w > kPageSize || h > kPageSize) return false;
  auto newPage = [&] {
    if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
    auto tex = std::make_unique<Texture2D>(kPageSize, kPageSize);
    tex->name = name_ + " atlas " + std::to_string(pages_.size());
    tex->filterMode = FilterMode::Bilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    pages_.push_back(std::move(tex));
    shelfX_ = shelfY_ = shelfH_ = 0;
    return true;
  };
  if (pages_.empty() && !newPage()) return false;
  // With shelfX_ at 1000, a cell 40 wide would end at 1040, past 1024, so a new shelf starts below
  // the tallest cell of this one.
  if (shelfX_ + w > kPageSize) {
    shelfY_ += shelfH_;
    shelfX_ = 0;
    shelfH_ = 0;
  }
  if (shelfY_ + h > kPageSize) {
    if (!newPage()) return false;
  }
  x = shelfX_;
  y = shelfY_;
  page = static_cast<int>(pages_.size()) - 1;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int bakeSize) {
  const uint64_t key = (static_cast<uint64_t>(bakeSize) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  const int index = MetricsOf(cp).glyphIndex;
  const float scale = Scale(static_cast<float>(bakeSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  constexpr int kPad = 1;
  int px = 0, py = 0, page = 0;
  // The padding keeps bilinear filtering at the glyph's edge from picking up its neighbours.
  if (w > 0 && h > 0 && Place(w + 2 * kPad, h + 2 * kPad, px, py, page)) {
    scratch_.assign(static_cast<size_t>(w * h), 0);
    stbtt_MakeGlyphBitmap(&info_->font, scratch_.data(), w, h, w, scale, scale, index);
    Texture2D& tex = *pages_[static_cast<size_t>(page)];
    auto texels = tex.MutablePixels();
    // The bitmap runs top-down; texture rows run bottom-up.
    const int left = px + kPad, top = py + kPad;
    for (int row = 0; row < h; ++row) {
      const int ty = kPageSize - 1 - (top + row);
      for (int col = 0; col < w; ++col)
        texels[static_cast<size_t>(ty * kPageSize + left + col)] =
            Color32(255, 255, 255, scratch_[static_cast<size_t>(row * w + col)]);
    }
    tex.Apply();
    const float s = static_cast<float>(kPageSize);
    g.page = page;
    g.uv = {left / s, (kPageSize - top - h) / s, w / s, h / s};
    // stb's box has y pointing down, so it is flipped: y0 = -20 and y1 = 4 give a box from -4 to
    // 20 around the baseline.
    g.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h)};
  } else if (w > 0 && h > 0 && !fullSaid_) {
    fullSaid_ = true;
    log::warn("Font: atlas of '{}' is full; some glyphs are not drawn", name_);
  }
  // Empty and unplaced glyphs are cached too, with page -1, so they are not tried again.
  return glyphs_.emplace(key, g).first->second;
}

void DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
  out.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or an
    // invalid lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = s[i + static_cast<size_t>(k)];
      if ((cc & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character after it survives: C3 41 gives U+FFFD,
      // then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
}

}  // namespace ws
