#pragma once
// The visible outline of one block: open polylines in board units, stored end to
// end. A line is built point by point and kept only when it has two or more points.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace ws {

class EdgeLines {
 public:
  // Forgets every line; keeps the buffers.
  void Clear() {
    points_.clear();
    ends_.clear();
    open_ = 0;
  }
  // Adds a point to the line being built.
  void Append(Vector2 p) { points_.push_back(p); }
  // Ends the line being built: kept with two or more points, dropped otherwise.
  void EndLine() {
    if (points_.size() - open_ >= 2)
      ends_.push_back(points_.size());
    else
      points_.resize(open_);
    open_ = points_.size();
  }

  int Count() const { return static_cast<int>(ends_.size()); }
  // The points of line `i`; valid until the lines change.
  std::span<const Vector2> Line(int i) const {
    const size_t begin = i == 0 ? 0 : ends_[static_cast<size_t>(i) - 1];
    return {points_.data() + begin, ends_[static_cast<size_t>(i)] - begin};
  }

 private:
  std::vector<Vector2> points_;
  std::vector<size_t> ends_;  // one past the last point of each kept line
  size_t open_ = 0;           // first point of the line being built
};

}  // namespace ws
