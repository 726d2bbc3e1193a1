/*
 * Turns corners, polygons, profiles and grid sizes into the mesh's vertex and index lists. The
 * shape builders append vertices through Add and join them through Triangle, using the indices Add
 * returns or offsets from the vertex count at their start, so several shapes can share one mesh.
 * The public colour is read at the moment a vertex is added, so callers set it before each shape
 * and may change it in between.
 */
#include "content/art/MeshKit.h"

#include <cmath>

namespace ws {

// Normals may come in at any length, since they are scaled to unit length here. One shorter than
// 1e-6 has no usable direction and becomes -z, which avoids dividing by zero. The four arrays grow
// together, so the returned index is valid in each of them.
int MeshKit::Add(Vector3 p, Vector3 n, Vector2 uv) {
  const float len = glm::length(n);
  mesh_.vertices.push_back(p);
  mesh_.normals.push_back(len > 1e-6f ? n / len : Vector3(0, 0, -1));
  mesh_.uv.push_back(uv);
  mesh_.colors.push_back(color);
  return static_cast<int>(mesh_.vertices.size()) - 1;
}

void MeshKit::Triangle(int a, int b, int c) {
  mesh_.triangles.push_back(a);
  mesh_.triangles.push_back(b);
  mesh_.triangles.push_back(c);
}

// Makes 24 vertices, four for each face, because a shared corner could hold only one normal and
// the edges would shade as if rounded.
void MeshKit::Box(Vector3 lo, Vector3 hi, float uvScale) {
  // Each face: normal, and the two in-face axes (u, v) as indices.
  struct Face {
    Vector3 n;
    int axis;  // 0 x, 1 y, 2 z
    float side;
  };
  const Face faces[6] = {{{-1, 0, 0}, 0, -1}, {{1, 0, 0}, 0, 1}, {{0, -1, 0}, 1, -1},
                         {{0, 1, 0}, 1, 1},   {{0, 0, -1}, 2, -1}, {{0, 0, 1}, 2, 1}};
  for (const Face& f : faces) {
    // The in-face axes follow in cyclic order: for a y face (axis 1) u is z (2) and v is x (0).
    const int ua = (f.axis + 1) % 3, va = (f.axis + 2) % 3;
    const float w = f.side < 0 ? lo[f.axis] : hi[f.axis];
    int idx[4];
    // Corners go round the face as lo-lo, hi-lo, hi-hi, lo-hi, so the two triangles below share
    // the diagonal from 0 to 2.
    for (int k = 0; k < 4; ++k) {
      Vector3 p;
      p[f.axis] = w;
      p[ua] = (k == 1 || k == 2) ? hi[ua] : lo[ua];
      p[va] = (k >= 2) ? hi[va] : lo[va];
      idx[k] = Add(p, f.n, Vector2(p[ua], p[va]) * uvScale);
    }
    Triangle(idx[0], idx[1], idx[2]);
    Triangle(idx[0], idx[2], idx[3]);
  }
}

void MeshKit::Extrude(std::span<const Vector2> polygon, float z0, float z1) {
  const size_t n = polygon.size();
  if (n < 3) return;
  for (float z : {z0, z1}) {
    // The exact comparison works because z is a copy of z0 or z1. Each end becomes a fan from its
    // first point, which covers the polygon properly only when it is convex.
    const Vector3 nrm(0, 0, z == z0 ? -1.0f : 1.0f);
    const int first = Add(Vector3(polygon[0], z), nrm, polygon[0]);
    for (size_t i = 1; i < n; ++i) Add(Vector3(polygon[i], z), nrm, polygon[i]);
    for (size_t i = 1; i + 1 < n; ++i) Triangle(first, first + static_cast<int>(i), first + static_cast<int>(i) + 1);
  }
  for (size_t i = 0; i < n; ++i) {
    // The modulo joins the last point to the first, so callers leave out a repeated closing point.
    // Edges shorter than 1e-7 are skipped.
    const Vector2 a = polygon[i], b = polygon[(i + 1) % n];
    const Vector2 d = b - a;
    if (glm::length(d) < 1e-7f) continue;
    // Outward for a counter-clockwise polygon; the renderer lights both sides.
    const Vector3 nrm(d.y, -d.x, 0);
    const int i0 = Add(Vector3(a, z0), nrm, {0, 0});
    const int i1 = Add(Vector3(b, z0), nrm, {1, 0});
    const int i2 = Add(Vector3(b, z1), nrm, {1, 1});
    const int i3 = Add(Vector3(a, z1), nrm, {0, 1});
    Triangle(i0, i1, i2);
    Triangle(i0, i2, i3);
  }
}

void MeshKit::Revolve(std::span<const Vector2> profile, Axis axis, Vector3 origin, int segments, bool caps) {
  const size_t k = profile.size();
  if (k < 2 || segments < 3) return;
  auto place = [&](float along, float r, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return axis == Axis::X ? origin + Vector3(along, r * s, r * c) : origin + Vector3(r * c, along, r * s);
  };
  auto radial = [&](float angle, float a, float r) {  // (along, radial) components to 3D
    const float c = std::cos(angle), s = std::sin(angle);
    return axis == Axis::X ? Vector3(a, r * s, r * c) : Vector3(r * c, a, r * s);
  };
  // The profile's whole length scales u to 0..1, and the lower bound keeps the division valid when
  // all points coincide.
  float total = 0;
  for (size_t i = 1; i < k; ++i) total += glm::length(profile[i] - profile[i - 1]);
  total = std::max(total, 1e-6f);
  const int base = static_cast<int>(mesh_.vertices.size());
  float run = 0;
  for (size_t i = 0; i < k; ++i) {
    if (i > 0) run += glm::length(profile[i] - profile[i - 1]);
    // Inner points take their tangent from both neighbours, which smooths the shading along the
    // profile, while the end points use their single segment.
    const Vector2 prev = profile[i > 0 ? i - 1 : i], next = profile[i + 1 < k ? i + 1 : i];
    const Vector2 t = next - prev;
    // Normal in the (along, radius) plane: the tangent turned away from the axis.
    Vector2 n2(-t.y, t.x);
    // Flipping makes the radial part non-negative whichever way the profile runs. Points (2.9,
    // 1.45) and (8.6, 1.45) give t = (5.7, 0) and n2 = (0, 5.7), straight out.
    if (n2.y < 0 || (n2.y == 0 && glm::length(n2) == 0)) n2 = -n2;
    for (int j = 0; j <= segments; ++j) {
      const float angle = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      Add(place(profile[i].x, profile[i].y, angle), radial(angle, n2.x, n2.y),
          Vector2(run / total, static_cast<float>(j) / static_cast<float>(segments)));
    }
  }
  // Each ring repeats its first position at the end, so v can reach 1 at the seam. With 16
  // segments the stride is 17, and the first quad joins base, base + 17, base + 1 and base + 18.
  const int ring = segments + 1;
  for (size_t i = 1; i < k; ++i)
    for (int j = 0; j < segments; ++j) {
      const int a = base + static_cast<int>(i - 1) * ring + j, b = a + ring;
      Triangle(a, b, a + 1);
      Triangle(a + 1, b, b + 1);
    }
  if (!caps) return;
  for (size_t end : {size_t(0), k - 1}) {
    const Vector2 p = profile[end];
    // An end on the axis is already closed by the surface itself. Other ends get vertices of their
    // own, as the flat cap needs a different normal from the side.
    if (p.y <= 1e-6f) continue;
    const Vector2 inward = profile[end == 0 ? 1 : k - 2] - p;
    const float sign = inward.x > 0 ? -1.0f : 1.0f;
    const Vector3 n = axis == Axis::X ? Vector3(sign, 0, 0) : Vector3(0, sign, 0);
    const int centre = Add(place(p.x, 0, 0), n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      const float angle = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
      Add(place(p.x, p.y, angle), n, Vector2(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)));
    }
    for (int j = 0; j < segments; ++j) Triangle(centre, centre + 1 + j, centre + 2 + j);
  }
}

void MeshKit::Grid(Vector2 min, Vector2 max, float z, int cols, int rows, const std::function<Color(Vector2)>& shade) {
  cols = std::max(1, cols);
  rows = std::max(1, rows);
  const int base = static_cast<int>(mesh_.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const Vector2 t(static_cast<float>(c) / cols, static_cast<float>(r) / rows);
      // This overwrites the kit's colour and leaves it at the last vertex's shade, so set it again
      // before adding another shape. Without a shade function the current colour is used
      // throughout.
      color = shade ? shade(t) : color;
      Add(Vector3(glm::mix(min, max, t), z), Vector3(0, 0, -1), t);
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // Rows hold cols + 1 vertices: with cols = 2, the cell at r = 1, c = 0 starts at base + 3
      // and has base + 6 across from it in the next row.
      const int a = base + r * (cols + 1) + c, b = a + cols + 1;
      Triangle(a, b, a + 1);
      Triangle(a + 1, b, b + 1);
    }
}

void MeshKit::Finish() {
  mesh_.RecalculateBounds();
  mesh_.MarkChanged();
}

}  // namespace ws
