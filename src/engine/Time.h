#pragma once
// Frame times, set by the Scene at the start of every frame from its Clock.
namespace ws {

struct Time {
  // Scaled seconds of the last frame (1/60 in scripted runs).
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  // Scaled seconds since start.
  static inline float time = 0;
  static inline float unscaledTime = 0;
  // Real seconds since start-up, from the Clock.
  static inline float realtimeSinceStartup = 0;
  static inline int frameCount = 0;
  static inline float timeScale = 1;
  // The physics step.
  static inline float fixedDeltaTime = 0.02f;
  // Longest frame the fixed steps catch up with.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // The frame rate the app asks for (Application.targetFrameRate).
  static inline int targetFrameRate = 60;

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
    timeScale = 1;
  }
};

}  // namespace ws
