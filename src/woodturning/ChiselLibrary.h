#pragma once
// The chisels as data (assets/chisels.json): per chisel its id, its blades (one or
// more convex polygons in the chisel's frame, the tip upward) and its speed
// parameters. Looked up by id by the cut step and, later, by the catalogue.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "progress/ChiselTemplate.h"

namespace ws {

class ChiselLibrary {
 public:
  struct Definition {
    std::string id;
    // Convex, counter-clockwise polygons in the chisel's frame.
    std::vector<std::vector<Vector2>> blades;
    Vector2 minClipRange{0.03f, 0.03f};
    float currentSpeed = 1;
    float targetSpeed = 1;
    float speedLerpParam = 40;
  };

  // Largest chisel file read (the shipped one is about 2 kB).
  static constexpr size_t kMaxFileBytes = 1u << 20;
  // Reads `file`; a broken file or chisel gets one log line and is left out (never throws).
  static ChiselLibrary Load(const std::filesystem::path& file);
  // Parses JSON text; `source` names it in log lines.
  static ChiselLibrary Parse(std::string_view text, std::string_view source);

  // The chisel of `id`, or nullptr.
  const ChiselTemplate* Find(std::string_view id) const;
  const Definition* FindDefinition(std::string_view id) const;
  const std::vector<Definition>& definitions() const { return definitions_; }
  int GetCount() const { return static_cast<int>(definitions_.size()); }

  // The template that builds a chisel of `definition`: a kinematic body with the Chisel and
  // one trigger child per blade.
  static Template MakeTemplate(const Definition& definition);

 private:
  std::vector<Definition> definitions_;
  std::vector<ChiselTemplate> templates_;
};

}  // namespace ws
