/*
 * Lends colliders by flipping a proxy's enabled flag. PreAllocate, Allocate and Retrieve keep
 * availableCount_ equal to the number of disabled proxies, and firstFree_ bounds the search for
 * one from below.
 */
#include "board/BlockColliderProxyPool.h"

#include <algorithm>

#include "engine/SceneObject.h"

namespace ws {

BlockColliderProxyPool::BlockColliderProxyPool(SceneObject& owner) : owner_(owner) {}

BlockColliderProxy& BlockColliderProxyPool::Add(bool enabled) {
  auto proxy = std::make_unique<BlockColliderProxy>();
  proxy->enabled = enabled;
  proxy->slot = static_cast<int>(pool_.size());
  if (owner_) {
    EdgeCollider2D& collider = owner_->AddComponent<EdgeCollider2D>();
    collider.SetEnabled(enabled);
    proxy->collider = collider;
  }
  pool_.push_back(std::move(proxy));
  return *pool_.back();
}

void BlockColliderProxyPool::PreAllocate(int count) {
  if (count <= 0) return;
  firstFree_ = std::min(firstFree_, pool_.size());
  for (int i = 0; i < count; ++i) Add(false);
  availableCount_ += count;
}

BlockColliderProxy& BlockColliderProxyPool::Allocate() {
  // A count above zero means a disabled proxy exists at or after firstFree_, so the scan below
  // stops inside the pool.
  if (availableCount_ == 0) return Add(true);
  while (pool_[firstFree_]->enabled) ++firstFree_;
  BlockColliderProxy& proxy = *pool_[firstFree_++];
  proxy.enabled = true;
  if (proxy.collider) proxy.collider->SetEnabled(true);
  --availableCount_;
  return proxy;
}

void BlockColliderProxyPool::Retrieve(BlockColliderProxy& proxy) {
  // A repeated return is ignored; counting it twice would let Allocate scan past the end.
  if (!proxy.enabled) return;
  if (proxy.collider) proxy.collider->SetEnabled(false);
  proxy.enabled = false;
  ++availableCount_;
  firstFree_ = std::min(firstFree_, static_cast<size_t>(proxy.slot));
}

}  // namespace ws
