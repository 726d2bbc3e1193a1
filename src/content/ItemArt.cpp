/*
 * Draws the art for items in code: seamless pattern tiles, outlined decals, round colour swatches
 * and gradient strips. Find takes a prefixed name, looks in its cache, and otherwise passes the
 * rest of the name to MakePattern or MakeDecal. Those look the motif up in a table of functions
 * and evaluate it at the centre of each texel. Most motifs are signed distances that Cover turns
 * into soft-edged alpha. Both tables are built on first use and give the name lists too.
 */
#include "content/ItemArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace ws {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTau = 2 * kPi;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Antialiased coverage of a signed distance (negative inside), in texels.
float Cover(float distance) { return Clamp01(0.5f - distance); }
// Distance on a torus of period 1 (keeps motifs seamless across the tile edge).
float Wrap(float d) { return d - std::round(d); }

// ---- Patterns: coverage in [0, 1] at (u, v) in [0, 1)^2; every function has
// period 1 in both axes, so the tile repeats without a seam. `px` is one texel.
using PatternFn = std::function<float(float u, float v, float px)>;

// Eight stripes across the tile. Wrap gives the distance to the nearest stripe centre in stripe
// periods, so a half width of 0.22 fills 44% of each. Dividing by 8 * px turns periods into
// texels, which Cover expects; the other motifs scale the same way.
float Stripes(float u, float, float px) { return Cover((std::fabs(Wrap(u * 8)) - 0.22f) / (8 * px)); }
// The factor must be whole, or u and v would not both repeat at the tile edge. The sum u + v
// changes 1.414 times as fast across a stripe as along one axis, so the divisor has that factor to
// keep the edge one texel wide.
float Diagonal(float u, float v, float px) {
  return Cover((std::fabs(Wrap((u + v) * 4)) - 0.18f) / (4 * px * 1.414f));
}
float Dots(float u, float v, float px) {
  const float x = Wrap(u * 6), y = Wrap(v * 6);
  return Cover((std::hypot(x, y) - 0.24f) / (6 * px));
}
// The product of the sines is positive where both have the same sign, which gives eight by eight
// alternating squares. The factor 6 steepens the ramp: coverage is full once the product passes
// 1/12. The edge width follows the sines and not px.
float Checker(float u, float v, float px) {
  const float x = std::sin(u * kTau * 4), y = std::sin(v * kTau * 4);
  return Clamp01(0.5f + x * y * 6);
}
// The triangle wave shifts each of the six lines by up to half a row. The line's field changes by
// 8 along u and 6 along v, a gradient of 10, which 6 * 1.6 roughly matches.
float Zigzag(float u, float v, float px) {
  const float tri = std::fabs(Wrap(u * 8)) * 2;  // 0..1 triangle wave
  return Cover((std::fabs(Wrap(v * 6 - tri * 0.5f)) - 0.12f) / (6 * px * 1.6f));
}
// Three whole sine periods fit in the tile, so the bent lines meet at the left and right edges.
float Waves(float u, float v, float px) {
  const float y = v * 6 + 0.18f * std::sin(u * kTau * 3);
  return Cover((std::fabs(Wrap(y)) - 0.13f) / (6 * px * 1.3f));
}
// Taking the smaller of the two distances joins the upright and the level lines into one mesh.
float Grid(float u, float v, float px) {
  const float d = std::min(std::fabs(Wrap(u * 8)), std::fabs(Wrap(v * 8)));
  return Cover((d - 0.06f) / (8 * px));
}
float Diamonds(float u, float v, float px) {
  const float x = std::fabs(Wrap(u * 5)), y = std::fabs(Wrap(v * 5));
  return Cover((x + y - 0.32f) / (5 * px * 1.414f));
}
// Each max is a bar, 0.24 long and 0.06 thick from its centre; the min joins the two into a plus.
float Plus(float u, float v, float px) {
  const float x = std::fabs(Wrap(u * 6)), y = std::fabs(Wrap(v * 6));
  const float bar = std::min(std::max(x - 0.06f, y - 0.24f), std::max(y - 0.06f, x - 0.24f));
  return Cover(bar / (6 * px));
}
// The ring runs from 0.24 to 0.36 of a cell, inside the cell's half width of 0.5, so neighbours do
// not touch.
float Rings(float u, float v, float px) {
  const float r = std::hypot(Wrap(u * 4), Wrap(v * 4));
  return Cover((std::fabs(r - 0.3f) - 0.06f) / (4 * px));
}
float Scales(float u, float v, float px) {
  // Offset rows of half circles.
  const float row = std::floor(v * 6);
  // Odd rows move by half a cell. The row count must stay even: row 5 is shifted and row 0 of the
  // next tile is not, so the alternation carries on over the seam. As y is left unwrapped, from 0
  // to 1, the circle's centre lies on the row's edge and half of it shows.
  const float x = Wrap(u * 6 + (static_cast<int>(row) % 2) * 0.5f), y = v * 6 - row;
  const float r = std::hypot(x, y);
  return Cover((std::fabs(r - 0.42f) - 0.05f) / (6 * px));
}
// An area bounded by slanted sides and two level cuts. At y = 0.12 it reaches 0.44 to either side
// of the middle; at y = 0.85 the tip is cut off with 0.075 left on either side.
float Triangles(float u, float v, float px) {
  const float x = u * 6 - std::floor(u * 6), y = v * 6 - std::floor(v * 6);
  const float d = std::max(y - 0.85f, std::fabs(x - 0.5f) * 1.7f + y * 0.85f - 0.85f);
  return Cover(std::max(d, 0.12f - y) / (6 * px * 1.5f));
}

// The transparent comparison lets a string_view be looked up without making a string. The map also
// keeps the keys sorted, so PatternNames comes out in alphabetical order.
const std::map<std::string, PatternFn, std::less<>>& Patterns() {
  static const std::map<std::string, PatternFn, std::less<>> m = {
      {"stripes", Stripes}, {"diagonal", Diagonal}, {"dots", Dots},           {"checker", Checker},
      {"zigzag", Zigzag},   {"waves", Waves},       {"grid", Grid},           {"diamonds", Diamonds},
      {"plus", Plus},       {"rings", Rings},       {"scales", Scales},       {"triangles", Triangles},
  };
  return m;
}

// ---- Decals: a signed distance (in units of the decal's half size, negative
// inside) and a fill colour; drawn with an ink outline on transparent.
struct DecalShape {
  std::function<float(float x, float y)> distance;  // x, y in [-1, 1], y up
  Color fill;
};

float Circle(float x, float y, float r) { return std::hypot(x, y) - r; }
// Outside, the hypot gives the distance to the nearest edge or corner; inside, it is zero and the
// second term gives the negative depth. At the centre of a 0.55 box the result is -0.55.
float Box(float x, float y, float hw, float hh) {
  const float dx = std::fabs(x) - hw, dy = std::fabs(y) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
// The atan2 arguments are swapped so that angles start at the upward axis and one tip points up.
// The edge radius goes from outer at a tip to inner at a notch, linearly with the angle. Adding
// kTau keeps the fmod argument positive.
float Star(float x, float y, int points, float outer, float inner) {
  const float a = std::atan2(x, y), r = std::hypot(x, y);
  const float seg = kTau / points;
  const float t = std::fabs(std::fmod(a + kTau + seg / 2, seg) - seg / 2) / (seg / 2);  // 0 at a tip
  return r - (outer + (inner - outer) * t);
}
float Heart(float x, float y) {
  y = y + 0.15f;
  const float a = x * x + y * y - 0.5f;
  return (a * a * a - x * x * y * y * y) * 1.6f;
}

Color Hex(const char* h) { return ColorFromHex(h); }

// Shapes combine by their distances: min joins two, max keeps what they share, and max with a
// negated distance cuts one out of the other, as the moon does.
const std::map<std::string, DecalShape, std::less<>>& Decals() {
  static const std::map<std::string, DecalShape, std::less<>> m = {
      {"star", {[](float x, float y) { return Star(x, y, 5, 0.9f, 0.4f); }, Hex("#FFC531")}},
      {"heart", {[](float x, float y) { return Heart(x * 1.05f, y * 1.05f); }, Hex("#F0644A")}},
      {"circle", {[](float x, float y) { return Circle(x, y, 0.78f); }, Hex("#1FA5A0")}},
      {"ring", {[](float x, float y) { return std::fabs(Circle(x, y, 0.65f)) - 0.18f; }, Hex("#7A5232")}},
      {"sun",
       {[](float x, float y) { return std::min(Circle(x, y, 0.45f), Star(x, y, 12, 0.92f, 0.55f) + 0.02f); },
        Hex("#FFB020")}},
      {"flower",
       {[](float x, float y) {
          // The absolute cosine repeats every 72 degrees at this factor, which makes five petals
          // reaching from 0.55 to 0.85. It is zero at both ends of the atan2 range, so no step
          // shows there.
          const float a = std::atan2(y, x), r = std::hypot(x, y);
          return r - (0.55f + 0.3f * std::fabs(std::cos(a * 2.5f)));
        },
        Hex("#E86FA6")}},
      {"leaf",
       {[](float x, float y) {
          // The overlap of two circles set 0.45 to either side: 0.4 wide from the middle and
          // pointed at about y = 0.72 and -0.72.
          const float r = 0.85f;
          return std::max(Circle(x - 0.45f, y, r), Circle(x + 0.45f, y, r));
        },
        Hex("#5BAE4C")}},
      {"moon", {[](float x, float y) { return std::max(Circle(x, y, 0.8f), -Circle(x - 0.38f, y + 0.2f, 0.62f)); },
                Hex("#F6D365")}},
      {"diamond", {[](float x, float y) { return (std::fabs(x) * 1.3f + std::fabs(y)) - 0.85f; }, Hex("#4FB3E8")}},
      {"square", {[](float x, float y) { return Box(x, y, 0.55f, 0.55f) - 0.15f; }, Hex("#9B6BD6")}},
      {"triangle",
       {[](float x, float y) { return std::max(-0.7f - y, std::fabs(x) * 1.73f + y - 0.75f) * 0.85f; }, Hex("#F08A3C")}},
      {"cross", {[](float x, float y) { return std::min(Box(x, y, 0.8f, 0.22f), Box(x, y, 0.22f, 0.8f)); },
                 Hex("#E04848")}},
      {"drop",
       {[](float x, float y) {
          // The circle gives the round bottom. The cone narrows to a tip at y = 0.85 and is cut at
          // y = -0.25, the height of the circle's centre.
          const float c = Circle(x, y + 0.25f, 0.55f);
          const float cone = std::max(std::fabs(x) * 1.25f + (y - 0.25f) * 0.75f - 0.45f, -0.25f - y);
          return std::min(c, cone);
        },
        Hex("#3A8FD8")}},
      {"bolt",
       {[](float x, float y) {
          // Two boxes sheared by 0.35 * y, so both lean right as they rise. The upper one is set
          // to the left and the lower to the right, and their heights overlap from -0.15 to 0.15.
          const float a = Box(x + 0.2f - y * 0.35f, y - 0.35f, 0.18f, 0.5f);
          const float b = Box(x - 0.2f - y * 0.35f, y + 0.35f, 0.18f, 0.5f);
          return std::min(a, b);
        },
        Hex("#FFD23F")}},
      {"cloud",
       {[](float x, float y) {
          return std::min({Circle(x + 0.4f, y + 0.1f, 0.38f), Circle(x - 0.05f, y - 0.15f, 0.5f),
                           Circle(x - 0.45f, y + 0.1f, 0.35f), Box(x, y + 0.28f, 0.75f, 0.2f)});
        },
        Hex("#EEF3F8")}},
      {"spiral",
       {[](float x, float y) {
          // The radius grows by 0.14 a turn, the same as the step between the four arms, so they
          // join where the angle jumps back. The first arm ends at 0.14 + 0.12 = 0.26, and the
          // second starts at 0.14 + 0.12 = 0.26.
          const float a = std::atan2(y, x) + kPi, r = std::hypot(x, y);
          const float arm = 0.14f * (a / kTau);
          float d = 10;
          for (int k = 0; k < 4; ++k) d = std::min(d, std::fabs(r - (arm + 0.14f * k + 0.12f)));
          return std::max(d - 0.05f, r - 0.85f);
        },
        Hex("#1FA5A0")}},
  };
  return m;
}

Color32 Pack(Color c) { return ToColor32(glm::clamp(c, Color(0), Color(1))); }

}  // namespace

const std::vector<std::string>& ItemArt::PatternNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [k, v] : Patterns()) n.push_back(k);
    return n;
  }();
  return names;
}

const std::vector<std::string>& ItemArt::DecalNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& [k, v] : Decals()) n.push_back(k);
    return n;
  }();
  return names;
}

// The textures are shared: a second call with the same name returns the same one, so changing it
// changes it for each holder. An unknown prefix or motif gives null, and that is not cached.
std::shared_ptr<Texture2D> ItemArt::Find(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  std::shared_ptr<Texture2D> t;
  if (name.starts_with("pattern_"))
    t = MakePattern(name.substr(8));
  else if (name.starts_with("decal_"))
    t = MakeDecal(name.substr(6));
  if (t) made.emplace(std::string(name), t);
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakePattern(std::string_view motif) {
  auto it = Patterns().find(motif);
  if (it == Patterns().end()) return nullptr;
  const int n = kPatternSize;
  const float px = 1.0f / n;
  std::vector<Color32> texels(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float a = Clamp01(it->second((x + 0.5f) * px, (y + 0.5f) * px, px));
      // White throughout, with the coverage in alpha; the tile carries no colour of its own.
      texels[static_cast<size_t>(y * n + x)] = Pack({1, 1, 1, a});
    }
  auto t = std::make_shared<Texture2D>(n, n);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeDecal(std::string_view motif) {
  auto it = Decals().find(motif);
  if (it == Decals().end()) return nullptr;
  const int n = kDecalSize;
  const float texel = 2.0f / n;  // one texel in shape units
  const float outline = 3 * texel;
  const Color ink = ColorFromHex("#3A2E2A");
  std::vector<Color32> texels(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Row 0 lies at the bottom of the shape, since sy starts near -1 and y points up.
      const float sx = (x + 0.5f) * texel - 1, sy = (y + 0.5f) * texel - 1;
      const float d = it->second.distance(sx, sy);
      const float fill = Cover(d / texel);
      // The outer edge lies three texels beyond the fill. At 1.5 texels outside, fill is 0 and
      // outer is 1, so the texel is solid ink.
      const float outer = Cover((d - outline) / texel);
      // Ink rim outside the fill, a soft highlight toward the upper left inside it.
      const float shade = 0.9f + 0.1f * Clamp01(0.5f - 0.5f * (sx - sy));
      Color c = it->second.fill * shade;
      c = glm::mix(ink, c, fill);
      // Alpha is set last because the shade and the mix above have changed it too.
      c.a = outer;
      texels[static_cast<size_t>(y * n + x)] = Pack(c);
    }
  auto t = std::make_shared<Texture2D>(n, n);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeColorSwatch(Color color, int size) {
  // At least 4, so the radius below is at least 1. The radius stops one texel short of the edge so
  // that the soft rim is not cut off.
  size = std::max(size, 4);
  const float r = size * 0.5f - 1;
  std::vector<Color32> texels(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) - r;
      Color c = color;
      // Multiplied, so a translucent colour stays translucent.
      c.a *= Cover(d);
      texels[static_cast<size_t>(y * size + x)] = Pack(c);
    }
  auto t = std::make_shared<Texture2D>(size, size);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeGradientStrip(const Gradient& gradient, int width, int height) {
  // At least two columns, since the position is divided by width - 1. The first column takes the
  // gradient's start and the last its end: for width 5 the positions are 0, 0.25, 0.5, 0.75 and 1.
  width = std::max(width, 2);
  height = std::max(height, 1);
  std::vector<Color32> texels(static_cast<size_t>(width * height));
  for (int x = 0; x < width; ++x) {
    const Color32 c = Pack(gradient.Evaluate(static_cast<float>(x) / (width - 1)));
    for (int y = 0; y < height; ++y) texels[static_cast<size_t>(y * width + x)] = c;
  }
  auto t = std::make_shared<Texture2D>(width, height);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

}  // namespace ws
