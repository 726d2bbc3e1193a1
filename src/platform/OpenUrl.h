#pragma once
// Opens an address in the system's browser (or store app), the one place the
// game leaves for the outside. False, with a log line, when it cannot.
#include <string>

namespace ws {

bool OpenUrl(const std::string& url);

}  // namespace ws
