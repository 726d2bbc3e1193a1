/*
 * Restores the registered process values first, then seeds the random generator.
 */
#include "services/ProcessState.h"

#include "engine/ProcessValues.h"
#include "engine/Random.h"

namespace ws {

void ProcessState::Reset(uint64_t seed) {
  ProcessValues::ResetAll();
  Random::InitState(seed);
}

}  // namespace ws
