/*
 * Builds the item catalogue from JSON text and answers lookups by id. Load reads a size-limited
 * file and hands its text to Parse, which goes through the item kinds with ForEachKind and lets
 * Loader::ReadList fill each list. For each entry a fresh EntryReader reads the shared base
 * fields, then the ReadOwn overload for the item's type reads the rest, finding assets by name
 * through ItemAssetSource. A problem refuses just that entry, with a line in the log and the
 * report. The getters return pointers into the lists, valid only while the collection lives and
 * its lists stay unchanged.
 */
#include "progress/ItemDataCollection.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "engine/BoundedFile.h"
#include "engine/Log.h"
#include "progress/ItemAssetSource.h"
#include "progress/ItemDataCollectionProxy.h"

namespace ws {

namespace {

using nlohmann::json;

// Scans in list order and returns the first match, or nullptr. ReadList refuses duplicate ids, so
// in a loaded list the first match is the only one.
template <class T>
const T* FindById(const std::vector<T>& items, std::string_view id) {
  for (const T& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

// Takes #RRGGBB or #RRGGBBAA in either letter case. `out` is written only on success, so a
// caller's default survives a bad text.
bool ParseHexColor(const std::string& hex, Color& out) {
  if (hex.size() != 7 && hex.size() != 9) return false;
  if (hex[0] != '#') return false;
  // Alpha starts at 1, so a colour with six digits comes out opaque.
  float c[4] = {0, 0, 0, 1};
  // Seven characters give (7 - 1) / 2 = 3 channels, nine give 4.
  for (size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
    int v = 0;
    for (size_t k = 0; k < 2; ++k) {
      const char ch = hex[1 + 2 * i + k];
      int n = -1;
      if (ch >= '0' && ch <= '9') n = ch - '0';
      if (ch >= 'a' && ch <= 'f') n = ch - 'a' + 10;
      if (ch >= 'A' && ch <= 'F') n = ch - 'A' + 10;
      if (n < 0) return false;
      // "80" becomes 8, then 8 * 16 + 0 = 128, which is stored as 128 / 255, about 0.502.
      v = v * 16 + n;
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

// A number that fits a float; 1e400 and 1e39 do not.
bool Finite(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The range is tested on the double, because casting a value beyond a float's range is undefined
  // behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads one entry; the first problem found is kept in `error` and the entry is refused.
class EntryReader {
 public:
  EntryReader(const json& j, const ItemAssetSource& assets) : j_(j), assets_(assets) {}

  // An empty error text means no problem so far, so a text given to Fail must not be empty.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  // Runs before ReadOwn. "id" is required, while a missing "currencyType" or "amount" is read as
  // 0.
  void Base(ItemData& item) {
    item.id = String("id");
    if (ok() && item.id.empty()) Fail("\"id\" is empty");
    const int64_t stored = Int("currencyType", 0);
    if (auto kind = UnlockCurrencyFromStored(stored))
      item.currencyType = *kind;
    else
      Fail(fmt::format("\"currencyType\" {} is no unlock kind", stored));
    // Kept in 64 bits until the range is checked: 4294967297 is refused here, where a bare cast to
    // 32 bits would turn it into 1.
    const int64_t amount = Int("amount", 0);
    // A negative price would pay the player for unlocking.
    if (amount < 0 || amount > INT32_MAX)
      Fail(fmt::format("\"amount\" {} is out of range", amount));
    else
      item.amount = static_cast<int32_t>(amount);
  }

  // For required texts. A failure returns an empty string, which a valid entry can also hold, so
  // callers tell the two apart with ok().
  std::string String(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end()) {
      Fail(fmt::format("\"{}\" is missing", key));
      return {};
    }
    if (!it->is_string()) {
      Fail(fmt::format("\"{}\" is not a text", key));
      return {};
    }
    return it->get<std::string>();
  }

  // For optional numbers: a missing key gives the fallback without an error, but a value of the
  // wrong type fails the entry. 2.0 counts as the wrong type, since JSON text with a decimal point
  // is parsed as a float.
  int64_t Int(const char* key, int64_t fallback) {
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    if (!it->is_number_integer()) {
      Fail(fmt::format("\"{}\" is not a whole number", key));
      return fallback;
    }
    return it->get<int64_t>();
  }

  Vector2 Vec2(const char* key, Vector2 fallback) {
    auto it = j_.find(key);
    if (it == j_.end()) return fallback;
    float x = 0, y = 0;
    // The size is tested before the elements are read, so a short array is never indexed past its
    // end.
    if (!it->is_array() || it->size() != 2 || !Finite((*it)[0], x) || !Finite((*it)[1], y)) {
      Fail(fmt::format("\"{}\" is not [x, y]", key));
      return fallback;
    }
    return {x, y};
  }

  // Returns white on failure so that reading can go on; the entry is refused by then, and the
  // white does not reach the catalogue. `what` names the place in the error text.
  Color ColorAt(const json& v, const char* what) {
    Color c{1, 1, 1, 1};
    if (!v.is_string() || !ParseHexColor(v.get<std::string>(), c)) Fail(fmt::format("{} is not a #RRGGBB(AA) colour", what));
    return c;
  }

  Color ColorField(const char* key) {
    auto it = j_.find(key);
    if (it == j_.end()) {
      Fail(fmt::format("\"{}\" is missing", key));
      return {1, 1, 1, 1};
    }
    return ColorAt(*it, fmt::format("\"{}\"", key).c_str());
  }

  std::shared_ptr<Texture2D> Texture(const char* key) {
    const std::string name = String(key);
    // ok() is also false after a problem in an earlier field, so once an entry has failed no more
    // assets are looked up for it.
    if (!ok()) return nullptr;
    auto t = assets_.FindTexture(name);
    if (!t) Fail(fmt::format("missing picture \"{}\" ({})", name, key));
    return t;
  }
  Sprite SpriteField(const char* key) { return Sprite::Create(Texture(key)); }

  std::shared_ptr<Material> MaterialField(const char* key) {
    const std::string name = String(key);
    if (!ok()) return nullptr;
    auto m = assets_.FindMaterial(name);
    if (!m) Fail(fmt::format("missing material \"{}\" ({})", name, key));
    return m;
  }

  Template TemplateField(const char* key) {
    const std::string name = String(key);
    if (!ok()) return {};
    const Template* t = assets_.FindTemplate(name);
    // A template that is known but empty is refused like a missing one.
    if (!t || !*t) {
      Fail(fmt::format("missing template \"{}\" ({})", name, key));
      return {};
    }
    return *t;
  }

  ChiselTemplate ChiselField(const char* key) {
    const std::string name = String(key);
    if (!ok()) return {};
    const ChiselTemplate* t = assets_.FindChisel(name);
    if (!t) {
      Fail(fmt::format("missing chisel \"{}\" ({})", name, key));
      return {};
    }
    // The copy brings the template's own id, which LookupId and GetChisel use instead of the
    // item's id.
    return *t;
  }

  std::vector<Color> Colors(const char* key) {
    std::vector<Color> out;
    auto it = j_.find(key);
    // An empty list is refused too, so a loaded palette has at least one colour.
    if (it == j_.end() || !it->is_array() || it->empty()) {
      Fail(fmt::format("\"{}\" is not a list of colours", key));
      return out;
    }
    for (const json& v : *it) out.push_back(ColorAt(v, fmt::format("an entry of \"{}\"", key).c_str()));
    return out;
  }

  // {"colors": [["#hex", t] ...], "alphas": [[a, t] ...]} (alphas optional).
  Gradient GradientField(const char* key) {
    Gradient g;
    auto it = j_.find(key);
    if (it == j_.end() || !it->is_object()) {
      Fail(fmt::format("\"{}\" is missing or not an object", key));
      return g;
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    auto c = it->find("colors");
    // At least one colour key is required; alphas may be left out.
    if (c == it->end() || !c->is_array() || c->empty()) {
      Fail(fmt::format("\"{}\" has no \"colors\"", key));
      return g;
    }
    for (const json& k : *c) {
      float time = 0;
      if (!k.is_array() || k.size() != 2 || !Finite(k[1], time)) {
        Fail(fmt::format("a colour key of \"{}\" is not [\"#hex\", time]", key));
        return g;
      }
      colors.push_back({.color = ColorAt(k[0], "a gradient colour"), .time = time});
    }
    if (auto a = it->find("alphas"); a != it->end()) {
      if (!a->is_array()) {
        Fail(fmt::format("\"alphas\" of \"{}\" is not a list", key));
        return g;
      }
      for (const json& k : *a) {
        float alpha = 0, time = 0;
        if (!k.is_array() || k.size() != 2 || !Finite(k[0], alpha) || !Finite(k[1], time)) {
          Fail(fmt::format("an alpha key of \"{}\" is not [alpha, time]", key));
          return g;
        }
        alphas.push_back({.alpha = alpha, .time = time});
      }
    } else {
      // Without "alphas" one key of alpha 1 at time 0 is set, so two colour keys and no alphas
      // make a gradient that is opaque throughout.
      alphas.push_back({.alpha = 1, .time = 0});
    }
    g.SetKeys(std::move(colors), std::move(alphas));
    return g;
  }

 private:
  const json& j_;
  const ItemAssetSource& assets_;
  std::string error_;
};

// The ReadOwn overloads are chosen at compile time by the item's type, and the quoted names are
// the JSON keys. They need no checks between fields, because the reader remembers the first
// failure and ReadList tests it afterwards. A new item kind needs its own overload here.
void ReadOwn(EntryReader& r, ItemDataWoodBoard& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.barkTexture = r.Texture("barkTexture");
  i.barkNormalMap = r.Texture("barkNormalMap");
  i.woodTexture = r.Texture("woodTexture");
  i.woodNormalMap = r.Texture("woodNormalMap");
}
void ReadOwn(EntryReader& r, ItemDataLathe& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.latheMachine = r.TemplateField("latheMachine");
}
void ReadOwn(EntryReader& r, ItemDataSander& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.sanderTool = r.TemplateField("sanderTool");
}
void ReadOwn(EntryReader& r, ItemDataLaser& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.laserController = r.TemplateField("laserController");
}
void ReadOwn(EntryReader& r, ItemDataChisel& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.chisel = r.ChiselField("chisel");
}
void ReadOwn(EntryReader& r, ItemDataLog& i) {
  i.icon = r.SpriteField("icon");
  i.mainMaterial = r.MaterialField("mainMaterial");
  i.peerMaterial = r.MaterialField("peerMaterial");
}
void ReadOwn(EntryReader& r, ItemDataTable& i) {
  i.iconSprite = r.SpriteField("iconSprite");
  i.texture = r.Texture("texture");
  // Both are optional: without them the table keeps no offset and a scale of 1.
  i.offset = r.Vec2("offset", {0, 0});
  i.scale = r.Vec2("scale", {1, 1});
}
void ReadOwn(EntryReader& r, ItemDataPattern& i) {
  i.texture = r.Texture("texture");
  i.scale = r.Vec2("scale", {1, 1});
}
void ReadOwn(EntryReader& r, ItemDataDecal& i) { i.decalSprite = r.SpriteField("decalSprite"); }
void ReadOwn(EntryReader& r, ItemDataColor& i) { i.color = r.ColorField("color"); }
void ReadOwn(EntryReader& r, ItemDataColorPalette& i) { i.colors = r.Colors("colors"); }
void ReadOwn(EntryReader& r, ItemDataColorGradient& i) { i.gradient = r.GradientField("gradient"); }

// The id the kind's lookup matches.
const std::string& LookupId(const ItemData& i) { return i.id; }
// Two chisel items with different ids can name the same template; they then share a lookup id, and
// ReadList refuses the second.
const std::string& LookupId(const ItemDataChisel& i) { return i.chisel.id; }

// Holds references for the length of one Parse call; the lists it reads add to the same report.
struct Loader {
  std::string_view source;
  const ItemAssetSource& assets;
  ItemDataCollection::LoadReport& report;

  void Refuse(std::string line) {
    // Logged first, because the next line moves the text away.
    log::error("{}", line);
    report.errors.push_back(std::move(line));
  }

  template <class T>
  void ReadList(const json& root, const char* key, std::vector<T>& out) {
    auto it = root.find(key);
    // A kind absent from the file is not an error; its list stays empty.
    if (it == root.end()) return;
    if (!it->is_array()) {
      Refuse(fmt::format("{}: \"{}\" is not a list; none of its items loaded", source, key));
      return;
    }
    // The sets belong to one list, so the same id may appear under two different kinds.
    std::unordered_set<std::string> ids, lookupIds;
    for (size_t index = 0; index < it->size(); ++index) {
      const json& e = (*it)[index];
      std::string name = fmt::format("{}[{}]", key, index);
      if (!e.is_object()) {
        Refuse(fmt::format("{}: {} is not an object; left out", source, name));
        continue;
      }
      // Only for messages: entry 2 of list "k" with id "oak" is called k[2] "oak". The type is
      // checked here because Base has not looked at the id yet.
      if (auto id = e.find("id"); id != e.end() && id->is_string()) name += fmt::format(" \"{}\"", id->get<std::string>());
      EntryReader r(e, assets);
      T item;
      r.Base(item);
      if (r.ok()) ReadOwn(r, item);
      if (r.ok() && ids.count(item.id)) r.Fail(fmt::format("duplicate id \"{}\"", item.id));
      // For kinds other than chisels the lookup id is the item id, already checked above, so this
      // test can only catch chisels.
      if (r.ok() && lookupIds.count(LookupId(item)))
        r.Fail(fmt::format("duplicate chisel \"{}\"", LookupId(item)));
      if (!r.ok()) {
        Refuse(fmt::format("{}: {}: {}; left out", source, name, r.error()));
        continue;
      }
      // Ids are recorded only for accepted entries, so a refused entry does not block a later
      // valid one with the same id. This must come before the move below, which empties the item's
      // texts.
      ids.insert(item.id);
      lookupIds.insert(LookupId(item));
      out.push_back(std::move(item));
      ++report.loaded;
    }
  }
};

}  // namespace

// Returns nullptr when there is no proxy or the proxy holds no collection, so callers must check.
ItemDataCollection* ItemDataCollection::Instance() {
  ItemDataCollectionProxy* proxy = ItemDataCollectionProxy::Instance();
  return proxy ? proxy->itemDataCollection.get() : nullptr;
}

const ItemDataWoodBoard* ItemDataCollection::GetWoodBoard(std::string_view id) const { return FindById(itemDataWoodBoards, id); }
const ItemDataSander* ItemDataCollection::GetSander(std::string_view id) const { return FindById(itemDataSanders, id); }
const ItemDataLathe* ItemDataCollection::GetLathe(std::string_view id) const { return FindById(itemDataLathes, id); }
const ItemDataLaser* ItemDataCollection::GetLaser(std::string_view id) const { return FindById(itemDataLasers, id); }
// Matches the template's id, not the item's, so FindById does not fit here.
const ItemDataChisel* ItemDataCollection::GetChisel(std::string_view id) const {
  for (const ItemDataChisel& item : itemDataChisels)
    if (item.chisel.id == id) return &item;
  return nullptr;
}
const ItemDataLog* ItemDataCollection::GetLog(std::string_view id) const { return FindById(itemDataLogs, id); }
const ItemDataTable* ItemDataCollection::GetTable(std::string_view id) const { return FindById(itemDataTables, id); }
const ItemDataPattern* ItemDataCollection::GetPattern(std::string_view id) const { return FindById(itemDataPatterns, id); }
const ItemDataDecal* ItemDataCollection::GetDecal(std::string_view id) const { return FindById(itemDataDecals, id); }
const ItemDataColor* ItemDataCollection::GetColor(std::string_view id) const { return FindById(itemDataColors, id); }
const ItemDataColorPalette* ItemDataCollection::GetColorPalette(std::string_view id) const {
  return FindById(itemDataColorPalettes, id);
}
const ItemDataColorGradient* ItemDataCollection::GetColorGradient(std::string_view id) const {
  return FindById(itemDataColorGradients, id);
}

size_t ItemDataCollection::ItemCount() const {
  size_t n = 0;
  // The lambda is generic because each list has its own element type.
  ForEachKind([&n](const char*, const auto& list) { n += list.size(); });
  return n;
}

ItemDataCollection ItemDataCollection::Load(const std::filesystem::path& file, const ItemAssetSource& assets,
                                            LoadReport* report) {
  std::string error;
  const auto text = BoundedFile::Read(file, kMaxFileBytes, error);
  if (!text) {
    LoadReport local;
    // Without a caller's report the lines go to a local one, so the code below needs no null
    // checks.
    LoadReport& r = report ? *report : local;
    r.errors.push_back(fmt::format("{} {}; the catalogue is empty", file.string(), error));
    log::error("{}", r.errors.back());
    return {};
  }
  // Messages name the file without its folders.
  return Parse(*text, file.filename().string(), assets, report);
}

ItemDataCollection ItemDataCollection::Parse(std::string_view text, std::string_view source,
                                             const ItemAssetSource& assets, LoadReport* report) {
  LoadReport local;
  // Errors and counts are added without clearing, so a report passed to two loads holds the
  // results of both.
  LoadReport& r = report ? *report : local;
  Loader loader{source, assets, r};
  ItemDataCollection c;
  // With exceptions off, malformed text gives a discarded value, which the next test turns into an
  // empty catalogue.
  const json root = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded() || !root.is_object()) {
    loader.Refuse(fmt::format("{}: not a JSON object; the catalogue is empty", source));
    return c;
  }
  // Unknown keys are reported so that a misspelt kind does not vanish silently; the known kinds
  // still load.
  for (auto it = root.begin(); it != root.end(); ++it) {
    bool known = false;
    // The result is gathered with "or" because the visit does not stop at a match; a plain
    // assignment would keep only the last kind's answer.
    c.ForEachKind([&](const char* key, const auto&) { known = known || it.key() == key; });
    if (!known) loader.Refuse(fmt::format("{}: unknown item kind \"{}\"; left out", source, it.key()));
  }
  // `auto&` lets ReadList deduce the item type from each list, and through it the matching
  // ReadOwn.
  c.ForEachKind([&](const char* key, auto& list) { loader.ReadList(root, key, list); });
  if (r.ok())
    log::info("{}: {} items", source, r.loaded);
  else
    log::warn("{}: {} items loaded, {} refused; the game goes on with the valid ones", source, r.loaded,
              r.errors.size());
  return c;
}

}  // namespace ws
