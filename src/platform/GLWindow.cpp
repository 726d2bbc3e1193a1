/*
 * Opens an SDL window with a GL context, presents frames through it and tears both down. Open()
 * goes through the requests in order and returns the first window whose context has the wanted
 * dialect and version, gathering a reason for each failed attempt. Swap() leaves a fence behind
 * each frame and waits on it at the next swap. That fence belongs to the context, so Close()
 * deletes fence, context and window in that order.
 */
#include "platform/GLWindow.h"

#include <SDL2/SDL.h>
#include "platform/GL.h"

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/Log.h"

namespace ws {
namespace {

// One context to try. Versions compare as major * 10 + minor, so 3.3 is 33 and 3.0 is 30.
struct ContextRequest {
  int profile;
  int major, minor;
  int minimumVersion;  // as epoxy_gl_version() reports it
  GLSLDialect dialect;
};

#if defined(__EMSCRIPTEN__)
// WebGL 2 is GLES 3.0.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 30, GLSLDialect::ES300},
};

void ContextVersion(bool& desktop, int& version) {
  desktop = false;
  version = 30;
}
#else
// Minimums only: drivers hand out the newest compatible version.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, 33, GLSLDialect::Desktop330},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, 30, GLSLDialect::ES300},
};

void ContextVersion(bool& desktop, int& version) {
  desktop = epoxy_is_desktop_gl();
  version = epoxy_gl_version();
}
#endif

// A frame that takes longer than this is given up on waiting for, not hung on.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;

}  // namespace

GLWindow::~GLWindow() { Close(); }

// The fence moves along with the context it belongs to, and the emptied source has nothing left
// for its destructor to delete.
GLWindow::GLWindow(GLWindow&& o) noexcept
    : window_(std::exchange(o.window_, nullptr)),
      context_(std::exchange(o.context_, nullptr)),
      lastFrameDone_(std::exchange(o.lastFrameDone_, nullptr)),
      dialect_(o.dialect_),
      description_(std::move(o.description_)) {}

GLWindow& GLWindow::operator=(GLWindow&& o) noexcept {
  if (this != &o) {
    // Frees what this window already holds, which the assignments below would otherwise leak.
    Close();
    window_ = std::exchange(o.window_, nullptr);
    context_ = std::exchange(o.context_, nullptr);
    lastFrameDone_ = std::exchange(o.lastFrameDone_, nullptr);
    dialect_ = o.dialect_;
    description_ = std::move(o.description_);
  }
  return *this;
}

// The handles are nulled, so a second call, such as the destructor's after an explicit Close(),
// does nothing.
void GLWindow::Close() {
  if (lastFrameDone_) glDeleteSync(static_cast<GLsync>(lastFrameDone_));
  lastFrameDone_ = nullptr;
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Mesa's DRI driver keeps a few allocations in its own globals and is unloaded
// when the display goes (SDL_Quit): at exit the leak checker then sees them
// unreachable, in a library it can no longer name. Kept loaded, they stay
// reachable, and every other leak is still reported.
void PinGraphicsDriver() {
  // Visits the loaded libraries; returning 0 from the callback lets the walk go on to the next
  // one.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* path = info->dlpi_name;
        const size_t n = path ? std::strlen(path) : 0;
        // The suffix is 7 characters long. RTLD_NOLOAD takes only a library that is already
        // loaded, and RTLD_NODELETE marks it to stay.
        if (n > 7 && std::strcmp(path + n - 7, "_dri.so") == 0 && dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
          log::debug("graphics driver {} stays loaded until exit", path);
        return 0;
      },
      nullptr);
}
#else
void PinGraphicsDriver() {}
#endif

}  // namespace

GLWindow GLWindow::Open(const GLWindowDef& def, std::string& error) {
  GLWindow w;
  std::string reasons;
  for (const ContextRequest& r : kRequests) {
    // Clears what the previous attempt set, such as the forward-compatible flag, which only the
    // core request uses.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    if (r.profile == SDL_GL_CONTEXT_PROFILE_CORE)
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // The window is made anew for each attempt, after the attributes, because SDL picks its pixel
    // format from them at creation.
    SDL_Window* win =
        SDL_CreateWindow(def.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!win) {
      reasons += std::string(reasons.empty() ? "" : "; ") + "window: " + SDL_GetError();
      continue;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
      reasons += std::string(reasons.empty() ? "" : "; ") + (r.dialect == GLSLDialect::ES300 ? "GLES " : "GL ") +
                 std::to_string(r.major) + "." + std::to_string(r.minor) + ": " + SDL_GetError();
      SDL_DestroyWindow(win);
      continue;
    }
    SDL_GL_MakeCurrent(win, ctx);
    bool desktop = false;
    int version = 0;
    ContextVersion(desktop, version);
    // A desktop context must answer the desktop request and an ES context the ES request, since
    // dialect_ has to fit the context.
    const bool dialectMatches = desktop == (r.dialect == GLSLDialect::Desktop330);
    if (!dialectMatches || version < r.minimumVersion) {
      reasons += std::string(reasons.empty() ? "" : "; ") + "context version " + std::to_string(version / 10) + "." +
                 std::to_string(version % 10) + " is too old";
      SDL_GL_DeleteContext(ctx);
      SDL_DestroyWindow(win);
      continue;
    }
    // The driver is loaded by now, as a context exists; an earlier search could miss it.
    PinGraphicsDriver();
    w.window_ = win;
    w.context_ = ctx;
    w.dialect_ = r.dialect;
    const auto* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w.description_ = std::string(ver ? ver : "?") + " on " + (renderer ? renderer : "?");
    // Where the driver refuses vsync, the interval is set to 0 explicitly.
    if (def.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!def.vsync) SDL_GL_SetSwapInterval(0);
    return w;
  }
  error = reasons.empty() ? "no OpenGL context" : reasons;
  return w;
}

void GLWindow::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }

void GLWindow::WindowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }

void GLWindow::Swap() {
  SDL_GL_SwapWindow(window_);
#if defined(__EMSCRIPTEN__)
  // The browser shows the frame when the callback returns and paces the next one;
  // WebGL allows no waiting on a fence.
  return;
#endif
  // The third swap waits for the second frame's fence, for example; the first has none to wait
  // for. The wait ends after a second at most, and the fence is deleted whether it signalled or
  // not.
  if (lastFrameDone_) {
    auto previous = static_cast<GLsync>(lastFrameDone_);
    glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(previous);
  }
  // Signals once the GPU has finished the commands issued so far, this frame's included.
  lastFrameDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
}

}  // namespace ws
