#pragma once
// The scene's handle on the catalogue: ItemDataCollection::Instance() reads
// the catalogue through the one proxy of the active scene.
#include <memory>

#include "progress/ItemDataCollection.h"
#include "util/SingletonComponent.h"

namespace ws {

class ItemDataCollectionProxy : public SingletonComponent<ItemDataCollectionProxy> {
 public:
  // The catalogue; set by the scene when it loads the data, read-only afterwards.
  std::shared_ptr<ItemDataCollection> itemDataCollection;
};

}  // namespace ws
