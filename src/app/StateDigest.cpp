#include "app/StateDigest.h"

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

std::string HashText(std::string_view text) {
  StateHash h;
  h.Add(text);
  return h.Hex();
}

std::string RecordText() { return UserData::current ? UserData::current->ToJson() : std::string("null"); }

std::string LevelText(const Scene* scene) {
  // Built-in players keep their level inactive at times; it still counts.
  const LevelHandler* level = scene ? scene->FindObjectOfType<LevelHandler>(true) : nullptr;
  return level ? level->Dump().dump() : std::string("null");
}

}  // namespace

std::string StateParts::FirstDifference(const StateParts& other) const {
  if (record != other.record) return "record";
  if (level != other.level) return "level";
  if (scene != other.scene) return "scene";
  if (paint != other.paint) return "paint";
  return {};
}

StateParts StateParts::FromJoined(const std::string& joined) {
  StateParts p;
  std::string* parts[] = {&p.record, &p.level, &p.scene, &p.paint};
  size_t start = 0;
  for (std::string* part : parts) {
    const size_t colon = joined.find(':', start);
    *part = joined.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return p;
}

std::string StateDigest::TextureHash(const RenderTexture& t) {
  Cached& c = textures_[&t];
  if (c.hash.empty() || c.version != t.Version()) {
    StateHash h;
    h.AddValue(t.width());
    h.AddValue(t.height());
    const auto pixels = t.Pixels();
    h.Add(std::span(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size_bytes()));
    const auto depth = t.DepthPixels();
    h.Add(std::span(reinterpret_cast<const unsigned char*>(depth.data()), depth.size_bytes()));
    c = {t.Version(), h.Hex()};
  }
  return c.hash;
}

StateParts StateDigest::Frame(const Scene& scene) {
  StateParts p;
  p.record = HashText(RecordText());
  p.level = HashText(LevelText(&scene));
  StateHash objects;
  objects.AddValue(Time::frameCount);
  objects.AddValue(Time::time);
  for (const auto& o : scene.objects()) {
    objects.Add(o->name);
    objects.AddValue(o->activeSelf());
    const Vector3 pos = o->transform().position();
    const Quaternion rot = o->transform().rotation();
    objects.AddValue(pos);
    objects.AddValue(rot);
  }
  p.scene = objects.Hex();
  StateHash paint;
  for (const RenderTexture* t : RenderTexturePool::Instance().InUse()) paint.Add(TextureHash(*t));
  p.paint = paint.Hex();
  return p;
}

nlohmann::ordered_json StateDigest::End(const Scene* scene) {
  nlohmann::ordered_json end;
  end["record"] = HashText(RecordText());
  end["level"] = HashText(LevelText(scene));
  nlohmann::ordered_json textures = nlohmann::ordered_json::object();
  int index = 0;
  // Named and numbered: the pool hands out unnamed ones too.
  for (const RenderTexture* t : RenderTexturePool::Instance().InUse())
    textures[t->name + "#" + std::to_string(index++)] = TextureHash(*t);
  end["textures"] = textures;
  return end;
}

}  // namespace ws
