#pragma once
// Sines, cosines and ring rotations shared by every turned mesh. Built once per
// process for one segment count; later requests for another count are ignored.
#include <vector>

#include "engine/Math.h"
#include "engine/ProcessValues.h"

namespace ws {

class SinCosTable {
 public:
  // sin(2 pi i / n), i = 0 .. n.
  static inline std::vector<float> sinValues;
  static inline ProcessValue sinValuesReset_{sinValues};
  // cos(2 pi i / n), i = 0 .. n.
  static inline std::vector<float> cosValues;
  static inline ProcessValue cosValuesReset_{cosValues};
  // Rotation i turns a vector about x by (360 - i * 360 / n + 90) degrees.
  static inline std::vector<Quaternion> quaternions;
  static inline ProcessValue quaternionsReset_{quaternions};
  static inline bool calculated = false;
  static inline ProcessValue calculatedReset_{calculated};

  // Builds the table for `n` segments (n >= 1); only the first call in the process does anything.
  static void Calculate(int n);
  // Entry i = 0 .. n of the built table.
  static float GetSinValue(int i) { return sinValues[static_cast<size_t>(i)]; }
  static float GetCosValue(int i) { return cosValues[static_cast<size_t>(i)]; }
  // Segment count the table was built for (0 before the first Calculate).
  static int Count() { return calculated ? static_cast<int>(sinValues.size()) - 1 : 0; }

  // Fills the three arrays for `n` segments, the way Calculate does (for callers that
  // need a count other than the process-wide one).
  static void Fill(int n, std::vector<float>& sines, std::vector<float>& cosines, std::vector<Quaternion>& rotations);
};

}  // namespace ws
