#pragma once
// Applies the player's chosen items to the woodturning scene: the chisel of
// the cut step, the log's skin on the piece and its peel, the table's top,
// and the chosen paint on both brushes of the spray step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Gradient.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class ColorPainter;
class Material;
class Painter;
class Renderer;
class WoodturningCutStep;

class WoodturningSkinCustomization : public Component {
 public:
  // The chisel every level starts with.
  static constexpr std::string_view kStartChiselId = "rnd_big";

  Handle<WoodturningCutStep> cutStep;
  // The piece's renderer and the renderers of its peel particles.
  Handle<Renderer> woodRenderer;
  std::vector<Handle<Renderer>> peelVfxs;
  // The table top's material ("_MainTex", "_MainTex_ST").
  std::shared_ptr<Material> tableMaterial;
  // The spray step's finger brush and can.
  Handle<Painter> fingerPainter;
  Handle<ColorPainter> sprayPainter;
  // Raised with the chisel id after a chisel was handed to the cut step.
  Callback<const std::string&> onChiselUpdated;

  // The level's skins from the record: the start chisel, the current log, the current table.
  void UpdateSkin();
  // Looks the chisel up in the catalogue and spawns its template in the cut
  // step; an unknown id or a missing step changes nothing.
  void UpdateChisel(std::string_view id);
  // The log's surface on the piece and its peel surface on every peel renderer.
  void UpdateLog(std::string_view id);
  // The table's picture and its tiling on the table material.
  void UpdateTable(std::string_view id);

  // A solid paint for both brushes.
  void UpdateColor(const Color& color);
  // A gradient for both brushes; the finger brush keeps its solid colour stored.
  void UpdateGradient(const Gradient& gradient);
};

}  // namespace ws
