#pragma once
// A closed interval [min, max], used to keep tools inside their travel.

namespace ws {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

}  // namespace ws
