#include "board/RegionSearch.h"

#include "board/BlockSimplification.h"
#include "board/DestructibleBlock.h"

namespace ws {

namespace {

struct Direction {
  int bit;   // the border of the block being left
  int back;  // the neighbour's border facing it
};
constexpr Direction kDirections[] = {{BlockSimplification::kLeft, BlockSimplification::kRight},
                                     {BlockSimplification::kRight, BlockSimplification::kLeft},
                                     {BlockSimplification::kBottom, BlockSimplification::kTop},
                                     {BlockSimplification::kTop, BlockSimplification::kBottom}};

int NeighbourOf(int block, int bit, int resolutionX, int count) {
  const int column = block % resolutionX;
  switch (bit) {
    case BlockSimplification::kLeft: return column > 0 ? block - 1 : -1;
    case BlockSimplification::kRight: return column + 1 < resolutionX ? block + 1 : -1;
    case BlockSimplification::kBottom: return block >= resolutionX ? block - resolutionX : -1;
    default: return block + resolutionX < count ? block + resolutionX : -1;
  }
}

}  // namespace

bool RegionSearch::IsPolygonPair(const IntPolygon& p, const IntPolygon& q) {
  const size_t n = p.size(), m = q.size();
  for (size_t i = 0; i < n; ++i) {
    const IntPoint a = p[i], b = p[(i + 1) % n];
    for (size_t j = 0; j < m; ++j) {
      const IntPoint c = q[j], d = q[(j + 1) % m];
      if ((a == c && b == d) || (a == d && b == c)) return true;
    }
  }
  return false;
}

// Calls f(block, polygon) for every polygon joined to `visit`.
template <class F>
void RegionSearch::ForEachJoin(std::span<DestructibleBlock> blocks, int resolutionX, Visit visit, F&& f) {
  const DestructibleBlock& block = blocks[static_cast<size_t>(visit.block)];
  const std::span<const int> owners = block.holeOwners();
  const int owner = owners[static_cast<size_t>(visit.polygon)];
  if (owner >= 0) {
    f(visit.block, owner);
  } else {
    for (size_t q = 0; q < owners.size(); ++q)
      if (owners[q] == visit.polygon) f(visit.block, static_cast<int>(q));
  }

  const int mask = block.edgeMasks()[static_cast<size_t>(visit.polygon)];
  const bool single = block.polygonCount() == 1;
  const int count = static_cast<int>(blocks.size());
  for (const Direction& d : kDirections) {
    const bool towards = (mask & d.bit) != 0;
    // A lone polygon is joined by a neighbour's polygon that faces it, even when it
    // does not reach the border itself.
    if (!towards && !single) continue;
    const int n = NeighbourOf(visit.block, d.bit, resolutionX, count);
    if (n < 0) continue;
    const DestructibleBlock& next = blocks[static_cast<size_t>(n)];
    const std::span<const int> masks = next.edgeMasks();
    if (next.polygonCount() == 1) {
      if (towards || (masks[0] & d.back)) f(n, 0);
      continue;
    }
    for (int q = 0; q < next.polygonCount(); ++q) {
      if (!(masks[static_cast<size_t>(q)] & d.back)) continue;
      if (single || (towards && IsPolygonPair(block.polygons()[static_cast<size_t>(visit.polygon)],
                                              next.polygons()[static_cast<size_t>(q)])))
        f(n, q);
    }
  }
}

int RegionSearch::Run(std::span<DestructibleBlock> blocks, int resolutionX) {
  for (DestructibleBlock& block : blocks) block.ResetTrackedBuffer();
  int regions = 0;
  for (int b = 0; b < static_cast<int>(blocks.size()); ++b)
    for (int p = 0; p < blocks[static_cast<size_t>(b)].polygonCount(); ++p) {
      if (blocks[static_cast<size_t>(b)].trackedBuffer()[static_cast<size_t>(p)] != 0) continue;
      // Depth first with a stack of its own: a board of many blocks must not run deep
      // on the call stack, and a region reaches the same polygons in any order.
      const int region = ++regions;
      blocks[static_cast<size_t>(b)].trackedBuffer()[static_cast<size_t>(p)] = region;
      stack_.clear();
      stack_.push_back({b, p});
      while (!stack_.empty()) {
        const Visit visit = stack_.back();
        stack_.pop_back();
        ForEachJoin(blocks, resolutionX, visit, [&](int nb, int np) {
          int& mark = blocks[static_cast<size_t>(nb)].trackedBuffer()[static_cast<size_t>(np)];
          if (mark != 0) return;
          mark = region;
          stack_.push_back({nb, np});
        });
      }
    }
  return regions;
}

int RegionSearch::Root(int group) {
  while (parents_[static_cast<size_t>(group)] != group) {
    parents_[static_cast<size_t>(group)] = parents_[static_cast<size_t>(parents_[static_cast<size_t>(group)])];
    group = parents_[static_cast<size_t>(group)];
  }
  return group;
}

// Every polygon of a changed block and of the blocks beside them is a seed with a
// search of its own. A path that crossed the changed blocks before the cut entered and
// left them through seeds, so the board hangs together as long as the seeds still do.
// The searches grow one visit each in turn and merge where they meet: all merged, it
// does; one run dry while others remain, that one is a region apart.
bool RegionSearch::StillOneRegion(std::span<DestructibleBlock> blocks, int resolutionX,
                                  std::span<const int> changed) {
  const int count = static_cast<int>(blocks.size());
  int groups = 0;
  visited_.clear();
  const auto seed = [&](int b) {
    const std::span<int> tracked = blocks[static_cast<size_t>(b)].trackedBuffer();
    for (int p = 0; p < static_cast<int>(tracked.size()); ++p) {
      if (tracked[static_cast<size_t>(p)] < 0) continue;
      if (queues_.size() <= static_cast<size_t>(groups)) queues_.emplace_back();
      queues_[static_cast<size_t>(groups)].assign(1, Visit{b, p});
      tracked[static_cast<size_t>(p)] = -1 - groups;
      visited_.push_back({b, p});
      ++groups;
    }
  };
  for (const int c : changed) {
    seed(c);
    for (const Direction& d : kDirections)
      if (const int n = NeighbourOf(c, d.bit, resolutionX, count); n >= 0) seed(n);
  }
  if (groups == 0) return false;  // the cut took the last material there: let Run count

  heads_.assign(static_cast<size_t>(groups), 0);
  parents_.resize(static_cast<size_t>(groups));
  pending_.assign(static_cast<size_t>(groups), 1);
  for (int g = 0; g < groups; ++g) parents_[static_cast<size_t>(g)] = g;
  int roots = groups;
  bool joined = roots == 1;
  bool apart = false;
  while (!joined && !apart) {
    for (int g = 0; g < groups && !joined && !apart; ++g) {
      std::vector<Visit>& queue = queues_[static_cast<size_t>(g)];
      size_t& head = heads_[static_cast<size_t>(g)];
      if (head == queue.size()) continue;
      const Visit visit = queue[head++];
      --pending_[static_cast<size_t>(Root(g))];
      ForEachJoin(blocks, resolutionX, visit, [&](int nb, int np) {
        int& mark = blocks[static_cast<size_t>(nb)].trackedBuffer()[static_cast<size_t>(np)];
        const int mine = Root(g);
        if (mark >= 0) {
          mark = -1 - g;
          queue.push_back({nb, np});
          visited_.push_back({nb, np});
          ++pending_[static_cast<size_t>(mine)];
          return;
        }
        const int theirs = Root(-1 - mark);
        if (theirs == mine) return;
        parents_[static_cast<size_t>(theirs)] = mine;
        pending_[static_cast<size_t>(mine)] += pending_[static_cast<size_t>(theirs)];
        --roots;
      });
      joined = roots == 1;
      apart = !joined && pending_[static_cast<size_t>(Root(g))] == 0;
    }
  }
  if (!joined) return false;
  for (const Visit& v : visited_)
    blocks[static_cast<size_t>(v.block)].trackedBuffer()[static_cast<size_t>(v.polygon)] = 1;
  return true;
}

}  // namespace ws
