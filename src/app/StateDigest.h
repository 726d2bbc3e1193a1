#pragma once
// The fingerprints a recording and its replay compare: the player record as
// stored, the level's dump, every scene object's place, and every render
// texture in use (the paint), each a 64-bit hash in hex.
#include <map>
#include <string>
#include <nlohmann/json.hpp>

namespace ws {

class RenderTexture;
class Scene;

struct StateParts {
  std::string record, level, scene, paint;
  // "record:level:scene:paint", what a recording keeps per frame.
  std::string Joined() const { return record + ":" + level + ":" + scene + ":" + paint; }
  // The name of the first part that differs from `other` ("record", ...), or empty.
  std::string FirstDifference(const StateParts& other) const;
  static StateParts FromJoined(const std::string& joined);
};

class StateDigest {
 public:
  // This frame's parts of `scene`.
  StateParts Frame(const Scene& scene);
  // The end of a run: {"record", "level", "textures": {name#index: hash}}.
  nlohmann::ordered_json End(const Scene* scene);

 private:
  std::string TextureHash(const RenderTexture& texture);

  // Hashing a 512 x 512 texture costs more than a frame; a texture's hash is
  // kept until its version moves.
  struct Cached {
    uint64_t version = 0;
    std::string hash;
  };
  std::map<const RenderTexture*, Cached> textures_;
};

}  // namespace ws
