#pragma once
// Runs the audio system's per-frame update at the end of every scene frame.
// The first AudioSource to wake in a scene creates it.
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

namespace ws {

class AudioSceneSystem final : public SceneSystem {
 public:
  explicit AudioSceneSystem(Scene&) {}
  void LateFrame() override { AudioSystem::Instance().Update(Time::unscaledDeltaTime); }
};

}  // namespace ws
