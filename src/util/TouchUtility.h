#pragma once
// The touch gate every step reads touches through.
#include "engine/Input.h"
#include "engine/ProcessValues.h"

namespace ws {

class TouchUtility {
 public:
  // While false the drawing and cutting steps ignore touches.
  static bool Enabled() { return enabled_; }
  static void SetEnabled(bool on) { enabled_ = on; }
  static int TouchCount() { return Input::touchCount(); }
  static const Touch& GetTouch(int index) { return Input::GetTouch(index); }
  // True when that finger is over the user interface (asks the event system;
  // with none in the scene, nothing is over the interface).
  static bool TouchedUI(int fingerId);

 private:
  static inline bool enabled_ = true;
  static inline ProcessValue enabledReset_{enabled_};
};

}  // namespace ws
