#pragma once
// The wait before reloading an advert after a failed load.
#include <algorithm>
#include <cmath>

namespace ws {

// Seconds of real time after `failuresBefore` failures in a row before this
// one: 2, 4, 8 ... 128, then 128 for ever.
inline float AdsRetryDelaySeconds(int failuresBefore) {
  const double wait = std::pow(2.0, static_cast<double>(failuresBefore) + 1.0);
  return static_cast<float>(std::min(std::max(wait, 2.0), 128.0));
}

}  // namespace ws
