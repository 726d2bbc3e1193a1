#pragma once
// The store's in-app review: first a request (the store may refuse it), then
// the launch of the review it granted. Each step reports back once, on the
// main thread. The app sets the process-wide service at start; without one,
// every request fails.
#include <functional>
#include <string>

#include "engine/ProcessValues.h"

namespace ws {

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // `done(ok, error)`: ok with an empty error when a review may be launched.
  virtual void RequestReview(std::function<void(bool ok, std::string error)> done) = 0;
  // After a granted request; `done(error)`, the error empty when the review ran.
  virtual void LaunchReview(std::function<void(std::string error)> done) = 0;

  static ReviewService* Current() { return current_; }
  // `service` must outlive its use; nullptr removes it.
  static void SetCurrent(ReviewService* service) { current_ = service; }

 private:
  static inline ReviewService* current_ = nullptr;
  static inline ProcessValue currentReset_{current_};
};

}  // namespace ws
