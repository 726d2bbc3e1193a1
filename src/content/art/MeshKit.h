#pragma once
// Appends simple solids to a Mesh: boxes, prisms from convex polygons,
// surfaces of revolution and coloured grids. Every vertex gets a position,
// a unit normal, a texture coordinate and the kit's current colour.
#include <functional>
#include <span>

#include "engine/Math.h"
#include "engine/Mesh.h"

namespace ws {

enum class Axis { X, Y };

class MeshKit {
 public:
  // Appends to `mesh`, which must outlive the kit.
  explicit MeshKit(Mesh& mesh) : mesh_(mesh) {}

  // Vertex colour of what is added next.
  Color color{1, 1, 1, 1};

  // Axis-aligned box with flat faces; texture coordinates are the face's
  // position times `uvScale`.
  void Box(Vector3 min, Vector3 max, float uvScale = 1);
  // Prism of a convex polygon (in x, y) between z0 and z1.
  void Extrude(std::span<const Vector2> polygon, float z0, float z1);
  // Surface of revolution of `profile` ((along, radius) points) about an axis
  // through `origin`; `segments` round; ends with a radius get flat caps.
  // Texture u runs along the profile, v round the axis.
  void Revolve(std::span<const Vector2> profile, Axis axis, Vector3 origin, int segments, bool caps = true);
  // A cols x rows grid over [min, max] in x, y at depth z facing -z, coloured
  // by `shade` at each vertex's (0..1, 0..1) place.
  void Grid(Vector2 min, Vector2 max, float z, int cols, int rows, const std::function<Color(Vector2)>& shade);

  // Sets the bounds and bumps the mesh's version; call once when done.
  void Finish();

 private:
  int Add(Vector3 p, Vector3 n, Vector2 uv);
  void Triangle(int a, int b, int c);
  Mesh& mesh_;
};

}  // namespace ws
