#pragma once
// The fingerprints a recording and its replay compare: the player record as
// stored, the level's dump, every scene object's place, and every render
// texture in use (the paint), each a 64-bit hash. Taken after every frame of
// a recorded run, so each part is fed whole buffers at memory speed and a
// texture is hashed again only when its version moves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace ws {

class LevelHandler;
class RenderTexture;
class Scene;
class Transform;

struct StateParts {
  uint64_t record = 0, level = 0, scene = 0, paint = 0;
  bool operator==(const StateParts&) const = default;
  // "record:level:scene:paint" in hex, what a recording keeps per frame.
  std::string Joined() const;
  // The name of the first part that differs from `other` ("record", ...), or empty.
  std::string FirstDifference(const StateParts& other) const;
  // nullopt when `joined` is not four hex hashes joined by colons.
  static std::optional<StateParts> FromJoined(std::string_view joined);
};

class StateDigest {
 public:
  // This frame's parts of `scene`.
  StateParts Frame(const Scene& scene);
  // The end of a run: {"record", "level", "textures": {name#index: hash}}.
  nlohmann::ordered_json End(const Scene* scene);

 private:
  const LevelHandler* FindLevel(const Scene& scene);
  uint64_t LevelHash(const Scene* scene);
  uint64_t SceneHash(const Scene& scene);
  // A world pose: the affine map from an object's space to the world's, and its rotation.
  struct Pose {
    glm::mat3 linear{1};
    Vector3 translation{0};
    Quaternion rotation{1, 0, 0, 0};
  };
  void AddPoses(const Transform& t, const Pose& parent);
  uint64_t TextureHash(const RenderTexture& texture);

  struct Cached {
    const RenderTexture* texture = nullptr;
    uint64_t version = 0;
    uint64_t hash = 0;
  };
  // The textures in use at the last look; any other is forgotten.
  std::vector<Cached> textures_;
  std::vector<Cached> scratch_;
  // This frame's objects, their names and world poses, hashed in one go.
  std::string bytes_;
  // The level found last, or when a search last found none.
  Handle<LevelHandler> level_;
  std::optional<uint64_t> noneAt_;
};

}  // namespace ws
