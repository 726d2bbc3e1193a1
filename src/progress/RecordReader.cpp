/*
 * Copies fields of a JSON object into typed variables, refusing values that do not fit instead of
 * converting them. Each Read looks up its key, leaves the target alone if the key is absent, and
 * records the field's path if the value is wrong. Lists are built aside and moved into place only
 * when complete. Lists of records use a child reader for each element, whose wrong fields are
 * added to the parent's.
 */
#include "progress/RecordReader.h"

#include <cmath>
#include <limits>

#include "progress/WoodturningProductData.h"

namespace ws {

using nlohmann::ordered_json;

RecordReader::RecordReader(const ordered_json& object, std::string path) : object_(object), path_(std::move(path)) {}

const ordered_json* RecordReader::Find(const char* key) const {
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void RecordReader::Wrong(const char* key) { wrong_.push_back(path_.empty() ? key : path_ + "." + key); }

bool RecordReader::ToInt32(const ordered_json& v, int32_t& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
    out = static_cast<int32_t>(u);
    return true;
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(i);
    return true;
  }
  return false;
}

bool RecordReader::ToFloat(const ordered_json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // The range is checked before narrowing, since a double such as 1e39 has no float value.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

void RecordReader::Read(const char* key, int32_t& out) {
  const ordered_json* v = Find(key);
  if (v && !ToInt32(*v, out)) Wrong(key);
}

void RecordReader::Read(const char* key, bool& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  if (v->is_boolean())
    out = v->get<bool>();
  else
    Wrong(key);
}

void RecordReader::Read(const char* key, std::string& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  if (v->is_string())
    out = v->get_ref<const std::string&>();
  else
    Wrong(key);
}

// One bad element refuses the whole list: [1, "a"] leaves `out` as it was and names the field
// once.
void RecordReader::Read(const char* key, std::vector<int32_t>& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  std::vector<int32_t> list;
  bool ok = v->is_array();
  if (ok) {
    list.reserve(v->size());
    for (const auto& e : *v) {
      int32_t i = 0;
      if (!(ok = ToInt32(e, i))) break;
      list.push_back(i);
    }
  }
  if (ok)
    out = std::move(list);
  else
    Wrong(key);
}

void RecordReader::Read(const char* key, std::vector<std::string>& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  std::vector<std::string> list;
  bool ok = v->is_array();
  if (ok) {
    list.reserve(v->size());
    for (const auto& e : *v) {
      if (!(ok = e.is_string())) break;
      list.push_back(e.get<std::string>());
    }
  }
  if (ok)
    out = std::move(list);
  else
    Wrong(key);
}

void RecordReader::Read(const char* key, std::vector<Vector2>& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  std::vector<Vector2> list;
  bool ok = v->is_array();
  if (ok) {
    list.reserve(v->size());
    for (const auto& e : *v) {
      Vector2 p{0.0f, 0.0f};
      // A missing coordinate is 0, as for any missing field.
      auto x = e.is_object() ? e.find("x") : e.end();
      auto y = e.is_object() ? e.find("y") : e.end();
      // The object test must come first: for a non-object both iterators are end(), which would
      // otherwise pass as (0, 0). {"y": 2} gives (0, 2).
      ok = e.is_object() && (x == e.end() || ToFloat(*x, p.x)) && (y == e.end() || ToFloat(*y, p.y));
      if (!ok) break;
      list.push_back(p);
    }
  }
  if (ok)
    out = std::move(list);
  else
    Wrong(key);
}

void RecordReader::Read(const char* key, std::deque<WoodturningProductData>& out) {
  const ordered_json* v = Find(key);
  if (!v) return;
  bool ok = v->is_array();
  // A non-object element refuses the whole list, but a wrong field inside an element does not:
  // that field keeps its default and the record stays.
  if (ok)
    for (const auto& e : *v)
      if (!(ok = e.is_object())) break;
  if (!ok) {
    Wrong(key);
    return;
  }
  std::deque<WoodturningProductData> list;
  for (size_t i = 0; i < v->size(); ++i) {
    // With path "a" and key "list", the third element's path is "a.list[2]".
    std::string path = (path_.empty() ? std::string() : path_ + ".") + key + "[" + std::to_string(i) + "]";
    RecordReader element((*v)[i], std::move(path));
    list.emplace_back().ReadFrom(element);
    // The child's names already carry the full path, so they are added unchanged.
    wrong_.insert(wrong_.end(), element.wrong_.begin(), element.wrong_.end());
  }
  out = std::move(list);
}

}  // namespace ws
