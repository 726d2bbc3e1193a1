/*
 * Computes item textures texel by texel: tiling pattern masks, outlined stickers, colour discs and
 * gradient strips. Find is the cached way in; it picks MakePattern or MakeDecal by the prefix of
 * the name and keeps what they return. MakePattern counts the sample points that fall inside a
 * yes-or-no motif, whereas MakeDecal turns signed distances into soft edges and stacks a sticker's
 * parts in list order. The motif tables are built on first use and then stay fixed. Swatches and
 * strips bypass the cache, so a call makes a new texture.
 */
#include "content/art/ItemArt.h"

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

// ---- Patterns: whether (u, v) in [0, 1)^2 is inside the motif. Every motif
// repeats a whole number of times across the tile in both directions, so the
// tile continues across its edges; MakePattern supersamples for smooth edges.
using PatternFn = bool (*)(float u, float v);

float Frac(float x) { return x - std::floor(x); }
int Floor(float x) { return static_cast<int>(std::floor(x)); }

bool Stripes(float u, float) {  // a broad and a fine stripe
  return std::fabs(Wrap(u * 4)) < 0.17f || std::fabs(Wrap(u * 4 + 0.5f)) < 0.05f;
}
bool Dots(float u, float v) {  // polka dots on two offset lattices
  return std::hypot(Wrap(u * 4), Wrap(v * 4)) < 0.2f || std::hypot(Wrap(u * 4 + 0.5f), Wrap(v * 4 + 0.5f)) < 0.2f;
}
// Four cells a side is an even number, so the colours still alternate where column 3 meets column
// 0 of the next tile.
bool Checker(float u, float v) { return (Floor(u * 4) + Floor(v * 4)) % 2 == 0; }
// Six bands, bent by a sine with two whole periods across the tile; a fractional count of either
// would show a step at the edge.
bool Waves(float u, float v) { return std::fabs(Wrap(v * 6 + 0.16f * std::sin(u * kTau * 2))) < 0.13f; }
bool Zigzag(float u, float v) {
  const float tri = std::fabs(Wrap(u * 6)) * 2;  // 0..1 and back, six times across
  return std::fabs(Wrap(v * 5 - tri * 0.6f)) < 0.13f;
}
bool Grid(float u, float v) {  // gingham-like: bold lines every other fine one
  const float fine = std::min(std::fabs(Wrap(u * 8)), std::fabs(Wrap(v * 8)));
  const float bold = std::min(std::fabs(Wrap(u * 4)), std::fabs(Wrap(v * 4)));
  return fine < 0.05f || bold < 0.06f;
}
bool Diagonal(float u, float v) { return std::fabs(Wrap((u + v) * 5)) < 0.2f; }
bool Diamonds(float u, float v) {  // argyle: diamonds crossed by fine diagonals
  const float x = std::fabs(Wrap(u * 4)), y = std::fabs(Wrap(v * 4));
  // Diamond centres lie where u * 4 and v * 4 are whole. The added 0.5 puts the lines midway
  // between them, at x + y = 0.5, clear of the diamond edge at 0.36.
  const bool lines = std::fabs(Wrap((u + v) * 4 + 0.5f)) < 0.025f || std::fabs(Wrap((u - v) * 4 + 0.5f)) < 0.025f;
  return x + y < 0.36f || lines;
}
bool Herringbone(float u, float v) {
  // Columns of slanted planks, every other column leaning the other way and
  // shifted half a plank; a gap between the columns.
  const float cu = u * 8;
  const int column = Floor(cu);
  const float x = Frac(cu);
  if (x < 0.06f || x > 0.94f) return false;
  const bool even = column % 2 == 0;
  // Across a column t changes by nearly 1, about one plank spacing, which gives the slant. The
  // limit of 0.36 to either side leaves 0.28 of the spacing as a gap.
  const float t = v * 8 + (even ? x : 1 - x) + (even ? 0.0f : 0.5f);
  return std::fabs(Wrap(t)) < 0.36f;
}
bool Rings(float u, float v) {
  const float r = std::hypot(Wrap(u * 4), Wrap(v * 4));
  return std::fabs(r - 0.31f) < 0.055f || r < 0.1f;
}
bool Scales(float u, float v) {
  // Rows of circles, every row in front of the one below and shifted half a
  // circle, so the lower arcs show as fish scales. Eight rows, four across.
  constexpr float kRadius = 0.125f, kLine = 0.022f;
  const int row = Floor(v * 8);
  // Takes the upper row first and returns on the first hit, which puts that row in front. At v =
  // 0.3 row is 2, so circles centred at 3/8 are tried before those at 2/8.
  for (int r = row + 1; r >= row - 1; --r) {
    // The added 2 makes r = -1 count as odd, since % keeps the sign of a negative number. Row 8
    // gets the same shift as row 0, so the tile closes.
    const float shift = (r % 2 + 2) % 2 ? 0.5f : 0.0f;
    const float dx = Wrap(u * 4 - shift) / 4, dy = v - r / 8.0f;
    const float d = std::hypot(dx, dy);
    if (d < kRadius) return d > kRadius - kLine || d < 0.03f;
  }
  return false;
}
bool Triangles(float u, float v) {
  const float x = Frac(u * 6), y = Frac(v * 6);
  // The base lies at 0.12 and the tip at 0.88. At the base the half-width is 0.76 / 1.5, about
  // 0.51 of a cell, so neighbours just touch at the feet.
  return y > 0.12f && y < 0.88f - 1.5f * std::fabs(x - 0.5f);
}

// The keys are what follows "pattern_" in a name. std::less<> lets find take a string_view without
// building a string, and the map's sorted order becomes that of PatternNames.
const std::map<std::string, PatternFn, std::less<>>& Patterns() {
  static const std::map<std::string, PatternFn, std::less<>> m = {
      {"stripes", Stripes}, {"dots", Dots},         {"checker", Checker},         {"waves", Waves},
      {"zigzag", Zigzag},   {"grid", Grid},         {"diagonal", Diagonal},       {"diamonds", Diamonds},
      {"rings", Rings},     {"scales", Scales},     {"herringbone", Herringbone}, {"triangles", Triangles},
  };
  return m;
}

// ---- Decals: stickers drawn back to front from parts, each a signed
// distance (shape units: x, y in [-1, 1], y up, negative inside) with its
// fill; outlined parts get the 3 px ink rim, details (eyes, veins) none.
struct DecalPart {
  std::function<float(float x, float y)> distance;
  Color fill;
  bool outlined = true;
};
using Decal = std::vector<DecalPart>;

float Circle(float x, float y, float r) { return std::hypot(x, y) - r; }
// Zero exactly on the ellipse but approximate elsewhere, and too small beyond the long ends: with
// rx 0.6 and ry 0.3, x = 0.8 yields 0.1 where the true distance is 0.2. The ink rim comes out
// thicker there.
float Ellipse(float x, float y, float rx, float ry) { return (std::hypot(x / rx, y / ry) - 1) * std::min(rx, ry); }
// The first term measures outside the box, the second inside. Subtracting a constant from the
// result grows the box and rounds its corners, as the cloud and the mushroom stalk do.
float Box(float x, float y, float hw, float hh) {
  const float dx = std::fabs(x) - hw, dy = std::fabs(y) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
// Distance to the segment a-b, less `r`: a rounded bar.
float Capsule(float x, float y, Vector2 a, Vector2 b, float r) {
  const Vector2 p{x, y}, ab = b - a;
  // The clamp holds the nearest point between the ends, which gives round caps. The ends must
  // differ, or this divides zero by zero.
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - r;
}
// Keeps the smallest squared distance to an edge and flips the sign at the edges a ray from the
// point crosses, so concave outlines such as the bolt work in either winding. Neighbouring points
// must differ, since the squared edge length is a divisor.
float Polygon(float x, float y, std::initializer_list<Vector2> points) {
  const std::vector<Vector2> v(points);
  const Vector2 p{x, y};
  float d = glm::dot(p - v[0], p - v[0]), sign = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vector2 e = v[j] - v[i], w = p - v[i];
    const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}
float Star(float x, float y, int points, float outer, float inner) {
  // The swapped arguments measure the angle from straight up, so the first tip points up.
  const float a = std::atan2(x, y), r = std::hypot(x, y);
  const float seg = kTau / points;
  // Adding a whole turn keeps fmod off negative values. With 5 points seg is 72 degrees: t is 0
  // straight up and 1 at 36 degrees, where the radius has dropped from outer to inner.
  const float t = std::fabs(std::fmod(a + kTau + seg / 2, seg) - seg / 2) / (seg / 2);  // 0 at a tip
  // The gap is taken along the radius, which overstates the distance to a slanted side; the 0.8
  // reduces it.
  return (r - (outer + (inner - outer) * t)) * 0.8f;
}
float Heart(float x, float y) {
  // A heart with its tip at the bottom, from two round lobes and a point.
  constexpr float k = 0.62f;
  // Folds the heart onto its right half and moves the tip to the origin. Lengths are scaled by k
  // here, so the returns divide by k to get back to shape units.
  Vector2 p{std::fabs(x) * k, (y + 0.92f) * k};
  auto dot2 = [](Vector2 q) { return glm::dot(q, q); };
  if (p.y + p.x > 1) return (std::sqrt(dot2(p - Vector2(0.25f, 0.75f))) - std::sqrt(2.0f) / 4) / k;
  // Below the lobe, the nearer of the notch at (0, 1) and the straight side x = y counts; right of
  // that side is outside, hence the sign.
  const float d = std::sqrt(std::min(dot2(p - Vector2(0, 1)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f))));
  return d * (p.x - p.y > 0 ? 1.0f : -1.0f) / k;
}
// Two circles' overlap, along the x axis: a leaf or a petal.
float Vesica(float x, float y, float halfLength, float width) {
  // Radius of the circles that meet at x = +-halfLength and bulge to y = +-width. For the leaf,
  // 0.9 and 0.45 give 1.125, with centres 0.675 off the axis.
  const float r = (halfLength * halfLength + width * width) / (2 * width);
  return std::max(Circle(x, y + (r - width), r), Circle(x, y - (r - width), r));
}
// Turns the sample point backwards, so the shape drawn from it appears turned counter-clockwise;
// the leaf's 45 degrees point its long axis to the upper right.
Vector2 Turn(float x, float y, float degrees) {
  const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  return {c * x + s * y, -s * x + c * y};
}

Color Hex(const char* h) { return ColorFromHex(h); }
const Color kInkColor = ColorFromHex("#3A2E2A");
const Color kWhiteColor{1, 1, 1, 1};

DecalPart Eye(float cx, float cy, float r) {
  return {[=](float x, float y) { return Circle(x - cx, y - cy, r); }, kInkColor, false};
}

// List order is drawing order, and a later part's rim covers earlier parts. Within a distance, min
// joins shapes, max keeps their overlap, max with a negated distance cuts one away, and fabs(x)
// mirrors left and right. Subtracting from x moves a shape right, adding moves it left.
const std::map<std::string, Decal, std::less<>>& Decals() {
  static const std::map<std::string, Decal, std::less<>> m = {
      {"star", {{[](float x, float y) { return Star(x, y + 0.06f, 5, 0.92f, 0.42f); }, Hex("#FFC531")}}},
      {"heart", {{[](float x, float y) { return Heart(x, y); }, Hex("#F0644A")},
                 {[](float x, float y) { return Ellipse(x + 0.38f, y - 0.32f, 0.13f, 0.08f); }, kWhiteColor, false}}},
      {"flower",
       {{[](float x, float y) {
           // Joining the petals by min gives one rim round the whole flower, with no ink between
           // petals. The quarter turn puts the first petal on top.
           float d = 10;
           for (int k = 0; k < 5; ++k) {
             const float a = kTau * k / 5 + kPi / 2;
             d = std::min(d, Circle(x - 0.5f * std::cos(a), y - 0.5f * std::sin(a), 0.36f));
           }
           return d;
         },
         Hex("#E86FA6")},
        {[](float x, float y) { return Circle(x, y, 0.3f); }, Hex("#FFC531")}}},
      {"leaf",
       {{[](float x, float y) { return Capsule(x, y, {-0.55f, -0.55f}, {-0.85f, -0.85f}, 0.06f); }, Hex("#7A5232")},
        {[](float x, float y) {
           const Vector2 p = Turn(x, y, 45);
           return Vesica(p.x, p.y, 0.9f, 0.45f);
         },
         Hex("#5BAE4C")},
        {[](float x, float y) { return Capsule(x, y, {-0.55f, -0.55f}, {0.5f, 0.5f}, 0.025f); }, Hex("#2F6B3A"),
         false}}},
      {"bird",
       {{[](float x, float y) { return Polygon(x, y, {{-0.95f, 0.2f}, {-0.45f, -0.05f}, {-0.5f, -0.35f}}); },
         Hex("#2B4C7E")},
        {[](float x, float y) { return Ellipse(x + 0.05f, y + 0.15f, 0.6f, 0.45f); }, Hex("#4FB3E8")},
        {[](float x, float y) { return Circle(x - 0.4f, y - 0.22f, 0.32f); }, Hex("#4FB3E8")},
        {[](float x, float y) { return Polygon(x, y, {{0.66f, 0.32f}, {0.98f, 0.2f}, {0.66f, 0.1f}}); },
         Hex("#F08A3C")},
        {[](float x, float y) {
           const Vector2 p = Turn(x + 0.12f, y + 0.12f, -20);
           return Ellipse(p.x, p.y, 0.36f, 0.2f);
         },
         Hex("#2B4C7E")},
        Eye(0.48f, 0.3f, 0.06f)}},
      {"fish",
       {{[](float x, float y) { return Polygon(x, y, {{-0.5f, 0}, {-0.95f, 0.45f}, {-0.95f, -0.45f}}); },
         Hex("#F08A3C")},
        {[](float x, float y) { return Polygon(x, y, {{-0.1f, 0.3f}, {0.15f, 0.62f}, {0.3f, 0.3f}}); },
         Hex("#F08A3C")},
        {[](float x, float y) { return Ellipse(x - 0.12f, y, 0.72f, 0.44f); }, Hex("#FFC531")},
        {[](float x, float y) { return std::max(Ellipse(x - 0.12f, y, 0.72f, 0.44f), std::fabs(x + 0.05f) - 0.1f); },
         Hex("#F08A3C"), false},
        {[](float x, float y) { return Circle(x - 0.48f, y - 0.1f, 0.12f); }, kWhiteColor},
        Eye(0.5f, 0.1f, 0.055f)}},
      {"butterfly",
       {{[](float x, float y) { return Ellipse(std::fabs(x) - 0.45f, y - 0.3f, 0.45f, 0.5f); }, Hex("#9B6BD6")},
        {[](float x, float y) { return Ellipse(std::fabs(x) - 0.35f, y + 0.4f, 0.32f, 0.36f); }, Hex("#E86FA6")},
        {[](float x, float y) { return Circle(std::fabs(x) - 0.5f, y - 0.38f, 0.15f); }, Hex("#FFC531"), false},
        {[](float x, float y) { return Capsule(std::fabs(x), y, {0.08f, 0.6f}, {0.32f, 0.92f}, 0.025f); },
         kInkColor, false},
        {[](float x, float y) { return Capsule(x, y, {0, -0.65f}, {0, 0.55f}, 0.1f); }, Hex("#7A5232")}}},
      {"sun",
       {{[](float x, float y) { return Star(x, y, 12, 0.96f, 0.62f); }, Hex("#F08A3C")},
        {[](float x, float y) { return Circle(x, y, 0.56f); }, Hex("#FFC531")},
        {[](float x, float y) { return Ellipse(std::fabs(x) - 0.3f, y + 0.12f, 0.1f, 0.06f); }, Hex("#F6B99A"),
         false},
        Eye(-0.18f, 0.12f, 0.06f), Eye(0.18f, 0.12f, 0.06f)}},
      {"moon",
       {{[](float x, float y) { return std::max(Circle(x, y, 0.82f), -Circle(x - 0.42f, y - 0.22f, 0.66f)); },
         Hex("#F6D365")}}},
      {"cloud",
       {{[](float x, float y) {
           return std::min({Circle(x + 0.42f, y + 0.12f, 0.36f), Circle(x - 0.02f, y - 0.12f, 0.5f),
                            Circle(x - 0.5f, y + 0.1f, 0.34f), Box(x, y + 0.3f, 0.62f, 0.16f) - 0.1f});
         },
         Hex("#EEF3F8")}}},
      {"mushroom",
       {{[](float x, float y) { return Box(x, y + 0.5f, 0.24f, 0.36f) - 0.08f; }, Hex("#F6EBDD")},
        {[](float x, float y) { return std::max(Ellipse(x, y + 0.05f, 0.92f, 0.82f), -(y + 0.05f)); },
         Hex("#E04848")},
        {[](float x, float y) {
           const float spots = std::min({Circle(x, y - 0.45f, 0.16f), Circle(x + 0.48f, y - 0.22f, 0.13f),
                                         Circle(x - 0.5f, y - 0.25f, 0.14f)});
           // Clips the spots to a slightly smaller cap, so a strip of red stays between them and
           // the rim.
           return std::max(spots, Ellipse(x, y + 0.05f, 0.84f, 0.74f));
         },
         kWhiteColor, false}}},
      {"cherry",
       {{[](float x, float y) { return Capsule(x, y, {-0.38f, -0.2f}, {0.12f, 0.72f}, 0.045f); }, Hex("#2F6B3A")},
        {[](float x, float y) { return Capsule(x, y, {0.4f, -0.1f}, {0.12f, 0.72f}, 0.045f); }, Hex("#2F6B3A")},
        {[](float x, float y) {
           const Vector2 p = Turn(x - 0.38f, y - 0.72f, -15);
           return Vesica(p.x, p.y, 0.26f, 0.13f);
         },
         Hex("#5BAE4C")},
        {[](float x, float y) { return Circle(x + 0.38f, y + 0.42f, 0.34f); }, Hex("#D62839")},
        {[](float x, float y) { return Circle(x - 0.4f, y + 0.32f, 0.34f); }, Hex("#D62839")},
        {[](float x, float y) {
           return std::min(Circle(x + 0.5f, y + 0.3f, 0.07f), Circle(x - 0.28f, y + 0.2f, 0.07f));
         },
         kWhiteColor, false}}},
      {"apple",
       {{[](float x, float y) { return Capsule(x, y, {0, 0.4f}, {0.08f, 0.82f}, 0.05f); }, Hex("#7A5232")},
        {[](float x, float y) {
           const Vector2 p = Turn(x - 0.32f, y - 0.7f, 25);
           return Vesica(p.x, p.y, 0.26f, 0.12f);
         },
         Hex("#5BAE4C")},
        {[](float x, float y) { return std::min(Circle(x + 0.26f, y + 0.08f, 0.58f), Circle(x - 0.26f, y + 0.08f, 0.58f)); },
         Hex("#E04848")},
        {[](float x, float y) { return Ellipse(x + 0.42f, y - 0.1f, 0.1f, 0.16f); }, kWhiteColor, false}}},
      {"paw",
       {{[](float x, float y) { return Ellipse(x, y + 0.35f, 0.5f, 0.42f); }, Hex("#7A5232")},
        {[](float x, float y) {
           return std::min({Ellipse(x + 0.62f, y - 0.12f, 0.17f, 0.22f), Ellipse(x + 0.24f, y - 0.5f, 0.18f, 0.24f),
                            Ellipse(x - 0.24f, y - 0.5f, 0.18f, 0.24f), Ellipse(x - 0.62f, y - 0.12f, 0.17f, 0.22f)});
         },
         Hex("#7A5232")},
        {[](float x, float y) { return Ellipse(x, y + 0.4f, 0.3f, 0.22f); }, Hex("#F6B99A"), false}}},
      {"bolt",
       {{[](float x, float y) {
           return Polygon(x, y, {{0.3f, 0.95f}, {-0.7f, -0.1f}, {-0.08f, -0.1f}, {-0.35f, -0.95f}, {0.72f, 0.2f},
                                 {0.1f, 0.2f}});
         },
         Hex("#FFD23F")}}},
      {"rainbow",
       {{[](float x, float y) { return std::max(std::fabs(Circle(x, y + 0.35f, 0.62f)) - 0.3f, -(y + 0.35f)); },
         Hex("#F0644A")},
        {[](float x, float y) { return std::max(std::fabs(Circle(x, y + 0.35f, 0.6f)) - 0.1f, -(y + 0.35f)); },
         Hex("#FFC531"), false},
        {[](float x, float y) { return std::max(std::fabs(Circle(x, y + 0.35f, 0.4f)) - 0.1f, -(y + 0.35f)); },
         Hex("#1FA5A0"), false},
        {[](float x, float y) {
           // Puffs laid over the ends of the bands, which the max with -(y + 0.35) cuts flat at y
           // = -0.35.
           return std::min({Circle(x - 0.62f, y + 0.42f, 0.2f), Circle(x - 0.86f, y + 0.5f, 0.14f),
                            Circle(x + 0.62f, y + 0.42f, 0.2f), Circle(x + 0.86f, y + 0.5f, 0.14f)});
         },
         kWhiteColor}}},
  };
  return m;
}

// The decal shading can multiply a fill by up to 1.02 and push a channel above 1, so values are
// clamped before conversion.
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

// Names with an unknown motif or neither prefix give null and are not stored. A repeated name
// returns the same texture object, so a change to it shows wherever it is used.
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
  constexpr int n = kPatternSize, kSub = 4;
  constexpr float px = 1.0f / n;
  std::vector<Color32> texels(static_cast<size_t>(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Tests a 4 x 4 grid of points within the texel: 12 inside give alpha 0.75. The colour stays
      // white throughout, leaving alpha alone to carry the motif.
      int inside = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          inside += it->second((x + (sx + 0.5f) / kSub) * px, (y + (sy + 0.5f) / kSub) * px);
      texels[static_cast<size_t>(y * n + x)] = Pack({1, 1, 1, static_cast<float>(inside) / (kSub * kSub)});
    }
  auto t = std::make_shared<Texture2D>(n, n);
  t->wrapMode = TextureWrapMode::Repeat;
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeDecal(std::string_view motif) {
  auto it = Decals().find(motif);
  if (it == Decals().end()) return nullptr;
  constexpr int n = kDecalSize;
  constexpr float texel = 2.0f / n;  // one texel in shape units
  constexpr float outline = 3 * texel;
  // The shapes are drawn to the square's edge; scaled in to leave the rim room.
  constexpr float kFit = 0.9f;
  std::vector<Color32> texels(static_cast<size_t>(n * n));
  // Straight-alpha "over": `c` at coverage `a` laid on `under`.
  auto over = [](Color under, Color c, float a) {
    const float out = a + under.a * (1 - a);
    if (out <= 0) return Color(0);
    return Color((Vector3(c) * a + Vector3(under) * under.a * (1 - a)) / out, out);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float sx = (x + 0.5f) * texel - 1, sy = (y + 0.5f) * texel - 1;
      // A soft light from the upper left, as on the pieces.
      const float shade = 0.9f + 0.12f * Clamp01(0.5f - 0.5f * (sx - sy));
      Color c(0);
      for (const DecalPart& part : it->second) {
        // Dividing by kFit samples a shape shrunk to 0.9, and the multiplication turns its
        // distance back into canvas units. An edge at 1.0 lands at 0.9, leaving 0.05 * n texels
        // for the rim.
        const float d = part.distance(sx / kFit, sy / kFit) * kFit;
        // The ink is laid under the fill as well as round it, so the soft edge of the fill blends
        // into ink and no gap shows between them.
        if (part.outlined) c = over(c, kInkColor, Cover((d - outline) / texel));
        c = over(c, Color(Vector3(part.fill) * (part.outlined ? shade : 1.0f), 1), Cover(d / texel));
      }
      texels[static_cast<size_t>(y * n + x)] = Pack(c);
    }
  auto t = std::make_shared<Texture2D>(n, n);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeColorSwatch(Color color, int size) {
  size = std::max(size, 4);
  // One texel of margin keeps the soft edge inside the texture: size 64 gives radius 31.
  const float r = size * 0.5f - 1;
  std::vector<Color32> texels(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) - r;
      Color c = color;
      c.a *= Cover(d);
      texels[static_cast<size_t>(y * size + x)] = Pack(c);
    }
  auto t = std::make_shared<Texture2D>(size, size);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> ItemArt::MakeGradientStrip(const Gradient& gradient, int width, int height) {
  // At least two columns, as width - 1 is a divisor below.
  width = std::max(width, 2);
  height = std::max(height, 1);
  std::vector<Color32> texels(static_cast<size_t>(width * height));
  for (int x = 0; x < width; ++x) {
    // Runs from exactly 0 to exactly 1, so both end colours appear: five columns sample 0, 0.25,
    // 0.5, 0.75 and 1.
    const Color32 c = Pack(gradient.Evaluate(static_cast<float>(x) / (width - 1)));
    for (int y = 0; y < height; ++y) texels[static_cast<size_t>(y * width + x)] = c;
  }
  auto t = std::make_shared<Texture2D>(width, height);
  t->SetPixels32(texels);
  t->Apply();
  return t;
}

}  // namespace ws
