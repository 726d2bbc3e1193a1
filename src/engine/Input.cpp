/*
 * Keeps one record per finger and turns fed events into per-frame touches. Events only update the
 * records and raise pending flags; BeginFrame consumes the flags, so the game sees phases change
 * only there. It also empties the fed list, which a recorder must therefore read beforehand.
 */
#include "engine/Input.h"

#include <algorithm>

namespace ws {

Input::Finger* Input::FindFinger(int id) {
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void Input::FingerDown(int id, Vector2 p) { Feed({FingerEvent::Kind::Down, id, p}); }
void Input::FingerMove(int id, Vector2 p) { Feed({FingerEvent::Kind::Move, id, p}); }
void Input::FingerUp(int id, Vector2 p) { Feed({FingerEvent::Kind::Up, id, p}); }
void Input::FingerCancel(int id) { Feed({FingerEvent::Kind::Cancel, id, Vector2(0)}); }

void Input::Feed(const FingerEvent& e) {
  if (!replaying_) Apply(e);
}

void Input::Replay(const FingerEvent& e) { Apply(e); }

void Input::Apply(const FingerEvent& e) {
  // Logged before the switch, so events that change nothing are recorded too.
  fed_.push_back(e);
  const int id = e.fingerId;
  const Vector2 p = e.position;
  Finger* f = FindFinger(id);
  switch (e.kind) {
    case FingerEvent::Kind::Down:
      if (f && f->down) {
        f->position = p;  // a repeated press is a move
        return;
      }
      // A lifted finger may still be listed under this id; removing it keeps ids unique, as
      // FindFinger expects. It also invalidates f.
      std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
      fingers_.push_back({id, p, p, true, true, false, false, false});
      return;
    case FingerEvent::Kind::Move:
      if (f && f->down) f->position = p;
      return;
    case FingerEvent::Kind::Up:
      if (f && f->down) {
        f->position = p;
        f->down = false;
        f->endPending = true;
      }
      return;
    case FingerEvent::Kind::Cancel:
      if (f && f->down) {
        f->down = false;
        f->endPending = true;
        f->canceled = true;
      }
      return;
  }
}

// A press and lift between two frames reports Began in this frame and Ended in the next, and the
// record is erased in the one after.
void Input::BeginFrame(float dt) {
  // Fingers whose end was reported last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return !f.down && !f.endPending; });
  touches_.clear();
  fed_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaTime = dt;
    if (f.beganPending) {
      // A tap pressed and lifted within one frame still shows Began first.
      t.phase = TouchPhase::Began;
      t.deltaPosition = Vector2(0);
      f.beganPending = false;
      // Later deltas start from the reported position: a press at x = 10 dragged to 14 before the
      // frame begins at 14 with no delta.
      f.lastPosition = f.position;
      f.reported = true;
      touches_.push_back(t);
      continue;
    }
    t.deltaPosition = f.position - f.lastPosition;
    // An end takes precedence over Moved, though the delta still carries the last movement.
    if (f.endPending) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      f.endPending = false;
    } else {
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.lastPosition = f.position;
    touches_.push_back(t);
  }
}

void Input::Reset() {
  fingers_.clear();
  touches_.clear();
  fed_.clear();
}

}  // namespace ws
