/*
 * Lays out a string as lines of glyphs and emits them as textured quads. EnsureLayout decodes the
 * text into cps_, picks a size (by bisection through Fits when best fit is on) and has BreakLines
 * fill lines_, whose entries are index ranges into cps_. Populate then walks those ranges. The
 * preferred-size methods reuse the same two buffers for other layouts, so they must invalidate the
 * cache afterwards.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIDrawList.h"

namespace ws {

Font* Text::activeFont() const { return font ? font.get() : Font::Default(bold); }

// Kerning counts only between two code points inside the range. Populate advances by the same
// rule, which keeps centred and right-aligned lines true to their measured width.
float Text::Measure(Font& f, size_t begin, size_t end, float size) {
  float w = 0;
  for (size_t i = begin; i < end; ++i) {
    w += f.Advance(cps_[i], size);
    if (i + 1 < end) w += f.Kerning(cps_[i], cps_[i + 1], size);
  }
  return w;
}

void Text::BreakLines(Font& f, float size, bool wrapLines, float maxWidth) {
  lines_.clear();
  const size_t n = cps_.size();
  size_t p0 = 0;
  // The test is <= so that empty text yields one empty line and text ending in a newline yields an
  // empty last line; lines_ is thus not empty afterwards.
  while (p0 <= n) {
    size_t p1 = p0;
    while (p1 < n && cps_[p1] != '\n') ++p1;
    if (!wrapLines) {
      lines_.push_back({p0, p1, Measure(f, p0, p1, size)});
    } else {
      // Greedy by words; a word wider than the line stays whole and overflows.
      size_t lineStart = p0, lineEnd = p0, i = p0;
      float lineWidth = 0;
      while (i < p1) {
        const size_t wordStart = i;
        while (i < p1 && cps_[i] != ' ') ++i;
        const size_t wordEnd = i;
        if (wordEnd > wordStart) {
          // Measured again from the line's start, to include the spaces and kerning between words.
          // With every character 10 wide, no kerning and maxWidth 50, "aa bb cc" gives 20, 50,
          // then 80: "aa bb" is stored and "cc" starts a line of 20.
          const float w = Measure(f, lineStart, wordEnd, size);
          if (w <= maxWidth + 1e-3f || lineEnd == lineStart) {
            lineEnd = wordEnd;
            lineWidth = w;
          } else {
            lines_.push_back({lineStart, lineEnd, lineWidth});
            lineStart = wordStart;
            lineEnd = wordEnd;
            lineWidth = Measure(f, lineStart, lineEnd, size);
          }
        }
        while (i < p1 && cps_[i] == ' ') ++i;
      }
      lines_.push_back({lineStart, lineEnd, lineWidth});
    }
    if (p1 >= n) break;
    p0 = p1 + 1;
  }
}

bool Text::Fits(Font& f, float size, const Rect& r) {
  BreakLines(f, size, wrap, r.width);
  for (const Line& l : lines_)
    if (l.width > r.width + 1e-3f) return false;
  // Baselines lie one step apart, so 3 lines with step 20, ascent 16 and descent -4 need 2 * 20 +
  // 16 + 4 = 60.
  const float height = (lines_.size() - 1) * f.LineHeight(size) * lineSpacing + f.Ascent(size) - f.Descent(size);
  return height <= r.height + 1e-3f;
}

void Text::EnsureLayout(const Rect& r) {
  Font* f = activeFont();
  const Vector2 box(r.width, r.height);
  Layout& c = cache_;
  // Each input that affects the layout must be both compared here and stored below, or a change to
  // it leaves stale lines. Colour and alignment are absent because Populate applies them.
  if (c.font == f && c.text == text && c.size == fontSize && c.box == box && c.wrap == wrap &&
      c.fit == resizeTextForBestFit && c.bold == bold && c.minSize == resizeTextMinSize &&
      c.maxSize == resizeTextMaxSize && c.spacing == lineSpacing)
    return;
  c.font = f;
  c.text = text;
  c.size = fontSize;
  c.box = box;
  c.wrap = wrap;
  c.fit = resizeTextForBestFit;
  c.bold = bold;
  c.minSize = resizeTextMinSize;
  c.maxSize = resizeTextMaxSize;
  c.spacing = lineSpacing;
  DecodeUtf8(text, cps_);
  lines_.clear();
  c.appliedSize = fontSize;
  if (!f) return;
  if (resizeTextForBestFit) {
    // Whole sizes, largest that fits; the minimum when nothing does.
    int lo = static_cast<int>(std::ceil(resizeTextMinSize)), hi = static_cast<int>(std::floor(resizeTextMaxSize));
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      if (Fits(*f, static_cast<float>(mid), r)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    c.appliedSize = static_cast<float>(std::max(best, 1));
  }
  // Needed even after best fit, since the last size Fits tried may not be the chosen one.
  BreakLines(*f, c.appliedSize, wrap, r.width);
}

float Text::appliedFontSize() {
  EnsureLayout(rectTransform().rect());
  return cache_.appliedSize;
}

int Text::lineCount() {
  EnsureLayout(rectTransform().rect());
  return static_cast<int>(lines_.size());
}

float Text::preferredWidth() {
  Font* f = activeFont();
  if (!f) return 0;
  DecodeUtf8(text, cps_);
  BreakLines(*f, fontSize, false, 0);
  float w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  cache_.font = nullptr;  // lines_ now hold the unwrapped layout
  return w;
}

float Text::preferredHeight() {
  Font* f = activeFont();
  if (!f) return 0;
  DecodeUtf8(text, cps_);
  BreakLines(*f, fontSize, wrap, rectTransform().rect().width);
  // lines_ was broken at fontSize, not the best-fit size, so the next EnsureLayout must run in
  // full.
  cache_.font = nullptr;
  return static_cast<float>(lines_.size()) * f->LineHeight(fontSize) * lineSpacing;
}

void Text::Populate(UIDrawList& out, const UIDrawContext& ctx) {
  Font* f = activeFont();
  if (!f || text.empty()) return;
  const Rect& r = ctx.rect;
  EnsureLayout(r);
  if (lines_.empty()) return;
  const Color32 col = UIVertexColor(color, ctx.alpha);
  if (col.a == 0) return;

  const float size = cache_.appliedSize;
  const int bake = Font::BakeSizeFor(size * ctx.pixelsPerUnit);
  const float k = size / static_cast<float>(bake);  // local units per bake pixel
  const float step = f->LineHeight(size) * lineSpacing;
  const float block = (lines_.size() - 1) * step + f->Ascent(size) - f->Descent(size);
  const int a = static_cast<int>(alignment);
  // Relies on TextAnchor listing rows of three: MiddleRight is 5, giving row 1, column 2.
  const int row = a / 3, col3 = a % 3;
  // y points up. For r.y 0, height 100 and block 40, the top is at 100, 70 or 40; the middle case
  // leaves 30 on both sides.
  float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + block) * 0.5f : r.y + block;
  float baseline = top - f->Ascent(size);

  for (const Line& line : lines_) {
    float x = col3 == 0 ? r.x : col3 == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
    for (size_t i = line.begin; i < line.end; ++i) {
      const uint32_t cp = cps_[i];
      const Font::Glyph& g = f->GetGlyph(cp, bake);
      // A glyph without a page draws nothing but still advances x below.
      if (g.page >= 0) {
        const float gx = x + g.box.x * k, gy = baseline + g.box.y * k;
        const float gw = g.box.width * k, gh = g.box.height * k;
        const Vector2 local[4] = {{gx, gy}, {gx, gy + gh}, {gx + gw, gy + gh}, {gx + gw, gy}};
        const Vector2 uvs[4] = {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.y + g.uv.height},
                                {g.uv.x + g.uv.width, g.uv.y + g.uv.height}, {g.uv.x + g.uv.width, g.uv.y}};
        Vector2 corners[4];
        for (int c = 0; c < 4; ++c) corners[c] = Apply(ctx.toScreen, local[c]);
        out.SetTexture(f->Page(g.page));
        out.AddQuad(corners, uvs, col);
      }
      x += f->Advance(cp, size);
      if (i + 1 < line.end) x += f->Kerning(cp, cps_[i + 1], size);
    }
    baseline -= step;
  }
}

}  // namespace ws
