#pragma once
// A board on its own in a headless scene: blocks of 3 units (a 30 x 30 board at the
// default 10 x 10), its two mesh holders, a collider object and a cutter of the default
// 1.2 diameter. The piece template builds a piece with the same grid.
#include <memory>
#include <vector>

#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Clock.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/physics2d/Physics2D.h"
#include "geometry/PolygonExtension.h"

namespace ws::test {

struct BoardFixture {
  explicit BoardFixture(int resolution = 10, float blockSize = 3.0f, bool withColliders = true) {
    terrain.blockSize = blockSize;
    terrain.resolutionX = terrain.resolutionY = resolution;
    terrain.simplifyEpsilonPercent = 1.0f;
    terrain.faceMeshFilter = &face.AddComponent<MeshFilter>();
    terrain.edgeMeshFilter = &walls.AddComponent<MeshFilter>();
    if (withColliders) terrain.colliderObject = &colliders;
    terrain.pieceTemplate = [this](Scene& s, Transform* parent) -> SceneObject& {
      SceneObject& object = s.CreateObject("Piece", parent);
      auto& piece = object.AddComponent<WoodBoardDetachedPiece>();
      piece.blockSize = terrain.blockSize;
      piece.resolutionX = terrain.resolutionX;
      piece.resolutionY = terrain.resolutionY;
      piece.simplifyEpsilonPercent = terrain.simplifyEpsilonPercent;
      piece.depth = terrain.depth;
      return object;
    };
    terrain.OnSpawnDetachedPiece = [this](WoodBoardDetachedPiece& piece) { pieces.push_back(&piece); };
    cutter.terrain = &terrain;
    cutter.radius = cutter.diameter * 0.5f;
    terrain.Initialize();
  }

  // Cuts a stroke from `a` to `b` (board units); the board's result.
  bool Stroke(Vector2 a, Vector2 b) {
    cutter.BuildVertices(a, b);
    bool result = false;
    terrain.ExecuteClip(cutter, ClipType::Difference, result);
    return result;
  }

  ManualClock clock;
  Scene scene{clock};
  SceneObject& board = scene.CreateObject("Board");
  SceneObject& face = scene.CreateObject("Face", &board.transform());
  SceneObject& walls = scene.CreateObject("Walls", &board.transform());
  SceneObject& colliders = scene.CreateObject("Colliders");
  SceneObject& cutterObject = scene.CreateObject("Cutter");
  DestructibleTerrain& terrain = board.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = cutterObject.AddComponent<TerrainCutter>();
  std::vector<WoodBoardDetachedPiece*> pieces;
};

// Twice the signed area of a ring (positive counter-clockwise), in board units squared.
inline double SignedArea2(const IntPolygon& ring) {
  double sum = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector2 a = PolygonExtension::ToVector2(ring[i]), b = PolygonExtension::ToVector2(ring[(i + 1) % ring.size()]);
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  return sum;
}

// The material of a board or piece, board units squared.
template <class Blocks>
double MaterialArea(const Blocks& blocks) {
  double sum = 0;
  for (const auto& block : blocks)
    for (const IntPolygon& ring : block.polygons()) sum += SignedArea2(ring) / 2;
  return sum;
}

}  // namespace ws::test
