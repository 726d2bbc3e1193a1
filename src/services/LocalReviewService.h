#pragma once
// The review service without a store: grants every request and completes
// every launch, or fails the request ("--review fail"), with one log line.
#include <string_view>
#include <optional>

#include "engine/ReviewService.h"

namespace ws {

class LocalReviewService final : public ReviewService {
 public:
  enum class Mode { Succeed, Fail };

  explicit LocalReviewService(Mode mode = Mode::Succeed) : mode_(mode) {}
  // "succeed" or "fail"; none for another word.
  static std::optional<Mode> ParseMode(std::string_view text);

  void RequestReview(std::function<void(bool ok, std::string error)> done) override;
  void LaunchReview(std::function<void(std::string error)> done) override;

  int requests() const { return requests_; }
  int launches() const { return launches_; }

 private:
  Mode mode_;
  int requests_ = 0;
  int launches_ = 0;
};

}  // namespace ws
