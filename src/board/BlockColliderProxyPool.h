#pragma once
// The board's edge colliders, all on one object (the board's collider object, at the
// origin of the 2D physics, so colliders take board units as they are). Filled up
// front with one collider a block; blocks borrow one per edge line and give them back
// when their outline has fewer lines. Never runs dry: an empty pool grows.
#include <cstddef>
#include <memory>
#include <vector>

#include "board/BlockColliderProxy.h"
#include "engine/Handle.h"

namespace ws {

class SceneObject;

class BlockColliderProxyPool {
 public:
  explicit BlockColliderProxyPool(SceneObject& owner);

  // Adds `count` disabled colliders.
  void PreAllocate(int count);
  // Lends the first disabled collider, enabled; a new one when none is free. The proxy
  // lives as long as the pool.
  BlockColliderProxy& Allocate();
  // Takes a lent collider back and disables it.
  void Retrieve(BlockColliderProxy& proxy);

  int availableCount() const { return availableCount_; }
  int size() const { return static_cast<int>(pool_.size()); }
  const BlockColliderProxy& proxy(int i) const { return *pool_[static_cast<size_t>(i)]; }

 private:
  BlockColliderProxy& Add(bool enabled);

  Handle<SceneObject> owner_;
  std::vector<std::unique_ptr<BlockColliderProxy>> pool_;
  int availableCount_ = 0;
  size_t firstFree_ = 0;  // no disabled proxy before this index
};

}  // namespace ws
