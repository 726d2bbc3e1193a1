/*
 * Answers review calls from inside the call itself and counts them. The mode decides only the
 * request; a launch reports success in either mode.
 */
#include "services/LocalReviewService.h"

#include "engine/Log.h"

namespace ws {

std::optional<LocalReviewService::Mode> LocalReviewService::ParseMode(std::string_view text) {
  if (text == "succeed") return Mode::Succeed;
  if (text == "fail") return Mode::Fail;
  return std::nullopt;
}

void LocalReviewService::RequestReview(std::function<void(bool ok, std::string error)> done) {
  // Counted before the outcome is decided, so refused requests are included.
  ++requests_;
  const bool ok = mode_ == Mode::Succeed;
  log::info("review: request {}", ok ? "granted" : "refused");
  if (done) done(ok, ok ? "" : "ReviewUnavailable");
}

void LocalReviewService::LaunchReview(std::function<void(std::string error)> done) {
  ++launches_;
  log::info("review: the review ran");
  if (done) done("");
}

}  // namespace ws
