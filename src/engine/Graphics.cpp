/*
 * Draws into textures on the CPU. Copies and blits are handed their destination, while clears and
 * mesh draws use the shared RenderTexture::active, which has to be set first. Materials reach
 * their code by name, so a shader must be registered before a draw looks it up; the program found
 * is then given the pass with its source or mesh. Successful writes end in MarkChanged on the
 * written texture, and refused calls return before it.
 */
#include "engine/Graphics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"

namespace ws {

namespace {
// Built on first use, so registering from another file's static initialiser works whatever the
// initialisation order. The transparent comparator lets find take a string_view without building a
// string.
std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<ShaderProgram>, std::less<>> registry;
  return registry;
}

// A missing shader is a content fault that repeats every frame: say it once.
void WarnOnce(std::string_view what, std::string_view shader) {
  // Keyed by message and shader together, so one shader can still be reported once for each kind
  // of failure.
  static std::set<std::string, std::less<>> said;
  std::string key = std::string(what) + ':' + std::string(shader);
  if (said.insert(key).second) log::warn("{} '{}'", what, shader);
}

// A pass must not read the texture it writes; such a source is read from a copy.
const Texture* Unaliased(const Texture* src, const RenderTexture& dst) {
  if (src != &dst) return src;
  // One scratch texture is shared by all calls, so the returned pointer's pixels hold only until
  // the next aliased blit. It is resized only when the target's size differs from the last one.
  static Texture2D scratch(1, 1);
  if (scratch.width() != dst.width() || scratch.height() != dst.height()) scratch.Reinitialize(dst.width(), dst.height());
  // Sampling the copy should behave like sampling the target itself, so its wrap and filter modes
  // come along.
  scratch.wrapMode = dst.wrapMode;
  scratch.filterMode = dst.filterMode;
  std::copy(dst.Pixels().begin(), dst.Pixels().end(), scratch.MutablePixels().begin());
  return &scratch;
}
}  // namespace

// The default for programs without their own blit is a plain copy; without a source the
// destination stays as it is.
void ShaderProgram::Blit(const BlitPass& p) {
  if (p.source) Graphics::Blit(*p.source, p.destination);
}

// False tells DrawMeshNow that nothing was drawn, which it reports once and leaves the target
// unmarked.
bool ShaderProgram::DrawMesh(const MeshPass&) { return false; }

void Graphics::SetRenderTarget(RenderTexture* rt) { RenderTexture::active = rt; }

RenderTexture* Graphics::GetRenderTarget() { return RenderTexture::active; }

void Graphics::Clear(const Color& color) { Clear(true, true, color, 1.0f); }

void Graphics::Clear(bool clearDepth, bool clearColor, const Color& color, float depth) {
  RenderTexture* rt = RenderTexture::active;
  if (rt == nullptr) return;  // the screen is the GL renderer's
  if (clearColor) {
    const auto span = rt->MutablePixels();
    std::fill(span.begin(), span.end(), ToColor32(color));
  }
  if (clearDepth && rt->depth() > 0) {
    // NaN would pass through clamp and has no defined rounding, so any non-finite depth becomes
    // the far plane.
    const float d = std::isfinite(depth) ? std::clamp(depth, 0.0f, 1.0f) : 1.0f;
    const auto span = rt->MutableDepthPixels();
    // Depth is stored in 16 bits over the full range: 0 is 0, 0.5 rounds to 32768 and 1 is 65535.
    std::fill(span.begin(), span.end(), static_cast<uint16_t>(std::lround(d * 65535.0f)));
  }
  rt->MarkChanged();
}

void Graphics::CopyTexture(const Texture& src, Texture& dst) {
  if (&src == &dst) return;
  if (src.width() != dst.width() || src.height() != dst.height()) {
    log::error("CopyTexture: sizes differ ({}x{} into {}x{})", src.width(), src.height(), dst.width(), dst.height());
    return;
  }
  std::copy(src.Pixels().begin(), src.Pixels().end(), dst.MutablePixels().begin());
  dst.MarkChanged();
}

void Graphics::CopyTexture(const Texture& src, Texture& dst, const RectInt& region) {
  if (&src == &dst) return;
  if (src.width() != dst.width() || src.height() != dst.height()) {
    log::error("CopyTexture: sizes differ ({}x{} into {}x{})", src.width(), src.height(), dst.width(), dst.height());
    return;
  }
  // Cuts the region to the texture as half-open ranges: x = -2 with width 5 leaves columns 0 to 2.
  // A region wholly outside returns below without marking a change.
  const int x0 = std::max(region.x, 0), x1 = std::min(region.x + region.width, src.width());
  const int y0 = std::max(region.y, 0), y1 = std::min(region.y + region.height, src.height());
  if (x0 >= x1 || y0 >= y1) return;
  const auto from = src.Pixels();
  const auto to = dst.MutablePixels();
  for (int y = y0; y < y1; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(src.width());
    std::copy(from.begin() + static_cast<std::ptrdiff_t>(row + x0), from.begin() + static_cast<std::ptrdiff_t>(row + x1),
              to.begin() + static_cast<std::ptrdiff_t>(row + x0));
  }
  dst.MarkChanged({x0, y0, x1 - x0, y1 - y0});
}

void Graphics::Blit(const Texture& src, RenderTexture& dst) {
  if (&src == &dst) return;
  // Equal sizes need no filtering, so the texels are copied exactly.
  if (src.width() == dst.width() && src.height() == dst.height()) {
    CopyTexture(src, dst);
    return;
  }
  const auto out = dst.MutablePixels();
  // Samples at pixel centres: a target 4 wide reads u at 0.125, 0.375, 0.625 and 0.875.
  const float iw = 1.0f / static_cast<float>(dst.width()), ih = 1.0f / static_cast<float>(dst.height());
  for (int y = 0; y < dst.height(); ++y)
    for (int x = 0; x < dst.width(); ++x)
      out[static_cast<size_t>(y) * dst.width() + x] =
          ToColor32(src.Sample((static_cast<float>(x) + 0.5f) * iw, (static_cast<float>(y) + 0.5f) * ih));
  dst.MarkChanged();
}

// The main texture is set before the lookup, so the material keeps src afterwards even when the
// shader is missing or the pass is refused. A null src leaves the material's own texture in place.
void Graphics::Blit(Texture* src, RenderTexture& dst, Material& material, int pass) {
  // The source is the material's main texture, as the passes read it there.
  if (src) material.SetMainTexture(src);
  ShaderProgram* program = FindShader(material.shaderName);
  if (program == nullptr) {
    WarnOnce("Blit: no CPU shader registered for", material.shaderName);
    if (src) Blit(*src, dst);
    return;
  }
  const int count = program->PassCount();
  if (pass >= count || pass < -1) {
    log::error("Blit: shader '{}' has no pass {}", material.shaderName, pass);
    return;
  }
  // Taken once ahead of the loop: when src is also dst, each pass is handed the pixels from before
  // the first pass, not the previous pass's output.
  const Texture* source = src ? Unaliased(src, dst) : nullptr;
  // With three passes, -1 runs 0 to 2 and 1 runs just 1.
  const int first = pass < 0 ? 0 : pass, last = pass < 0 ? count - 1 : pass;
  for (int i = first; i <= last; ++i) program->Blit({.source = source, .destination = dst, .material = material, .pass = i});
  dst.MarkChanged();
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass) {
  RenderTexture* target = RenderTexture::active;
  if (target == nullptr) {
    WarnOnce("DrawMeshNow: no active render target for shader", material.shaderName);
    return;
  }
  ShaderProgram* program = FindShader(material.shaderName);
  if (program == nullptr) {
    WarnOnce("DrawMeshNow: no CPU shader registered for", material.shaderName);
    return;
  }
  // Unlike Blit, a mesh draw takes exactly one pass, so -1 is refused here.
  if (pass < 0 || pass >= program->PassCount()) {
    log::error("DrawMeshNow: shader '{}' has no pass {}", material.shaderName, pass);
    return;
  }
  if (!program->DrawMesh({.mesh = mesh, .matrix = matrix, .target = *target, .material = material, .pass = pass})) {
    WarnOnce("DrawMeshNow: no mesh pass in shader", material.shaderName);
    return;
  }
  target->MarkChanged();
}

void Graphics::RegisterShader(std::string name, std::unique_ptr<ShaderProgram> program) {
  // Replacing a program destroys the earlier one, so pointers FindShader gave out for that name
  // must not be used afterwards.
  Registry()[std::move(name)] = std::move(program);
}

void Graphics::UnregisterShader(std::string_view name) {
  auto& r = Registry();
  if (auto it = r.find(name); it != r.end()) r.erase(it);
}

ShaderProgram* Graphics::FindShader(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second.get();
}

}  // namespace ws
