/*
 * Paints the wood, bark, table and brush pictures in code, texel by texel. Most painters fill a
 * float Canvas, using WoodNoise for variation, and hand it to ToTexture, which converts it and
 * sets name and wrap mode. Log samples a 3D ring field so its side and end discs agree, while
 * boards and plank tables share the flat Planks painter. Log and Board then pass through
 * MatchMean, which must come before the conversion. Pictures that repeat depend on whole-number
 * wave counts and on noise periods equal to the cells crossed per tile.
 */
#include "content/art/WoodTextures.h"

#include <algorithm>
#include <cmath>

#include "content/art/WoodNoise.h"

namespace ws {

namespace {

constexpr float kTau = 6.28318531f;
// The fresh log the skin is laid out for.
constexpr float kLogLength = 7.5f;
// RingField places the pith 0.3 to 0.65 from the axis, inside this radius; a smaller log could
// lose its pith from the end discs.
constexpr float kLogRadius = 0.9f;

using Rgb = glm::vec3;

// Eases from 0 at e0 to 1 at e1 and stays flat outside. The edges must differ, as their difference
// is the divisor.
float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float Frac(float x) { return x - std::floor(x); }

Rgb Hex(const char* hex) { return Rgb(ColorFromHex(hex)); }

// Float image, row 0 at the bottom like Texture.
struct Canvas {
  int size;
  std::vector<Rgb> rgb;
  std::vector<float> alpha;
  // Members initialise in declaration order: rgb needs the clamped size and alpha needs the length
  // of rgb, so the fields must stay in this order. Alpha starts opaque.
  explicit Canvas(int s) : size(std::max(1, s)), rgb(static_cast<size_t>(size) * size), alpha(rgb.size(), 1.0f) {}
  Rgb& At(int x, int y) { return rgb[static_cast<size_t>(y) * size + x]; }
};

// Scales every texel so the mean of rows [0, rows) is exactly `target`; the
// grain keeps its contrast and the skin its catalogue colour.
void MatchMean(Canvas& c, Rgb target, int rows) {
  rows = std::clamp(rows, 1, c.size);
  // Summed in doubles, since a float total over a large picture would lose the small contributions
  // of later texels.
  glm::dvec3 sum(0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < c.size; ++x) sum += glm::dvec3(c.At(x, y));
  const Rgb mean = Rgb(sum / double(rows * c.size));
  // A channel that is nearly black on average keeps its scale of 1, which avoids dividing by
  // almost zero.
  const Rgb scale(mean.r > 1e-4f ? target.r / mean.r : 1, mean.g > 1e-4f ? target.g / mean.g : 1,
                  mean.b > 1e-4f ? target.b / mean.b : 1);
  // The scale reaches texels above the measured rows too, so the log's end discs shift along with
  // its side.
  for (auto& p : c.rgb) p *= scale;
}

Texture2D ToTexture(const Canvas& c, std::string name, TextureWrapMode wrap) {
  Texture2D t(c.size, c.size);
  auto px = t.MutablePixels();
  for (size_t i = 0; i < px.size(); ++i) px[i] = ToColor32(Color(c.rgb[i], c.alpha[i]));
  t.name = std::move(name);
  t.wrapMode = wrap;
  t.Apply();
  return t;
}

// Growth rings of a log whose pith runs near (not on) the lathe axis, so the
// turned surface cuts the rings into long arches.
class RingField {
 public:
  // Draws the pith's place, its tilt and the ring density from fixed hash points, so one seed
  // gives one log. The wood is kept by reference and must outlive the field. Density varies by 15%
  // either way: 8 rings per unit become 6.8 to 9.2.
  RingField(const WoodTextures::Wood& wood, uint32_t seed) : wood_(wood), noise_(seed), warp_(seed * 7919u + 13u) {
    const float angle = kTau * noise_.Hash(1, 0);
    const float distance = 0.3f + 0.35f * noise_.Hash(2, 0);
    pith_ = Vector3(0, distance * std::sin(angle), distance * std::cos(angle));
    dir_ = glm::normalize(Vector3(1, (noise_.Hash(3, 0) - 0.5f) * 0.2f, (noise_.Hash(4, 0) - 0.5f) * 0.2f));
    rings_ = wood.ringsPerUnit * (0.85f + 0.3f * noise_.Hash(5, 0));
  }

  // Latewood weight in [0, 1] and the earlywood phase t in [0, 1) at p.
  void Sample(const Vector3& p, float& late, float& t) const {
    // Removing the part of w that runs along the pith leaves the perpendicular distance to it.
    // This needs dir_ to be unit length, hence the normalize in the constructor.
    const Vector3 w = p - pith_;
    const float along = glm::dot(w, dir_);
    const float dist = glm::length(w - along * dir_);
    const float r = dist + 0.06f * warp_.Fbm(p.x * 0.7f, p.y * 1.8f, p.z * 1.8f, 3) +
                    0.006f * warp_.Value(p.x * 5, p.y * 9, p.z * 9);
    // Noise of the radius alone varies the ring spacing year by year.
    const float phase = r * rings_ + 0.45f * noise_.Value(r * 1.7f, 7.3f);
    const float index = std::floor(phase);
    t = phase - index;
    const float strength = 0.65f + 0.35f * noise_.Hash(static_cast<int>(index), 11);
    // The line darkens slowly from t = 0.5 to 0.9, holds, then drops to nothing between 0.93 and
    // 1. Being zero where one ring meets the next, it hides the jump in strength between them.
    late = Smooth(0.50f, 0.90f, t) * (1 - Smooth(0.93f, 1.0f, t)) * strength;
  }

  // Blends from slightly brightened earlywood to the dark line colour, then applies fibre and
  // figure as relative brightness. Blue is darkened most, which keeps the lines warm:
  // lineDarkening 0.16 leaves 84% of red, 82.4% of green and 80% of blue. Pores appear in the
  // first 45% of a ring, and a pore value of 0 switches them off.
  Rgb Shade(float late, float t, float fibre, float figure, float pore) const {
    const Rgb base(wood_.color);
    const float d = wood_.lineDarkening;
    const Rgb line = base * Rgb(1 - d, 1 - d * 1.1f, 1 - d * 1.25f);
    Rgb c = glm::mix(base * (1 + 0.035f * (1 - late)), line, late);
    if (wood_.pores > 0 && t < 0.45f && pore > 0.55f) c *= 1 - wood_.pores * 0.22f;
    return c * (1 + fibre + figure);
  }

  const WoodNoise& noise() const { return noise_; }

 private:
  const WoodTextures::Wood& wood_;
  WoodNoise noise_;
  WoodNoise warp_;
  Vector3 pith_{0};
  Vector3 dir_{1, 0, 0};
  float rings_ = 7;
};

// ---- Planks: shared by boards and most tables ------------------------------

struct PlankStyle {
  // Brightness-like fields are fractions, gapPixels is in texels, and rows counts planks per tile,
  // so a seam keeps its texel width whatever the picture size.
  Rgb color{1};
  int rows = 4;
  float ringsPerPlank = 9;
  float lineDarkening = 0.15f;
  float toneSpread = 0.06f;   // plank-to-plank brightness difference
  float gapDarkening = 0.45f;  // the seam between planks
  float gapPixels = 1.3f;
  int maxJoints = 2;           // end joints per row per tile
  float pores = 0;
};

// Lays rows of planks along u and gives each plank its own rings, tone and seams. The row and the
// piece within it form a plank number that seeds those choices, so neighbouring planks differ
// while a piece crossing the tile edge matches itself.
void Planks(Canvas& c, const PlankStyle& s, uint32_t seed) {
  const WoodNoise n(seed);
  const WoodNoise fibreNoise(seed ^ 0xa511e9b3u);
  const int S = c.size;
  const float plankPx = static_cast<float>(S) / s.rows;
  for (int y = 0; y < S; ++y) {
    const float v = (y + 0.5f) / S;
    const int row = std::min(static_cast<int>(v * s.rows), s.rows - 1);
    const float across = v * s.rows - row;
    // End joints of this row, at positions in [0, 1) of the tile width.
    const int joints = 1 + static_cast<int>(n.Hash(row, 1) * s.maxJoints);
    // Hash stays below 1, so a row gets 1 to maxJoints joints; maxJoints must not exceed the 4
    // slots here.
    float jointAt[4];
    // Each joint stays within the middle 60% of its own share of the row, so positions ascend.
    // With two joints they fall in 0.1 to 0.4 and 0.6 to 0.9.
    for (int j = 0; j < joints; ++j) jointAt[j] = (j + 0.2f + 0.6f * n.Hash(row, 2 + j)) / joints;
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S;
      int segment = 0;
      float jointDist = 1e9f;
      for (int j = 0; j < joints; ++j) {
        if (u >= jointAt[j]) segment = j + 1;
        float d = std::fabs(u - jointAt[j]);
        // Distance is measured round the tile: a joint at 0.95 is 0.07 from u = 0.02, not 0.93.
        d = std::min(d, 1 - d);
        jointDist = std::min(jointDist, d * S);
      }
      if (segment == joints) segment = 0;  // the last piece runs on round the tile edge
      // The factor 8 leaves room for the pieces of a row, so plank numbers do not collide between
      // rows.
      const int plank = row * 8 + segment;
      // Flat sawn: the pith lies a little under the face, so the rings show as
      // long lines along the plank that open into arches where they dip.
      const float centre = 0.5f + (n.Hash(plank, 20) - 0.5f) * 0.8f;
      const float depth = 0.25f + 0.5f * n.Hash(plank, 21);
      // One or two whole waves per tile, so the drift meets itself at the left and right edges.
      const float drift = 0.18f * std::sin(kTau * (u * (1 + (plank % 2)) + n.Hash(plank, 23)));
      const float dy = (across - centre + drift) * 0.5f;
      // Wraps along u alone. Across the grain each plank reads its own stretch of noise, and the
      // seam hides the break between them.
      const float warp = 0.012f * n.Fbm(u * 4, across * 2 + plank * 3.1f, 3, 4, 0);
      // Subtracting depth makes the distance start at zero above the pith. With dy and depth both
      // 0.25 it is 0.104, which at 9 rings per plank comes to about 3.7 rings.
      const float dist = std::sqrt(dy * dy + depth * depth) - depth + warp;
      const float phase = dist * s.ringsPerPlank * 4 + 0.4f * n.Value(dist * 6.0f, plank * 1.7f) + n.Hash(plank, 24);
      const float t = Frac(phase);
      const float strength = 0.6f + 0.4f * n.Hash(static_cast<int>(std::floor(phase)), plank);
      const float late = Smooth(0.5f, 0.9f, t) * (1 - Smooth(0.93f, 1.0f, t)) * strength;
      const float d = s.lineDarkening;
      const Rgb tone = s.color * (1 + s.toneSpread * (n.Hash(plank, 22) * 2 - 1));
      Rgb col = glm::mix(tone * 1.03f, tone * Rgb(1 - d, 1 - d * 1.1f, 1 - d * 1.25f), late);
      // Cells are 16 times longer along the plank than across it, which turns plain noise into
      // fibres.
      const float fibre = 0.03f * fibreNoise.Value(u * 12, v * 192, 12, 192);
      const float figure = 0.04f * n.Fbm(u * 3, v * 3, 2, 3, 3);
      col *= 1 + fibre + figure;
      if (s.pores > 0 && t < 0.45f && fibreNoise.Value(u * 96, v * 384, 96, 384) > 0.5f) col *= 1 - s.pores * 0.2f;
      // Seams: dark in the gap, a faint highlight on the plank's rounded edge.
      const float edgePx = std::min(across, 1 - across) * plankPx;
      // The nearer of the long edge and the end joint wins, both in texels, so corners are not
      // darkened twice.
      const float seam = std::min(edgePx, jointDist);
      col *= 1 - s.gapDarkening * (1 - Smooth(0, s.gapPixels, seam));
      // With a gap of 1.3 texels the highlight rises from 1.3 to 2.8 and fades out between 3.3 and
      // 7.3.
      col *= 1 + 0.05f * (Smooth(s.gapPixels, s.gapPixels + 1.5f, seam) - Smooth(s.gapPixels + 2, s.gapPixels + 6, seam));
      c.At(x, y) = col;
    }
  }
}

void Marble(Canvas& c, uint32_t seed) {
  const WoodNoise n(seed);
  const int S = c.size;
  const Rgb base = Hex("#F2EFEA"), cloud = Hex("#E2DDD6"), vein = Hex("#8E8781");
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S, v = (y + 0.5f) / S;
      const float turb = n.Fbm(u * 3, v * 3, 4, 3, 3);
      // Veins lie where the sine crosses zero. Crossing the tile in u shifts this angle by half a
      // turn, which flips the sine's sign; fabs hides the flip, so the picture still tiles.
      const float a = std::fabs(std::sin(kTau * (u + 2 * v) * 0.5f + 3.0f * turb));
      const float b = std::fabs(std::sin(kTau * (3 * u - v) * 0.5f + 3.5f * n.Fbm(u * 4 + 9, v * 4, 3, 4, 4)));
      // High powers thin the bands to lines: at a = 0.1 the main vein keeps about 48% of its
      // strength, while the fine one at b = 0.1 keeps about 4% before scaling.
      const float main = std::pow(1 - a, 7.0f);
      const float fine = std::pow(1 - b, 30.0f) * 0.45f;
      Rgb col = glm::mix(base, cloud, Smooth(-0.2f, 0.6f, n.Fbm(u * 2, v * 2, 3, 2, 2)));
      col = glm::mix(col, vein, std::min(1.0f, main * 0.75f + fine));
      c.At(x, y) = col;
    }
}

void Tiles(Canvas& c, uint32_t seed) {
  const WoodNoise n(seed);
  const int S = c.size;
  // An even count lets the checkerboard carry on across the border when the picture repeats.
  const int count = 4;
  const Rgb a = Hex("#E9D8C4"), b = Hex("#C97B5A"), grout = Hex("#B9ADA0");
  const float cellPx = static_cast<float>(S) / count;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S * count, v = (y + 0.5f) / S * count;
      const int cx = static_cast<int>(u), cy = static_cast<int>(v);
      const float fx = u - cx, fy = v - cy;
      const float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy)) * cellPx;
      Rgb col = ((cx + cy) % 2 == 0 ? a : b) * (1 + 0.05f * (n.Hash(cx, cy) * 2 - 1));
      col *= 1 + 0.04f * n.Fbm(u * 2, v * 2, 3, count * 2, count * 2);
      // Grout shows up to 2 texels from a cell's edge and gives way to full tile colour by 3.5.
      c.At(x, y) = glm::mix(grout, col, Smooth(2.0f, 3.5f, edge));
    }
}

}  // namespace

const std::vector<WoodTextures::Wood>& WoodTextures::Woods() {
  // Built on the first call and unchanged afterwards, so the pointers FindWood returns stay valid.
  static const std::vector<Wood> woods = {
      {.name = "pine", .color = ColorFromHex("#E8C48F"), .ringsPerUnit = 5.5f, .lineDarkening = 0.18f},
      {.name = "oak", .color = ColorFromHex("#C89A5E"), .ringsPerUnit = 8, .lineDarkening = 0.16f, .pores = 1},
      {.name = "walnut", .color = ColorFromHex("#7A5232"), .ringsPerUnit = 7, .lineDarkening = 0.15f, .pores = 0.6f},
      {.name = "cherry", .color = ColorFromHex("#B5643C"), .ringsPerUnit = 9, .lineDarkening = 0.13f},
      {.name = "maple", .color = ColorFromHex("#EFD9B4"), .ringsPerUnit = 10, .lineDarkening = 0.11f},
      {.name = "ebony", .color = ColorFromHex("#3B2A22"), .ringsPerUnit = 12, .lineDarkening = 0.14f},
  };
  return woods;
}

// Matches the whole name, case included, and returns null for an unknown wood.
const WoodTextures::Wood* WoodTextures::FindWood(std::string_view name) {
  for (const auto& w : Woods())
    if (w.name == name) return &w;
  return nullptr;
}

// Paints side and end discs into one picture. Both turn a texel into a point on the log and sample
// the same field there, so a ring reaching the rim continues on the disc.
Texture2D WoodTextures::Log(const Wood& wood, uint32_t seed, int size) {
  Canvas c(size);
  const RingField field(wood, seed);
  const WoodNoise detail(seed ^ 0x5bd1e995u);
  const int S = c.size;
  const int sideRows = static_cast<int>(std::ceil(kSideV * S));
  for (int y = 0; y < S; ++y) {
    const float v = (y + 0.5f) / S;
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S;
      // End-grain discs (a texel of margin beyond the rim keeps filtering clean).
      const float discU = u < 0.5f ? 0.1f : 0.9f;
      const float du = u - discU, dv = v - 0.9f;
      if (v > kSideV && std::hypot(du, dv) < kDiscRadius + 2.0f / S) {
        const float endX = (u < 0.5f ? -0.5f : 0.5f) * kLogLength;
        // du maps to z and dv to y, as cosine and sine do on the side below; changing one mapping
        // alone would break the rings at the rim.
        const Vector3 p(endX, kLogRadius * dv / kDiscRadius, kLogRadius * du / kDiscRadius);
        float late, t;
        field.Sample(p, late, t);
        const float speck = 0.015f * detail.Value(p.y * 60, p.z * 60, endX);
        c.At(x, y) = field.Shade(late, t, speck, 0, 0) * 0.92f;
        continue;
      }
      // The side: v runs once round the log over [0, kSideV), so sampling the
      // 3D field on the cylinder makes the seam vanish.
      const float angle = kTau * v / kSideV;
      // The log's length spans u = 0.1 to 0.9: 0.1 gives -3.75, the same x as the left disc.
      // Texels beyond, and those between the discs, take extrapolated side wood.
      const float ax = ((u - 0.1f) / 0.8f - 0.5f) * kLogLength;
      const Vector3 p(ax, kLogRadius * std::sin(angle), kLogRadius * std::cos(angle));
      float late, t;
      field.Sample(p, late, t);
      const float fibre = 0.028f * detail.Value(p.x * 1.2f, p.y * 38, p.z * 38);
      const float figure = 0.05f * detail.Fbm(p.x * 0.35f + 17, p.y * 0.9f, p.z * 0.9f, 2);
      const float pore = detail.Value(p.x * 9, p.y * 110, p.z * 110);
      c.At(x, y) = field.Shade(late, t, fibre, figure, pore);
    }
  }
  // Measuring the side rows alone keeps the darker discs from brightening the side.
  MatchMean(c, Rgb(wood.color), sideRows);
  return ToTexture(c, "log_" + wood.name, TextureWrapMode::Clamp);
}

Texture2D WoodTextures::Board(const Wood& wood, uint32_t seed, int size) {
  Canvas c(size);
  // One joint per row makes the row a single plank whose two ends meet there.
  Planks(c, {.color = Rgb(wood.color), .rows = 3, .ringsPerPlank = wood.ringsPerUnit * 1.2f,
             .lineDarkening = wood.lineDarkening, .toneSpread = 0.04f, .gapDarkening = 0.25f, .maxJoints = 1,
             .pores = wood.pores},
         seed);
  // Grain, pores and seams shift the average, so it is brought back to the wood's colour over the
  // whole tile.
  MatchMean(c, Rgb(wood.color), c.size);
  return ToTexture(c, "board_" + wood.name, TextureWrapMode::Repeat);
}

Texture2D WoodTextures::Bark(uint32_t seed, int size) {
  Canvas c(size);
  const WoodNoise n(seed);
  const int S = c.size;
  const Rgb crack = Hex("#2B1F17"), plate = Hex("#5E4635"), top = Hex("#86694F"), lichen = Hex("#8C8A6A");
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S, v = (y + 0.5f) / S;
      // Plates run along v; the warp is periodic so the tile repeats.
      const float warp = n.Fbm(u * 4, v * 2, 4, 4, 2);
      // Seven whole waves tile across u, and fabs doubles them to 14 ridges with cracks at the
      // zero crossings.
      const float ridge = std::fabs(std::sin(kTau * (u * 7 + 0.9f * warp)));
      const float breaks = n.Fbm(u * 14, v * 5, 3, 14, 5);
      // Either factor can open a crack: the ridge between plates, or low break noise that cuts
      // across them.
      const float height = Smooth(0.05f, 0.55f, ridge) * Smooth(-0.55f, -0.2f, breaks);
      Rgb col = glm::mix(crack, plate, height);
      col = glm::mix(col, top, Smooth(0.6f, 1.0f, height) * 0.7f);
      col *= 1 + 0.08f * n.Value(u * 64, v * 128, 64, 128);
      // Multiplying by height keeps lichen out of the cracks.
      col = glm::mix(col, lichen, Smooth(0.45f, 0.7f, n.Fbm(u * 5 + 3, v * 5, 3, 5, 5)) * height * 0.5f);
      c.At(x, y) = col;
    }
  return ToTexture(c, "bark", TextureWrapMode::Repeat);
}

Texture2D WoodTextures::EndGrain(const Wood& wood, uint32_t seed, int size) {
  Canvas c(size);
  const WoodNoise n(seed);
  const int S = c.size;
  const float radius = 0.47f * S;
  // The rings centre on a point up to 6% of the picture's width off the middle on each axis, while
  // bark and outline use the true middle, so the rings look off-centre in a round slice.
  const Vector2 centre(0.5f * S + (n.Hash(1, 1) - 0.5f) * 0.12f * S, 0.5f * S + (n.Hash(2, 1) - 0.5f) * 0.12f * S);
  const Vector2 mid(0.5f * S);
  const Rgb base(wood.color);
  const float d = wood.lineDarkening;
  const Rgb barkCol = Hex("#4A3426");
  const float rings = 11 + 6 * n.Hash(3, 1);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const Vector2 p(x + 0.5f, y + 0.5f);
      const float rim = glm::length(p - mid);
      const Vector2 q = (p - centre) / radius;
      const float angle = std::atan2(q.y, q.x);
      const float r = glm::length(q) + 0.025f * n.Fbm(q.x * 3, q.y * 3, 3);
      const float phase = r * rings + 0.4f * n.Value(r * 4, 3.3f);
      const float t = Frac(phase);
      const float late = Smooth(0.55f, 0.9f, t) * (1 - Smooth(0.93f, 1.0f, t));
      Rgb col = glm::mix(base * 1.03f, base * Rgb(1 - d, 1 - d * 1.1f, 1 - d * 1.25f), late);
      // Heartwood a touch darker, two drying checks running out from the pith.
      col *= 1 - 0.06f * (1 - Smooth(0.2f, 0.7f, r));
      for (int k = 0; k < 2; ++k) {
        const float a0 = kTau * n.Hash(4 + k, 1);
        // The remainder folds the difference into half a turn either way, so a check is not cut
        // where atan2 jumps from pi to -pi.
        float da = std::fabs(std::remainder(angle - a0, kTau));
        const float len = 0.35f + 0.3f * n.Hash(6 + k, 1);
        // The check narrows to nothing at its end. Comparing da * r, an arc length, with w stops
        // it from fanning out like a wedge.
        const float w = 0.012f * (1 - r / len);
        if (r < len && da * r < w) col *= 0.55f;
      }
      col *= 1 + 0.02f * n.Value(p.x * 0.6f, p.y * 0.6f);
      const float barkT = Smooth(radius - 0.06f * S, radius - 0.05f * S, rim);
      col = glm::mix(col, barkCol * (1 + 0.12f * n.Value(angle * 20, rim * 0.3f)), barkT);
      c.At(x, y) = col;
      // Coverage fades over one texel centred on the radius, so a texel exactly on it gets 0.5 and
      // the outline is smooth.
      c.alpha[static_cast<size_t>(y) * S + x] = std::clamp(radius - rim + 0.5f, 0.0f, 1.0f);
    }
  auto tex = ToTexture(c, "end_grain_" + wood.name, TextureWrapMode::Clamp);
  return tex;
}

// Each style fills the canvas and sets the texture's name; the shared last line converts it with a
// repeating wrap, so a new style has to tile.
Texture2D WoodTextures::Table(TableStyle style, uint32_t seed, int size) {
  Canvas c(size);
  std::string name;
  switch (style) {
    case TableStyle::LightPlanks:
      Planks(c, {.color = Hex("#E3BE8A"), .rows = 4, .ringsPerPlank = 7, .lineDarkening = 0.17f}, seed);
      name = "table_light_planks";
      break;
    case TableStyle::DarkPlanks:
      Planks(c, {.color = Hex("#7A5232"), .rows = 5, .ringsPerPlank = 8, .lineDarkening = 0.15f, .pores = 0.6f},
             seed);
      name = "table_dark_planks";
      break;
    case TableStyle::CherryPlanks:
      Planks(c, {.color = Hex("#B5643C"), .rows = 3, .ringsPerPlank = 10, .lineDarkening = 0.13f}, seed);
      name = "table_cherry_planks";
      break;
    case TableStyle::Workbench: {
      // Butcher block: narrow glued strips of mixed tone, scuffed with use.
      Planks(c, {.color = Hex("#CFA56C"), .rows = 10, .ringsPerPlank = 5, .lineDarkening = 0.12f,
                 .toneSpread = 0.12f, .gapDarkening = 0.2f, .gapPixels = 0.8f, .maxJoints = 2, .pores = 0.5f},
             seed);
      // A separate seed keeps the stains from following the planks' own noise.
      const WoodNoise n(seed + 101);
      for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
          const float u = (x + 0.5f) / c.size, v = (y + 0.5f) / c.size;
          const float stain = Smooth(0.25f, 0.6f, n.Fbm(u * 3, v * 3, 4, 3, 3));
          c.At(x, y) *= 1 - 0.10f * stain;
        }
      name = "table_workbench";
      break;
    }
    case TableStyle::Painted: {
      Planks(c, {.color = Hex("#E3BE8A"), .rows = 4, .ringsPerPlank = 7, .lineDarkening = 0.17f}, seed);
      const WoodNoise n(seed + 202);
      const Rgb paint = Hex("#86BDB0");
      const int S = c.size;
      // The 4 here and in the loop must match the rows given to Planks, or wear and seams miss the
      // plank edges.
      const float plankPx = static_cast<float>(S) / 4;
      for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
          const float u = (x + 0.5f) / S, v = (y + 0.5f) / S;
          const float across = v * 4 - std::floor(v * 4);
          const float edge = std::min(across, 1 - across) * plankPx;
          // Edges wear first: right at a plank's edge the bonus of 0.35 means noise of 0.15 starts
          // to bare the wood, against 0.5 in the middle.
          const float wear = n.Fbm(u * 6, v * 6, 4, 6, 6) + 0.35f * (1 - Smooth(2, 12, edge));
          const float cover = 1 - Smooth(0.5f, 0.56f, wear);
          Rgb& col = c.At(x, y);
          const float relief = glm::dot(col, Rgb(0.33f)) / 0.75f;
          const float seam = 1 - 0.4f * (1 - Smooth(0.0f, 1.3f, edge));
          // Paint covers the plank's own seam, so the seam is darkened again here, and relief lets
          // a little of the grain's light and dark show through.
          col = glm::mix(col, paint * (0.9f + 0.1f * relief) * seam, cover);
        }
      name = "table_painted";
      break;
    }
    case TableStyle::Plywood: {
      const WoodNoise n(seed);
      const Rgb base = Hex("#E9D3A8");
      const int S = c.size;
      for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
          const float u = (x + 0.5f) / S, v = (y + 0.5f) / S;
          // Rotary-cut veneer: broad soft bands instead of tight rings.
          const float phase = v * 5 + 1.1f * n.Fbm(u * 2, v * 2, 3, 2, 2);
          const float band = Smooth(0.6f, 0.95f, Frac(phase)) * (1 - Smooth(0.95f, 1.0f, Frac(phase)));
          Rgb col = glm::mix(base * 1.02f, base * Rgb(0.91f, 0.89f, 0.86f), band);
          col *= 1 + 0.025f * n.Value(u * 10, v * 200, 10, 200) + 0.03f * n.Fbm(u * 4, v * 4, 2, 4, 4);
          // The sheet's edges meet at the tile border.
          const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v)) * S;
          col *= 1 - 0.35f * (1 - Smooth(0.0f, 1.2f, edge));
          c.At(x, y) = col;
        }
      name = "table_plywood";
      break;
    }
    case TableStyle::Marble:
      Marble(c, seed);
      name = "table_marble";
      break;
    case TableStyle::Tiles:
      Tiles(c, seed);
      name = "table_tiles";
      break;
  }
  return ToTexture(c, name, TextureWrapMode::Repeat);
}

// Paints a white dot whose shape lies in alpha alone. Alpha is (1 - r * r) squared, 0.5625 at half
// the radius, and reaches the rim with no slope, so no edge shows.
Texture2D WoodTextures::BrushDot(int size) {
  Texture2D t(size, size);
  const int S = t.width();
  auto px = t.MutablePixels();
  const float half = 0.5f * S;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float r = std::hypot(x + 0.5f - half, y + 0.5f - half) / half;
      // Without the clamp, squaring would turn the negative values in the corners into visible
      // alpha again.
      const float k = std::max(0.0f, 1 - r * r);
      px[static_cast<size_t>(y) * S + x] = ToColor32(Color(1, 1, 1, k * k));
    }
  t.name = "brush_dot";
  t.wrapMode = TextureWrapMode::Clamp;
  t.Apply();
  return t;
}

}  // namespace ws
