/*
 * Moves paint between a paint texture and its scratch partner, and remembers across calls whether
 * the two still hold the same picture. A stamp evens them out if the record has gone stale, draws
 * into the scratch, copies the result back and records the pair anew. The record is one for the
 * whole program, so stamping two pairs in turn costs a whole copy each time.
 */
#include "paint/PaintPass.h"

#include <cstdint>
#include <memory>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "paint/PatternPaintShader.h"
#include "paint/UVSpaceBrushShader.h"
#include "paint/VertexColorShader.h"

namespace ws {

namespace {

// The last pass left `temp` equal to `main`. Versions are unique across textures and move
// on every write, so a record that no longer matches only costs one extra whole copy.
struct Mirror {
  const RenderTexture* main = nullptr;
  const RenderTexture* temp = nullptr;
  uint64_t mainVersion = 0;
  uint64_t tempVersion = 0;
  // Comparing versions as well as addresses catches both a write from elsewhere and a new texture
  // at an old address.
  bool Holds(const RenderTexture& m, const RenderTexture& t) const {
    return main == &m && temp == &t && mainVersion == m.Version() && tempVersion == t.Version();
  }
  // Call it after the last write to either texture, since it stores the versions as they stand at
  // that moment.
  void Note(const RenderTexture& m, const RenderTexture& t) { *this = {&m, &t, m.Version(), t.Version()}; }
};
Mirror& LastMirror() {
  static Mirror mirror;
  return mirror;
}

}  // namespace

void PaintPass::RegisterShaders() {
  Graphics::RegisterShader(UVSpaceBrushShader::kName, std::make_unique<UVSpaceBrushShader>());
  Graphics::RegisterShader(PatternPaintShader::kName, std::make_unique<PatternPaintShader>());
  Graphics::RegisterShader(VertexColorShader::kName, std::make_unique<VertexColorShader>());
}

RectInt PaintPass::RenderUVSpace(const Mesh& mesh, const Material& material, int pass, RenderTexture& mainTexture,
                              RenderTexture& tempTexture) {
  // Null for a shader of another type, which cannot report the texels it touched.
  auto* brush = dynamic_cast<UVSpaceBrushShader*>(Graphics::FindShader(material.shaderName));
  Mirror& mirror = LastMirror();
  // This has to come before the draw: texels inside the touched rectangle that no triangle covers
  // are copied back too.
  if (!mirror.Holds(mainTexture, tempTexture)) Graphics::CopyTexture(mainTexture, tempTexture);
  RenderTexture* previous = Graphics::GetRenderTarget();
  Graphics::SetRenderTarget(&tempTexture);
  Graphics::DrawMeshNow(mesh, Matrix4x4(1), material, pass);
  Graphics::SetRenderTarget(previous);
  if (!brush) {
    // Another shader may write anything anywhere: the plain whole copy.
    Graphics::CopyTexture(tempTexture, mainTexture);
    mirror.Note(mainTexture, tempTexture);
    return {0, 0, mainTexture.width(), mainTexture.height()};
  }
  const RectInt touched = brush->LastTouchedRect();
  const bool any = touched.width > 0 && touched.height > 0;
  if (any) Graphics::CopyTexture(tempTexture, mainTexture, touched);
  // Noted even when the stamp missed: the pictures are still equal, though the draw may have moved
  // a version.
  mirror.Note(mainTexture, tempTexture);
  return any ? touched : RectInt{};
}

void PaintPass::PrepareUVSpace(const Mesh& mesh, const Material& material, const RenderTexture& mainTexture) {
  if (auto* brush = dynamic_cast<UVSpaceBrushShader*>(Graphics::FindShader(material.shaderName)))
    brush->PrepareMap(mesh, mainTexture.width(), mainTexture.height());
}

void PaintPass::RenderFullTexture(Material& material, RenderTexture& mainTexture, RenderTexture& tempTexture) {
  Graphics::Blit(&mainTexture, tempTexture, material, -1);
  Graphics::CopyTexture(tempTexture, mainTexture);
  // The whole copy has just made the pair equal, which spares the next stamp its own.
  LastMirror().Note(mainTexture, tempTexture);
}

void PaintPass::RenderFullTextureFrom(Material& material, RenderTexture& sourceTexture, RenderTexture& mainTexture) {
  // The scratch texture is left as it was; the next stamp sees that it no longer mirrors the paint.
  Graphics::Blit(&sourceTexture, mainTexture, material, -1);
}

void PaintPass::Snapshot(const RenderTexture& mainTexture, RenderTexture& cachedTexture) {
  Graphics::CopyTexture(mainTexture, cachedTexture);
}

// Writes the paint without noting it, so the next stamp refreshes the scratch first.
void PaintPass::Restore(const RenderTexture& cachedTexture, RenderTexture& mainTexture) {
  Graphics::CopyTexture(cachedTexture, mainTexture);
}

}  // namespace ws
