#pragma once
// The paint textures' life, for the woodturning level handler: taken from the
// engine's pool when a level starts, returned when its handler is destroyed,
// so the next level gets pooled textures back instead of new ones.
namespace ws {

class RenderTexture;

class RenderTextureUtility {
 public:
  // Side of the paint, scratch and snapshot textures.
  static constexpr int kPaintTextureSize = 512;

  // A size x size texture from the pool: RGBA8 colour, 16-bit depth, wrap mode repeat. Its
  // texels are whatever its last user left; clear it before use.
  static RenderTexture* CreateRenderTexture(int size);
  // Clears depth (to 1) and colour (to transparent black) of `rt`, leaving the active
  // render target as it was. nullptr does nothing.
  static void ClearRenderTexture(RenderTexture* rt);
  // Clears only the colour, to transparent black (the paint steps' ClearLevel).
  static void ClearRenderTextureColor(RenderTexture* rt);
  // Back to the pool; nullptr does nothing. The pointer is dead afterwards.
  static void ReleaseRenderTexture(RenderTexture* rt);
};

}  // namespace ws
