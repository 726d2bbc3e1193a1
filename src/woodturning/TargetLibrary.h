#pragma once
// Loads target pieces from their data files ({"id": ..., "points": [[x, y], ...]},
// the outline in the log's collider frame) into PatternContructor templates.
// Files that are damaged or hostile are refused with one log line naming them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "woodturning/PatternCollection.h"
#include "woodturning/PatternTemplate.h"

namespace ws {

// The fresh log a target must lie on: x in [-width/2, width/2], y in [-height, 0].
struct TargetLimits {
  float width = 7.5f;
  float height = 1.8f;
};

class TargetLibrary {
 public:
  using Limits = TargetLimits;
  static constexpr size_t kMaxPoints = 4096;
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // The target of `file`, or none (logged) when it does not parse, has fewer than 3 points
  // (or more than kMaxPoints), non-finite numbers, points off the log or an id that is not a plain name.
  static std::shared_ptr<const PatternTemplate> LoadTarget(const std::filesystem::path& file, TargetLimits limits = TargetLimits());
  // The same from text; `source` names it in log lines, and gives the id when the text has none.
  static std::shared_ptr<const PatternTemplate> ParseTarget(std::string_view text, std::string_view source,
                                                            TargetLimits limits = TargetLimits());
  // The list `listName` ("common", "special") of targets/collections.json under `assetsDir`, in
  // its order, each from targets/<listName>/<id>.json; broken entries are left out.
  static PatternCollection LoadCollection(const std::filesystem::path& assetsDir, std::string_view listName,
                                          TargetLimits limits = TargetLimits());

  // The template building a PatternContructor named `id` with its collider child and drawings.
  static Template MakeTemplate(std::string id, std::vector<Vector2> points);
};

}  // namespace ws
