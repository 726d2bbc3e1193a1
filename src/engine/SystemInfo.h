#pragma once
// What the game may ask about the device it runs on.
#include <string>

namespace ws {

struct SystemInfo {
  // The graphics interface in use: "CPU" headless, the window's GL flavour otherwise.
  static inline std::string graphicsDeviceType = "CPU";
};

}  // namespace ws
