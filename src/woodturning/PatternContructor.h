#pragma once
// A target piece in the scene: its outline collider, which cutting aims at and
// scoring compares with, and the two halves of its drawing over the log.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Renderer.h"
#include "engine/ui/Sprite.h"

namespace ws {

class EdgeCollider2D;

class PatternContructor : public Component {
 public:
  // The target's id (the name of its object).
  std::string id;
  // The target profile, in the log's collider frame; on a child object.
  Handle<EdgeCollider2D> edgeCollider2D;
  // The drawing above and below the axis.
  Handle<MeshRenderer> rendererTop;
  Handle<MeshRenderer> rendererBot;
  // The target's picture in the level offers; empty until content draws one.
  std::shared_ptr<Sprite> sprite;
};

}  // namespace ws
