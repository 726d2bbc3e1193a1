#pragma once
// The debug log: short lines through spdlog. Use ws::log::info("...{}", x).
#include <spdlog/spdlog.h>

namespace ws::log {
using spdlog::debug;
using spdlog::error;
using spdlog::info;
using spdlog::warn;
}  // namespace ws::log
