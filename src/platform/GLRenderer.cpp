/*
 * Draws a scene's cameras and then its interface into the window, keeping GPU copies of the meshes
 * and textures it meets. Init must succeed before Render does anything, and Shutdown must run
 * while the GL context is alive. In a frame, each camera's draw list goes through DrawOne, which
 * fetches the mesh, program and properties; the interface follows as textured batches. The caches
 * compare versions to decide what to send again, and stamp entries with the frame number so that
 * Sweep can drop those long unused.
 */
#include "platform/GLRenderer.h"

#include "platform/GL.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"

namespace ws {
namespace {

// The workshop light in view space: warm key from the upper left in front,
// cool fill from the lower right.
const Vector3 kKeyDir = glm::normalize(Vector3(-0.55f, 0.65f, 0.55f));
const Vector3 kKeyColor{0.78f, 0.71f, 0.60f};
const Vector3 kFillDir = glm::normalize(Vector3(0.6f, -0.3f, 0.75f));
const Vector3 kFillColor{0.20f, 0.25f, 0.33f};
constexpr float kAmbientFromBackground = 0.42f;

// The renderer's own block wins over the material, and the material over the program's fallback.
Vector4 VectorOf(const PropertySheet& mat, const PropertySheet* block, int id, const float* fallback) {
  if (block && block->HasVector(id)) return block->GetVector(id);
  if (mat.HasVector(id)) return mat.GetVector(id);
  return {fallback[0], fallback[1], fallback[2], fallback[3]};
}

}  // namespace

GLRenderer::~GLRenderer() {
  // The GL objects must go while the context lives; Shutdown() does that.
  if (ready_) log::warn("renderer: destroyed without Shutdown(); GL objects leaked");
}

bool GLRenderer::Init(GLSLDialect dialect, std::string& error) {
  error_.clear();
  // Only the interface program is built here; Render builds the mesh programs when it first needs
  // them.
  if (!shaders_.BuildInterface(dialect, error)) return false;
  white_.UploadSolid(255, 255, 255, 255);
  clear_.UploadSolid(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ready_ = true;
  return true;
}

// Needs the GL context still current. Clearing `ready_` stops later Render calls and tells the
// destructor that the objects were released.
void GLRenderer::Shutdown() {
  meshes_.clear();
  textures_.clear();
  white_.Reset();
  clear_.Reset();
  uiBuffers_.Reset();
  shaders_.Reset();
  lastProgram_ = 0;
  ready_ = false;
}

void GLRenderer::Render(const Scene* scene, int fbWidth, int fbHeight) {
  if (!ready_) return;
  stats_ = {};
  ++frame_;
  // Other code may have bound a program since the last frame, so the first draw must bind its own.
  lastProgram_ = 0;
  cameras_.clear();
  const Camera* main = nullptr;
  if (scene) {
    for (const auto& obj : scene->objects())
      for (const auto& comp : obj->components())
        if (const auto* c = dynamic_cast<const Camera*>(comp.get()); c && !c->IsDestroying() && c->isActiveAndEnabled())
          cameras_.push_back(c);
    // Few cameras: an insertion sort keeps equal depths in scene order.
    for (size_t i = 1; i < cameras_.size(); ++i)
      for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    // The main camera is the first one tagged "MainCamera" in depth order, or the lowest camera
    // when none is tagged. It sets the colour of the whole window.
    for (const Camera* c : cameras_) {
      if (c->sceneObject().CompareTag("MainCamera")) {
        main = c;
        break;
      }
      if (!main) main = c;
    }
  }
  const Color bg = main ? main->backgroundColor : kDefaultBackground;
  glViewport(0, 0, fbWidth, fbHeight);
  // Both the scissor box and the depth mask limit glClear, so they are opened first; otherwise
  // part of the last frame could remain.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (scene) {
    // Built before the 3D view is drawn, because it decides whether that view is covered.
    uiBuilder_.Build(*scene, uiList_);
    // The materials' programs wait for the second frame under a loading screen; a frame
    // that shows the 3D view builds them first.
    const bool viewShown = !uiList_.coversScreen && !cameras_.empty();
    // A failed build is final: the message stays in `error_` and later calls return at once until
    // Init succeeds again.
    if ((viewShown || frame_ > 1) && !shaders_.BuildMeshes(error_)) {
      ready_ = false;
      return;
    }
    // Under an opaque interface (the loading screen) the 3D view is not drawn. After the
    // first frame, which draws nothing but what shows, its meshes and pictures are still
    // sent, so it shows at once when uncovered.
    if (!uiList_.coversScreen)
      for (const Camera* c : cameras_) DrawCamera(*scene, *c, fbWidth, fbHeight, c == main);
    else if (frame_ > 1)
      for (const Camera* c : cameras_) KeepCamera(*scene, *c);
    // Drawn after the cameras so that it lies on top of them.
    DrawInterface(fbWidth, fbHeight);
  }
  glBindVertexArray(0);
  Sweep();
}

// Draws one camera into its part of the window, then restores the full viewport and the open depth
// mask for whatever follows.
void GLRenderer::DrawCamera(const Scene& scene, const Camera& camera, int fbWidth, int fbHeight, bool clearedAlready) {
  const float w = static_cast<float>(fbWidth), h = static_cast<float>(fbHeight);
  // The edges are rounded, not the width, so that neighbours meet exactly: in a window 801 wide, a
  // view ending at 0.5 and one starting there both use pixel 401.
  const int x0 = static_cast<int>(camera.rect.x * w + 0.5f), y0 = static_cast<int>(camera.rect.y * h + 0.5f);
  const int x1 = static_cast<int>((camera.rect.x + camera.rect.width) * w + 0.5f);
  const int y1 = static_cast<int>((camera.rect.y + camera.rect.height) * h + 0.5f);
  if (x1 <= x0 || y1 <= y0) return;
  glViewport(x0, y0, x1 - x0, y1 - y0);
  // glClear ignores the viewport, so the scissor box is what keeps the clear inside this camera's
  // rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0, y1 - y0);
  glDepthMask(GL_TRUE);
  // The main camera's colour already fills the window, and clearing it again would wipe cameras of
  // lower depth drawn before it. Depth is still cleared, so their surfaces cannot hide this view.
  if (camera.clearColor && !clearedAlready) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const Matrix4x4 view = camera.worldToCameraMatrix();
  const Matrix4x4 proj = camera.projectionMatrix();
  list_.Build(scene, camera, view);
  glEnable(GL_DEPTH_TEST);
  for (const DrawItem& item : list_.items()) DrawOne(item, view, proj, camera.backgroundColor);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
}

// Makes the same mesh and texture lookups as drawing would, but issues no draw call. Besides
// sending changed data, this renews the frame stamps, so Sweep does not drop what a covered view
// will need.
void GLRenderer::KeepCamera(const Scene& scene, const Camera& camera) {
  list_.Build(scene, camera, camera.worldToCameraMatrix());
  for (const DrawItem& item : list_.items()) {
    MeshFor(*item.mesh);
    const GLProgram& program = shaders_.Find(*item.material).program;
    const PropertySheet* block = item.renderer->GetPropertyBlock();
    for (const GLProgram::Param& p : program.params()) {
      if (p.type != GL_SAMPLER_2D) continue;
      // The choice of texture must match ApplyProperties, or a different picture would be sent
      // from the one drawn later.
      const Texture* t = block ? block->GetTexture(p.propertyId) : nullptr;
      TextureFor(t ? t : item.material->GetTexture(p.propertyId), p.whiteTexture);
    }
  }
}

void GLRenderer::DrawOne(const DrawItem& item, const Matrix4x4& view, const Matrix4x4& proj,
                          const Color& background) {
  CachedMesh* mesh = MeshFor(*item.mesh);
  // A mesh with bad indices is skipped before any state is changed.
  if (!mesh || !mesh->drawable) return;
  const GLShaderLibrary::Entry& e = shaders_.Find(*item.material);
  // Consecutive items with the same program skip the rebinding.
  if (e.program.id() != lastProgram_) {
    glUseProgram(e.program.id());
    lastProgram_ = e.program.id();
  }
  if (item.blended) {
    glEnable(GL_BLEND);
    // Blended surfaces are still tested against depth but do not write it, so they do not hide
    // what is drawn behind them afterwards.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  const Matrix4x4 modelView = view * item.model;
  // The inverse transpose keeps normals at right angles to a surface under uneven scaling: a scale
  // of 2 along x multiplies a normal's x by 0.5. The shader has to normalise the result if it
  // needs unit length.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(modelView)));
  glUniformMatrix4fv(e.model, 1, GL_FALSE, glm::value_ptr(item.model));
  glUniformMatrix4fv(e.view, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(e.proj, 1, GL_FALSE, glm::value_ptr(proj));
  if (e.normalMatrix >= 0) glUniformMatrix3fv(e.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
  // The ambient uniform stands for the whole light set; a program without it gets none of these
  // values.
  if (e.ambient >= 0) {
    // The camera's background tints the shade: a channel of 0.5 adds 0.5 * 0.42 = 0.21.
    const Vector3 ambient = Vector3(background) * kAmbientFromBackground;
    glUniform3fv(e.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(e.keyDir, 1, glm::value_ptr(kKeyDir));
    glUniform3fv(e.keyColor, 1, glm::value_ptr(kKeyColor));
    glUniform3fv(e.fillDir, 1, glm::value_ptr(kFillDir));
    glUniform3fv(e.fillColor, 1, glm::value_ptr(kFillColor));
  }
  ApplyProperties(e.program, *item.material, item.renderer->GetPropertyBlock());
  mesh->gl.Draw();
  ++stats_.drawCalls;
}

// Sets the program's listed properties on every draw, including unset ones. Uniforms keep their
// values between draws, so skipping an unset one would show the previous material's value.
void GLRenderer::ApplyProperties(const GLProgram& program, const PropertySheet& mat, const PropertySheet* block) {
  for (const GLProgram::Param& p : program.params()) {
    const int id = p.propertyId;
    switch (p.type) {
      case GL_FLOAT: {
        const float v = block && block->HasFloat(id) ? block->GetFloat(id)
                        : mat.HasFloat(id)           ? mat.GetFloat(id)
                                                     : p.fallback[0];
        glUniform1f(p.location, v);
        break;
      }
      case GL_INT: {
        // Integers and matrices have no fallback of their own here; what the material returns is
        // used as it is.
        const int v = block && block->HasInt(id) ? block->GetInt(id) : mat.GetInt(id);
        glUniform1i(p.location, v);
        break;
      }
      case GL_FLOAT_VEC2: {
        const Vector4 v = VectorOf(mat, block, id, p.fallback);
        glUniform2f(p.location, v.x, v.y);
        break;
      }
      case GL_FLOAT_VEC3: {
        const Vector4 v = VectorOf(mat, block, id, p.fallback);
        glUniform3f(p.location, v.x, v.y, v.z);
        break;
      }
      case GL_FLOAT_VEC4: {
        const Vector4 v = VectorOf(mat, block, id, p.fallback);
        glUniform4f(p.location, v.x, v.y, v.z, v.w);
        break;
      }
      case GL_FLOAT_MAT4: {
        const Matrix4x4 m = block && block->HasMatrix(id) ? block->GetMatrix(id) : mat.GetMatrix(id);
        glUniformMatrix4fv(p.location, 1, GL_FALSE, glm::value_ptr(m));
        break;
      }
      case GL_SAMPLER_2D: {
        const Texture* t = block ? block->GetTexture(id) : nullptr;
        if (!t) t = mat.GetTexture(id);
        // A missing texture is replaced by the white or the transparent one, so the unit does not
        // keep the picture of an earlier draw.
        TextureFor(t, p.whiteTexture).Bind(p.unit, t);
        break;
      }
      default:
        break;
    }
  }
}

// Draws the interface batches in list order, without depth, so later ones cover earlier ones.
// Positions are in Screen units, with the origin at the bottom left.
void GLRenderer::DrawInterface(int fbWidth, int fbHeight) {
  if (uiList_.indices.empty() || Screen::width <= 0 || Screen::height <= 0) return;
  const GLShaderLibrary::Entry& e = shaders_.uiPass();
  glUseProgram(e.program.id());
  lastProgram_ = e.program.id();
  const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  const Matrix4x4 proj = glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
  glUniformMatrix4fv(e.proj, 1, GL_FALSE, glm::value_ptr(proj));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // The batches carry one texture each, so a single sampler unit is enough.
  int unit = 0;
  for (const GLProgram::Param& p : e.program.params())
    if (p.type == GL_SAMPLER_2D) unit = p.unit;
  uiBuffers_.Upload(uiList_);
  // Clip rectangles are in Screen units but glScissor wants framebuffer pixels: with a Screen
  // width of 800 and a framebuffer of 1600, x = 10 becomes 20.
  const float sx = static_cast<float>(fbWidth) / sw, sy = static_cast<float>(fbHeight) / sh;
  for (size_t i = 0; i < uiList_.batches.size(); ++i) {
    const UIBatch& b = uiList_.batches[i];
    if (b.indexCount == 0) continue;
    // Hidden under the cover: only its picture is kept sent (as the 3D view's are).
    if (i < uiList_.firstShownBatch) {
      if (frame_ > 1) TextureFor(b.texture, true);
      continue;
    }
    TextureFor(b.texture, true).Bind(unit, b.texture);
    if (b.clipped) {
      const int x0 = static_cast<int>(b.clipRect.x * sx + 0.5f), y0 = static_cast<int>(b.clipRect.y * sy + 0.5f);
      const int x1 = static_cast<int>((b.clipRect.x + b.clipRect.width) * sx + 0.5f);
      const int y1 = static_cast<int>((b.clipRect.y + b.clipRect.height) * sy + 0.5f);
      // A clip that rounds to nothing hides the whole batch.
      if (x1 <= x0 || y1 <= y0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
      // The scissor box of an earlier clipped batch would otherwise still cut this one.
      glDisable(GL_SCISSOR_TEST);
    }
    uiBuffers_.DrawRange(b.firstIndex, b.indexCount);
    ++stats_.uiBatches;
    ++stats_.drawCalls;
  }
  // Leaves depth testing and writing on and blending off.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Returns the GPU copy of a texture, sending it first when its version differs from the cached
// one. The frame stamp is renewed even when nothing is sent, since use alone keeps an entry alive.
GLTexture& GLRenderer::TextureFor(const Texture* t, bool whiteFallback) {
  if (!t) return whiteFallback ? white_ : clear_;
  CachedTexture& c = textures_[t];
  c.lastFrame = frame_;
  if (c.gl.version != t->Version()) {
    const RectInt sent = c.gl.UploadRegion(*t);
    c.gl.Upload(*t);
    ++stats_.textureUploads;
    // Four bytes a texel: a changed region of 64 by 32 counts as 8192 bytes.
    stats_.textureUploadBytes += 4L * sent.width * sent.height;
  }
  return c.gl;
}

// Caches meshes as TextureFor does textures. Upload records the version even for a mesh it
// rejects, so the warning comes once per version and not every frame; callers must check
// `drawable`.
GLRenderer::CachedMesh* GLRenderer::MeshFor(const Mesh& m) {
  CachedMesh& c = meshes_[&m];
  c.lastFrame = frame_;
  if (c.gl.version != m.Version()) {
    c.drawable = c.gl.Upload(m, meshScratch_);
    ++stats_.meshUploads;
    if (!c.drawable) log::warn("renderer: a mesh of {} vertices has indices past its end; not drawn", m.VertexCount());
  }
  return &c;
}

// Runs at the end of a frame, when the entries just used have an age of 0. Erasing an entry also
// releases its GL objects, so the context must be current.
void GLRenderer::Sweep() {
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = frame_ - it->second.lastFrame > kKeepFrames ? meshes_.erase(it) : std::next(it);
  for (auto it = textures_.begin(); it != textures_.end();)
    it = frame_ - it->second.lastFrame > kKeepFrames ? textures_.erase(it) : std::next(it);
}

void GLRenderer::ReadPixels(int width, int height, std::vector<Color32>& out) {
  out.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Rows are packed without padding, to match the tightly sized `out`. GL delivers the bottom row
  // first.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // The screen has no transparency; blending leaves partial alpha behind.
  for (Color32& c : out) c.a = 255;
}

}  // namespace ws
