#pragma once
// Touches as the game reads them: finger id, phase and position in pixels
// from the bottom-left corner. Fed by the platform (SDL touches, the mouse as
// finger 0) or by a script, between frames; BeginFrame turns what happened
// since the last frame into this frame's touches with their phases.
#include <vector>

#include "engine/Math.h"
#include "engine/ProcessValues.h"

namespace ws {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger event as it was fed, for recordings and their replays.
struct FingerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int fingerId = 0;
  Vector2 position{0};
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  float deltaTime = 0;
  int tapCount = 1;
};

class Input {
 public:
  // Feeding, between frames.
  static void FingerDown(int fingerId, Vector2 position);
  static void FingerMove(int fingerId, Vector2 position);
  static void FingerUp(int fingerId, Vector2 position);
  static void FingerCancel(int fingerId);
  // Any of the four above; ignored from live sources while a replay feeds.
  static void Feed(const FingerEvent& event);
  // The events fed since the last BeginFrame, in order (what a recorder keeps).
  static const std::vector<FingerEvent>& FedThisFrame() { return fed_; }
  // While on, only Replay() moves the fingers: a replayed run may still have
  // its live sources (a built-in player) talking, and they must not count.
  static void SetReplaying(bool on) { replaying_ = on; }
  static void Replay(const FingerEvent& event);
  // Computes this frame's touches; call once before Scene::Step.
  static void BeginFrame(float dt);
  // Forgets every finger (tests, focus loss).
  static void Reset();

  // Reading, during the frame.
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static const Touch& GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
  static const std::vector<Touch>& touches() { return touches_; }

 private:
  struct Finger {
    int id;
    Vector2 position;
    Vector2 lastPosition;
    bool down;         // still on the glass
    bool beganPending; // pressed since the last frame
    bool endPending;   // lifted since the last frame
    bool canceled;
    bool reported;     // has appeared in at least one frame
  };
  static Finger* FindFinger(int id);
  static void Apply(const FingerEvent& event);
  static inline std::vector<Finger> fingers_;
  static inline ProcessValue fingersReset_{fingers_};
  static inline std::vector<Touch> touches_;
  static inline ProcessValue touchesReset_{touches_};
  static inline std::vector<FingerEvent> fed_;
  static inline ProcessValue fedReset_{fed_};
  static inline bool replaying_ = false;
  static inline ProcessValue replayingReset_{replaying_};
};

}  // namespace ws
