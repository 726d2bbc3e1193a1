#include "app/StateDigest.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/RenderTexture.h"
#include "engine/RenderTexturePool.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/StateHash.h"
#include "engine/Time.h"
#include "level/LevelHandler.h"
#include "progress/UserData.h"

namespace ws {
namespace {

std::string Hex(uint64_t v) { return fmt::format("{:016x}", v); }

uint64_t RecordHash() {
  StateHash h;
  if (UserData::current)
    UserData::current->AddTo(h);
  else
    h.Add(std::string_view("null"));
  return h.value();
}

template <class T>
void Append(std::string& bytes, const T& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

std::string StateParts::Joined() const {
  return fmt::format("{:016x}:{:016x}:{:016x}:{:016x}", record, level, scene, paint);
}

std::string StateParts::FirstDifference(const StateParts& other) const {
  if (record != other.record) return "record";
  if (level != other.level) return "level";
  if (scene != other.scene) return "scene";
  if (paint != other.paint) return "paint";
  return {};
}

std::optional<StateParts> StateParts::FromJoined(std::string_view joined) {
  StateParts p;
  uint64_t* parts[] = {&p.record, &p.level, &p.scene, &p.paint};
  const char* at = joined.data();
  const char* end = joined.data() + joined.size();
  for (size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ':') return std::nullopt;
      ++at;
    }
    const auto [next, ec] = std::from_chars(at, end, *parts[i], 16);
    if (ec != std::errc() || next - at != 16) return std::nullopt;
    at = next;
  }
  if (at != end) return std::nullopt;
  return p;
}

uint64_t StateDigest::TextureHash(const RenderTexture& t) {
  for (const Cached& c : textures_)
    if (c.texture == &t && c.version == t.Version()) {
      scratch_.push_back(c);
      return c.hash;
    }
  StateHash h;
  h.AddValue(t.width());
  h.AddValue(t.height());
  h.AddValues(t.Pixels());
  h.AddValues(t.DepthPixels());
  scratch_.push_back({&t, t.Version(), h.value()});
  return scratch_.back().hash;
}

const LevelHandler* StateDigest::FindLevel(const Scene& scene) {
  // A level added later stands after this one among the components, so while
  // this one lives it is still the first the scene's search would find.
  if (level_ && !level_->IsDestroying()) return level_.Get();
  if (noneAt_ == Scene::ComponentsAdded()) return nullptr;
  // Built-in players keep their level inactive at times; it still counts.
  LevelHandler* level = scene.FindObjectOfType<LevelHandler>(true);
  level_ = Handle<LevelHandler>(level);
  noneAt_ = level ? std::optional<uint64_t>() : Scene::ComponentsAdded();
  return level;
}

uint64_t StateDigest::LevelHash(const Scene* scene) {
  const LevelHandler* level = scene ? FindLevel(*scene) : nullptr;
  StateHash h;
  if (level)
    level->AddTo(h);
  else
    h.Add(std::string_view("null"));
  return h.value();
}

void StateDigest::AddPoses(const Transform& t, const Pose& parent) {
  const std::string& name = t.sceneObject().name;
  bytes_.append(name.c_str(), name.size() + 1);  // with its terminating zero
  Append(bytes_, t.sceneObject().activeSelf());
  Append(bytes_, parent.linear * t.localPosition + parent.translation);
  const Quaternion rotation = parent.rotation * t.localRotation;
  Append(bytes_, rotation);
  // Nothing under a switched-off object draws or updates; from the frame it
  // is switched on again, its objects count again.
  if (!t.sceneObject().activeSelf() || t.children().empty()) return;
  // The parent's map times this one's (translate, rotate, scale): one 3 x 3 product.
  glm::mat3 local = glm::mat3_cast(t.localRotation);
  local[0] *= t.localScale.x;
  local[1] *= t.localScale.y;
  local[2] *= t.localScale.z;
  const Pose world{parent.linear * local, parent.linear * t.localPosition + parent.translation, rotation};
  for (const Transform* child : t.children()) AddPoses(*child, world);
}

uint64_t StateDigest::SceneHash(const Scene& scene) {
  bytes_.clear();
  Append(bytes_, Time::frameCount);
  Append(bytes_, Time::time);
  // One walk from the roots down: each world pose from its parent's, once.
  for (const auto& o : scene.objects())
    if (!o->transform().parent()) AddPoses(o->transform(), Pose{});
  // The whole buffer in one pass: the hash runs at memory speed.
  StateHash h;
  h.Add(std::span(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size()));
  return h.value();
}

StateParts StateDigest::Frame(const Scene& scene) {
  StateParts p;
  p.record = RecordHash();
  p.level = LevelHash(&scene);
  p.scene = SceneHash(scene);
  StateHash paint;
  scratch_.clear();
  for (const RenderTexture* t : RenderTexturePool::Instance().InUse()) paint.AddValue(TextureHash(*t));
  std::swap(textures_, scratch_);
  p.paint = paint.value();
  return p;
}

nlohmann::ordered_json StateDigest::End(const Scene* scene) {
  nlohmann::ordered_json end;
  end["record"] = Hex(RecordHash());
  end["level"] = Hex(LevelHash(scene));
  nlohmann::ordered_json textures = nlohmann::ordered_json::object();
  int index = 0;
  scratch_.clear();
  // Named and numbered: the pool hands out unnamed ones too.
  for (const RenderTexture* t : RenderTexturePool::Instance().InUse())
    textures[t->name + "#" + std::to_string(index++)] = Hex(TextureHash(*t));
  std::swap(textures_, scratch_);
  end["textures"] = textures;
  return end;
}

}  // namespace ws
