/*
 * Sweeps scanlines upwards over the polygons' edges and turns the covered lengths into alpha. Fill
 * clears the texture, gathers the edges sorted by lower end, and keeps those crossing the current
 * scanline in active_. AddSpans reads active_ and adds each covered length to row_, which Fill
 * writes out and zeroes once a texel row's scanlines are done.
 */
#include "board/PolygonRasterizer.h"

#include <algorithm>
#include <cmath>

#include "engine/Texture2D.h"

namespace ws {

void PolygonRasterizer::Fill(std::span<const std::vector<Vector2>> polygons, Color32 colour, Texture2D& texture) {
  const int width = texture.width(), height = texture.height();
  std::span<Color32> texels = texture.MutablePixels();
  std::fill(texels.begin(), texels.end(), Color32(colour.r, colour.g, colour.b, 0));

  edges_.clear();
  for (const std::vector<Vector2>& ring : polygons) {
    if (ring.size() < 3 || !std::all_of(ring.begin(), ring.end(), [](Vector2 p) {
          return std::isfinite(p.x) && std::isfinite(p.y);
        }))
      continue;
    // Twice the signed area, summed in double: positive for a counter-clockwise ring. Only its
    // sign and whether it is zero matter.
    double area = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    if (area == 0) continue;
    // Every ring counts the same way round, so rings that overlap add up instead of cancelling.
    const int orientation = area > 0 ? 1 : -1;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Vector2 a = ring[i], b = ring[(i + 1) % ring.size()];
      // A horizontal edge has no single crossing with a scanline, and AddSpans would divide by its
      // zero height.
      if (a.y == b.y) continue;
      const bool up = b.y > a.y;
      const Vector2 low = up ? a : b, high = up ? b : a;
      edges_.push_back({low.y, high.y, low.x, high.x, (up ? 1 : -1) * orientation});
    }
  }
  if (edges_.empty()) return;
  std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.yLow < b.yLow; });

  row_.assign(static_cast<size_t>(width), 0.0f);
  active_.clear();
  size_t next = 0;
  const float weight = 1.0f / kSubRows;
  for (int j = 0; j < height; ++j) {
    bool touched = false;
    for (int k = 0; k < kSubRows; ++k) {
      // Scanlines run through the middle of each sub-row: with 8 of them, row 0 is sampled at
      // 0.0625, 0.1875 and so on up to 0.9375.
      const float y = static_cast<float>(j) + (static_cast<float>(k) + 0.5f) * weight;
      while (next < edges_.size() && edges_[next].yLow <= y) active_.push_back(edges_[next++]);
      // An edge counts from yLow up to but not including yHigh, so a vertex shared by two stacked
      // edges is crossed once, not twice.
      std::erase_if(active_, [y](const Edge& e) { return e.yHigh <= y; });
      if (active_.empty()) continue;
      AddSpans(y, weight, width);
      touched = true;
    }
    if (!touched) continue;
    Color32* out = texels.data() + static_cast<size_t>(j) * static_cast<size_t>(width);
    for (int i = 0; i < width; ++i) {
      float& share = row_[static_cast<size_t>(i)];
      if (share > 0) out[i].a = static_cast<uint8_t>(std::lround(std::min(share, 1.0f) * 255.0f));
      // AddSpans only adds, so the share must be back at zero before the next row.
      share = 0;
    }
  }
}

void PolygonRasterizer::AddSpans(float y, float weight, int width) {
  crossings_.clear();
  for (const Edge& e : active_)
    if (e.yLow <= y) {
      const float t = (y - e.yLow) / (e.yHigh - e.yLow);
      crossings_.push_back({e.xLow + t * (e.xHigh - e.xLow), e.winding});
    }
  std::sort(crossings_.begin(), crossings_.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
  const float right = static_cast<float>(width);
  int winding = 0;
  float start = 0;
  for (const Crossing& c : crossings_) {
    // A span opens when the winding leaves zero and closes when it returns, so the inner crossings
    // of overlapping polygons are passed over.
    const int before = winding;
    winding += c.winding;
    if (before == 0 && winding != 0) {
      start = c.x;
      continue;
    }
    if (before == 0 || winding != 0) continue;
    // The span [start, c.x) is inside: add its length in each texel it crosses.
    const float x0 = std::clamp(start, 0.0f, right), x1 = std::clamp(c.x, 0.0f, right);
    if (!(x1 > x0)) continue;
    // A span ending on the right border has x1 equal to width; the min keeps it in the last
    // column, which then gets its full length.
    const int i0 = static_cast<int>(x0), i1 = std::min(static_cast<int>(x1), width - 1);
    if (i0 == i1) {
      row_[static_cast<size_t>(i0)] += (x1 - x0) * weight;
      continue;
    }
    // A span from 1.25 to 3.5 adds 0.75, 1 and 0.5 of the weight to texels 1, 2 and 3.
    row_[static_cast<size_t>(i0)] += (static_cast<float>(i0 + 1) - x0) * weight;
    for (int i = i0 + 1; i < i1; ++i) row_[static_cast<size_t>(i)] += weight;
    row_[static_cast<size_t>(i1)] += (x1 - static_cast<float>(i1)) * weight;
  }
}

}  // namespace ws
