/*
 * Tabulates the angles of a ring of n equal segments; Calculate fills the shared arrays once,
 * while Fill writes to whatever arrays it is given.
 */
#include "woodturning/SinCosTable.h"

#include <cassert>
#include <cmath>

namespace ws {

void SinCosTable::Calculate(int n) {
  if (calculated) return;
  assert(n >= 1 && "SinCosTable needs at least one segment");
  calculated = true;
  Fill(n, sinValues, cosValues, quaternions);
}

void SinCosTable::Fill(int n, std::vector<float>& sines, std::vector<float>& cosines,
                       std::vector<Quaternion>& rotations) {
  // Entry n repeats the angle of entry 0 a full turn on, which lets a ring close without wrapping
  // its index.
  const auto count = static_cast<size_t>(n) + 1;
  sines.resize(count);
  cosines.resize(count);
  rotations.resize(count);
  const float step = 6.2831855f / static_cast<float>(n);
  const float degreesPerSegment = 360.0f / static_cast<float>(n);
  for (int i = 0; i <= n; ++i) {
    const float a = static_cast<float>(i) * step;
    sines[static_cast<size_t>(i)] = std::sin(a);
    cosines[static_cast<size_t>(i)] = std::cos(a);
    // For n = 4 the angles run 450, 360, 270, 180, 90.
    const float degrees = 360.0f - static_cast<float>(i) * degreesPerSegment + 90.0f;
    rotations[static_cast<size_t>(i)] = glm::normalize(glm::angleAxis(degrees * kDeg2Rad, Vector3(1, 0, 0)));
  }
}

}  // namespace ws
