/*
 * Writes one stamp's values into the brush material, for a screen touch or for the spray can. Both
 * kinds share the property ids and differ in the brush rectangle, which only the screen stamp
 * sets. Nothing is drawn here; the values stay in the material until they are set again.
 */
#include "paint/BrushStamp.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "paint/BrushProperties.h"

namespace ws {

void BrushStamp::SetScreenStamp(Material& material, const ScreenStamp& s) {
  const BrushProperties& ids = BrushProperties::Ids();
  const float w = s.brushSize / s.screenSize.x, h = s.brushSize / s.screenSize.y;
  // Pixels become fractions of the screen: a brush of 50 at x = 0 on a screen 1000 wide gives x0 =
  // -0.025 and w = 0.05, and the clamp below keeps 0 to 0.025.
  const float x0 = (s.touch.x - s.brushSize / 2) / s.screenSize.x;
  const float y0 = (s.touch.y - s.brushSize / 2) / s.screenSize.y;
  material.SetTexture(ids.brushTex, s.brushTexture);
  material.SetMatrix(ids.pMatrix, s.projection);
  material.SetVector(ids.brushUVRect, Vector4(x0, y0, w, h));
  material.SetVector(ids.brushUVClamp,
                     Vector4(std::max(x0, 0.0f), std::max(y0, 0.0f), std::min(x0 + w, 1.0f), std::min(y0 + h, 1.0f)));
  material.SetColor(ids.brushColor, s.color);
  material.SetTexture(ids.mainTex, s.mainTexture);
  material.SetMatrix(ids.mvMatrix, s.modelView);
}

void BrushStamp::SetProjectorStamp(Material& material, const ProjectorStamp& s) {
  const BrushProperties& ids = BrushProperties::Ids();
  material.SetTexture(ids.brushTex, s.brushTexture);
  material.SetMatrix(ids.pMatrix, s.projection);
  material.SetColor(ids.brushColor, s.color);
  material.SetTexture(ids.mainTex, s.mainTexture);
  material.SetMatrix(ids.mvMatrix, s.modelView);
}

// glm::perspective takes its angle in radians, hence the conversion.
Matrix4x4 BrushStamp::ProjectorMatrix() { return glm::perspective(40.0f * kDeg2Rad, 1.0f, 0.1f, 100.0f); }

}  // namespace ws
