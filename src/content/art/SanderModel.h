#pragma once
// The rotary sander of the woodcarve clean step, built from simple solids: a
// round dark pad carrying a sandpaper disc (the part that spins, notched so
// the spin shows from above), a teal domed body, a black palm grip on top, a
// dust port at the back and a tomato switch. Its origin is the middle of the
// pad's underside, y up; the pad is about 4 units across.
#include "engine/Scene.h"

namespace ws {

class SanderModel {
 public:
  // Radius of the pad, which is the reach of the sanding.
  static constexpr float kPadRadius = 2.0f;
  // The sander as a template: an object named `name` with its SanderTool.
  static Template MakeTemplate(std::string name);
};

}  // namespace ws
