#pragma once
// Move-only owner of the SDL window and its GL context: OpenGL 3.3 core or
// newer, else OpenGL ES 3.0 or newer (what EGL-only drivers offer). The
// caller has initialised SDL's video subsystem.
#include <string>

#include "platform/GLProgram.h"

struct SDL_Window;

namespace ws {

struct GLWindowDef {
  int width = 540;
  int height = 1170;
  const char* title = "Woodshop";
  bool resizable = true;
  bool vsync = true;
};

class GLWindow {
 public:
  GLWindow() = default;
  ~GLWindow();
  GLWindow(GLWindow&& other) noexcept;
  GLWindow& operator=(GLWindow&& other) noexcept;
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  // Opens the window and makes its context current; an empty owner and the
  // reason in `error` when no suitable context can be made.
  static GLWindow Open(const GLWindowDef& def, std::string& error);

  explicit operator bool() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_; }
  GLSLDialect dialect() const { return dialect_; }
  // "OpenGL 4.5 (Mesa ...)" and the like, for the log.
  const std::string& description() const { return description_; }
  // Framebuffer pixels (larger than the window size on high-DPI screens).
  void DrawableSize(int& w, int& h) const;
  // Window size in the units mouse events use.
  void WindowSize(int& w, int& h) const;
  // Shows the frame. At most one frame stays queued behind it: a driver whose
  // swap does not wait (a pbuffer, software GL) would otherwise pile up frames
  // without bound, and their memory with them.
  void Swap();
  // Deletes the context and the window.
  void Close();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  void* lastFrameDone_ = nullptr;  // the fence after the previous frame
  GLSLDialect dialect_ = GLSLDialect::Desktop330;
  std::string description_;
};

}  // namespace ws
