#pragma once
// The base of the steps that paint the piece (spray, pattern, decal): the
// level's three paint textures, handed over by the level handler before
// Initialize, and one check that they were.
#include "engine/Handle.h"
#include "level/StepBase.h"

namespace ws {

class RenderTexture;
class SceneObject;

class PaintStepBase : public StepBase {
 public:
  // The live paint, the scratch texture of every pass, the snapshot.
  RenderTexture* mainTexture = nullptr;
  RenderTexture* tempTexture = nullptr;
  RenderTexture* cachedTexture = nullptr;

  void SetTexture(RenderTexture* targetPaintTexture, RenderTexture* renderPassTempTexture,
                  RenderTexture* targetCachedTexture) {
    mainTexture = targetPaintTexture;
    tempTexture = renderPassTempTexture;
    cachedTexture = targetCachedTexture;
  }

 protected:
  // True once all three are set; otherwise one log line (per run) naming the step.
  bool HasTextures() const;
  // The pattern and decal steps begin on the piece alone: the screen hides
  // and comes back this long after (scaled time).
  static constexpr float kScreenDelay = 0.4f;
  void ShowScreenAfterPause(const Handle<SceneObject>& screen);
};

}  // namespace ws
