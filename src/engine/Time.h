#pragma once
// Frame times, set by the Scene at the start of every frame from its Clock.
#include "engine/ProcessValues.h"

namespace ws {

struct Time {
  // Scaled seconds of the last frame (1/60 in scripted runs).
  static inline float deltaTime = 0;
  static inline ProcessValue deltaTimeReset_{deltaTime};
  static inline float unscaledDeltaTime = 0;
  static inline ProcessValue unscaledDeltaTimeReset_{unscaledDeltaTime};
  // Scaled seconds since start.
  static inline float time = 0;
  static inline ProcessValue timeReset_{time};
  static inline float unscaledTime = 0;
  static inline ProcessValue unscaledTimeReset_{unscaledTime};
  // Real seconds since start-up, from the Clock.
  static inline float realtimeSinceStartup = 0;
  static inline ProcessValue realtimeSinceStartupReset_{realtimeSinceStartup};
  static inline int frameCount = 0;
  static inline ProcessValue frameCountReset_{frameCount};
  static inline float timeScale = 1;
  static inline ProcessValue timeScaleReset_{timeScale};
  // The physics step.
  static inline float fixedDeltaTime = 0.02f;
  static inline ProcessValue fixedDeltaTimeReset_{fixedDeltaTime};
  // Longest frame the fixed steps catch up with.
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  static inline ProcessValue maximumDeltaTimeReset_{maximumDeltaTime};
  // The frame rate the app asks for (Application.targetFrameRate).
  static inline int targetFrameRate = 60;
  static inline ProcessValue targetFrameRateReset_{targetFrameRate};

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
    frameCount = 0;
    timeScale = 1;
  }
};

}  // namespace ws
