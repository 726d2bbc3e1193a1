#pragma once
// A kept turned piece as a 3D model file: its edge turned into the lathe mesh
// (TurningMeshBuilder) and written as binary glTF 2.0 with its picture as the
// base-colour texture, or as a closed binary STL for printing. Pure: bytes in
// memory, the caller writes the file.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace ws {

class Material;

// The lathe the piece was turned on; the fresh log of `logWidth` becomes
// `logLengthMillimetres` long in the model.
struct PieceExportSize {
  // Length and radius of the fresh log in profile units (the lathe's values).
  float logWidth = 7.5f;
  float logHeight = 1.8f;
  // Segments around the axis.
  int circumferenceSegmentCount = 50;
  float logLengthMillimetres = 75.0f;
};

class PieceExporter {
 public:
  // The picture laid over the wood as the lathe shader does: wood texture x colour of
  // `wood` (white when null) where the paint is transparent, the paint where it is
  // opaque; fully opaque, the size of `paint`, in the mesh's texture layout.
  static Texture2D ComposeBaseColor(const Texture2D& paint, const Material* wood);

  // A .glb: one mesh (positions in metres, x along the turning axis, normals, texture
  // coordinates) with `baseColor` embedded as PNG. Empty (logged) for an edge of fewer
  // than 2 points.
  static std::vector<uint8_t> ToGlb(std::span<const Vector2> edge, const Texture2D& baseColor,
                                    const PieceExportSize& size = {});
  // A binary .stl in millimetres: a closed surface (both ends capped, every edge shared
  // by exactly two facets, facets wound outwards) with exactly shared corners. Empty
  // (logged) for an edge of fewer than 2 points.
  static std::vector<uint8_t> ToStl(std::span<const Vector2> edge, const PieceExportSize& size = {});
};

}  // namespace ws
