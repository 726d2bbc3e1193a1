#pragma once
// A coloured, optionally textured rectangle: plain or with rounded corners,
// with an optional darker lip under it (buttons) and a soft drop shadow
// (panels), and a fill amount for bars and radial timers.
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace ws {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class ImageShape { Rectangle, RoundedRect };

class Image : public Graphic {
 public:
  // Horizontal fill origins.
  static constexpr int kOriginLeft = 0, kOriginRight = 1;
  // Vertical fill origins.
  static constexpr int kOriginBottom = 0, kOriginTop = 1;
  // Radial fill origins (where the sweep starts).
  static constexpr int kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3;

  Sprite sprite;  // empty: plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, used when type is Filled
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Fit the sprite's aspect inside the rectangle, centred.
  bool preserveAspect = false;

  ImageShape shape = ImageShape::Rectangle;
  float cornerRadius = 0;  // canvas units, clamped to half the shorter side

  // A lip of this height (canvas units) under the shape; its colour, or the
  // image colour darkened when lipColor's alpha is 0. lipPress 0..1 sinks
  // the face onto it (a pressed button).
  float lipHeight = 0;
  Color lipColor{0, 0, 0, 0};
  float lipPress = 0;

  // A soft shadow under the shape when its alpha is above 0.
  Color shadowColor{0, 0, 0, 0};
  Vector2 shadowOffset{0, -10};  // canvas units
  float shadowBlur = 28;         // canvas units

  // The face's colour and picture: 1 as they are, 0 in greys. The shadow and
  // the lip keep theirs.
  float saturation = 1;

  // Sizes the rectangle to the sprite's size in canvas units.
  void SetNativeSize();

  void Populate(UIDrawList& out, const UIDrawContext& ctx) override;

  // The outline of the shape in local units, counter-clockwise (scratch).
  void BuildOutline(const Rect& r, float pixelsPerUnit, std::vector<Vector2>& out) const;
  // The rectangle the sprite is drawn into (preserveAspect applied).
  Rect DrawRect(const Rect& r) const;
  // Whether the face alone paints every pixel of `area` (screen pixels) opaquely: a
  // whole plain rectangle, upright, at full alpha, drawn as `ctx` places it.
  bool CoversOpaquely(const UIDrawContext& ctx, const Rect& area) const;

 private:
  // The sprite's texture at `saturation`, made again only when the texture or
  // its texels change.
  const Texture* FadedTexture();

  std::shared_ptr<Texture2D> fadedSource_;
  uint64_t fadedVersion_ = 0;
  float fadedSaturation_ = 1;
  std::shared_ptr<Texture2D> faded_;
};

}  // namespace ws
