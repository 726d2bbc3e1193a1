#pragma once
// Draws the scene with OpenGL: each camera's renderers (see RenderList), then
// the interface on top. CPU meshes and textures are copied to the GPU when
// their version moves; the copies are dropped a short while after their CPU
// object was last drawn, so the cache never outlives what it mirrors by long.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"
#include "platform/GLMesh.h"
#include "platform/GLShaderLibrary.h"
#include "platform/GLTexture.h"
#include "platform/GLUIBuffers.h"
#include "platform/RenderList.h"

namespace ws {

class Camera;
class Mesh;
class PropertySheet;
class Scene;
class Texture;

// What the last frame cost, for tests and the benchmark.
struct GLFrameStats {
  int drawCalls = 0;
  int meshUploads = 0;
  int textureUploads = 0;
  // Texel bytes those uploads sent.
  long textureUploadBytes = 0;
  int uiBatches = 0;
};

class GLRenderer {
 public:
  // Frames a GPU copy survives without being drawn.
  static constexpr int kKeepFrames = 30;
  // Backdrop when the scene has no camera: the workshop's warm cream.
  static constexpr Color kDefaultBackground{0.965f, 0.922f, 0.867f, 1};

  GLRenderer() = default;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;
  ~GLRenderer();

  // Builds the interface's program; false with the reason in `error`. The GL
  // context must be current, here and in every call below.
  bool Init(GLSLDialect dialect, std::string& error);
  // Draws one frame of `scene` (nullptr: the backdrop only) into the bound
  // framebuffer of fbWidth x fbHeight pixels. The interface is laid out in
  // Screen pixels and scaled to the framebuffer.
  void Render(const Scene* scene, int fbWidth, int fbHeight);
  // Why nothing is drawn any more: a material's program did not build (they are built
  // after the first frame, or in it when it shows the 3D view); empty while all is well.
  const std::string& error() const { return error_; }
  // Reads the bound framebuffer as opaque RGBA8 rows from the bottom.
  static void ReadPixels(int width, int height, std::vector<Color32>& out);
  // Deletes every GL object; call before the context goes.
  void Shutdown();

  const GLFrameStats& stats() const { return stats_; }
  size_t cachedMeshCount() const { return meshes_.size(); }
  size_t cachedTextureCount() const { return textures_.size(); }

 private:
  struct CachedMesh {
    GLMesh gl;
    bool drawable = false;
    int lastFrame = 0;
  };
  struct CachedTexture {
    GLTexture gl;
    int lastFrame = 0;
  };

  void DrawCamera(const Scene& scene, const Camera& camera, int fbWidth, int fbHeight, bool clearedAlready);
  // Sends the meshes and pictures a hidden camera would draw, without drawing.
  void KeepCamera(const Scene& scene, const Camera& camera);
  void DrawOne(const DrawItem& item, const Matrix4x4& view, const Matrix4x4& proj, const Color& background);
  void ApplyProperties(const GLProgram& program, const PropertySheet& material, const PropertySheet* block);
  // Draws uiList_, built for this frame.
  void DrawInterface(int fbWidth, int fbHeight);
  GLTexture& TextureFor(const Texture* t, bool whiteFallback);
  CachedMesh* MeshFor(const Mesh& m);
  void Sweep();

  bool ready_ = false;
  std::string error_;
  int frame_ = 0;
  GLShaderLibrary shaders_;
  GLFrameStats stats_;
  RenderList list_;
  std::vector<const Camera*> cameras_;
  std::unordered_map<const Mesh*, CachedMesh> meshes_;
  std::unordered_map<const Texture*, CachedTexture> textures_;
  std::vector<float> meshScratch_;
  GLTexture white_, clear_;
  UIRenderer uiBuilder_;
  UIDrawList uiList_;
  GLUIBuffers uiBuffers_;
  unsigned lastProgram_ = 0;
};

}  // namespace ws
