#include "engine/Shader.h"

#include <deque>
#include <unordered_map>

namespace ws {

namespace {
struct NameTable {
  std::unordered_map<std::string, int> ids;
  // A deque keeps the names in place while it grows, so PropertyName's
  // reference and the map's views stay valid.
  std::deque<std::string> names;
};
NameTable& Table() {
  static NameTable table;
  return table;
}
}  // namespace

int Shader::PropertyToID(std::string_view name) {
  NameTable& t = Table();
  if (auto it = t.ids.find(std::string(name)); it != t.ids.end()) return it->second;
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string empty;
  const NameTable& t = Table();
  if (id < 0 || id >= static_cast<int>(t.names.size())) return empty;
  return t.names[static_cast<size_t>(id)];
}

}  // namespace ws
