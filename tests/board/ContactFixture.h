#pragma once
// A board as both cut steps lay it, with its tool contact set up: a 30 x 30
// detachable board of 3-unit blocks at local position (-15, 3.25, -15), turned 90
// degrees about x, its edge colliders (unless left out), a cutter of the default 1.2 diameter, and
// haptics that record what they are asked.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "board/BoardToolContact.h"
#include "board/Collider2DTrigger.h"
#include "board/DestructibleTerrain.h"
#include "board/TerrainCutter.h"
#include "board/WoodBoardDetachedPiece.h"
#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/OptionSetting.h"

namespace ws::test {

class RecordedHaptics : public Haptics {
 public:
  bool IsInitialized() const override { return true; }
  void Cancel() override { ++cancels; }
  void Vibrate(int64_t milliseconds) override { pulses.push_back(milliseconds); }
  void VibratePattern(std::span<const int64_t> pattern, int repeat) override {
    patterns.emplace_back(pattern.begin(), pattern.end());
    repeats.push_back(repeat);
  }
  int cancels = 0;
  std::vector<int64_t> pulses;
  std::vector<std::vector<int64_t>> patterns;
  std::vector<int> repeats;
};

struct ContactFixture {
  explicit ContactFixture(const ToolContactFeedback& row = ToolContactFeedback::kWoodCarve, bool withColliders = true) {
    Time::Reset();
    OptionSetting::vibrateEnabled = true;
    Haptics::SetCurrent(&haptics);
    terrain.blockSize = 3;
    terrain.simplifyEpsilonPercent = 1;
    terrain.faceMeshFilter = &face.AddComponent<MeshFilter>();
    terrain.edgeMeshFilter = &walls.AddComponent<MeshFilter>();
    if (withColliders) terrain.colliderObject = &colliders;
    terrain.detachable = true;
    terrain.pieceTemplate = [this](Scene& s, Transform* parent) -> SceneObject& {
      SceneObject& object = s.CreateObject("Piece", parent);
      auto& piece = object.AddComponent<WoodBoardDetachedPiece>();
      piece.blockSize = terrain.blockSize;
      piece.simplifyEpsilonPercent = terrain.simplifyEpsilonPercent;
      return object;
    };
    board.transform().localPosition = {-15, 3.25f, -15};
    board.transform().SetLocalEulerAngles({90, 0, 0});
    cutter.terrain = &terrain;
    cutter.radius = cutter.diameter * 0.5f;
    contact.wood = &terrain;
    contact.cutter = &cutter;
    contact.feedback = row;
    contact.Initialize();
    terrain.CalculateCenterBlockIndex({15, 15});
  }
  ~ContactFixture() { Haptics::SetCurrent(nullptr); }

  // Frames of 1/60 s (the physics steps every 0.02 s of them).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1.0 / 60);
      scene.Step(1.0f / 60);
    }
  }
  int ContactAt(Vector2 p) {
    contact.SetCutterPos(p);
    Frames(3);
    return contact.cutterTrigger->triggerCount;
  }
  // Cuts the bottom strip (y below 3.4) off the board: one piece.
  WoodBoardDetachedPiece& CutOffTheBottomStrip() {
    contact.Clip({-1, 4}, {31, 4});
    EXPECT_EQ(contact.detachedPieces.size(), 1u);
    return *contact.detachedPieces.front();
  }

  RecordedHaptics haptics;
  ManualClock clock;
  Scene scene{clock};
  SceneObject& board = scene.CreateObject("Board");
  SceneObject& face = scene.CreateObject("Face", &board.transform());
  SceneObject& walls = scene.CreateObject("Walls", &board.transform());
  SceneObject& colliders = scene.CreateObject("Colliders");
  SceneObject& cutterObject = scene.CreateObject("Cutter");
  DestructibleTerrain& terrain = board.AddComponent<DestructibleTerrain>();
  TerrainCutter& cutter = cutterObject.AddComponent<TerrainCutter>();
  BoardToolContact& contact = scene.CreateObject("Step").AddComponent<BoardToolContact>();
};

}  // namespace ws::test
