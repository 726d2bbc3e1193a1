#pragma once
// Reads the fields of one stored JSON object into a record. A field whose key
// is absent keeps its value; a field whose value has the wrong type keeps its
// value too and is named in wrongFields(), so the caller can log it and keep
// the original text. Keys nobody reads are ignored.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace ws {

class WoodturningProductData;

class RecordReader {
 public:
  // `object` must outlive the reader; `path` prefixes the names in wrongFields().
  RecordReader(const nlohmann::ordered_json& object, std::string path = {});

  void Read(const char* key, int32_t& out);
  void Read(const char* key, bool& out);
  void Read(const char* key, std::string& out);
  void Read(const char* key, std::vector<int32_t>& out);
  void Read(const char* key, std::vector<std::string>& out);
  void Read(const char* key, std::vector<Vector2>& out);
  void Read(const char* key, std::deque<WoodturningProductData>& out);

  // "field" or "list[2].field" for every value that had the wrong type.
  const std::vector<std::string>& wrongFields() const { return wrong_; }

  // Numbers of the stored form: an integer that fits 32 bits; any finite number as float.
  static bool ToInt32(const nlohmann::ordered_json& v, int32_t& out);
  static bool ToFloat(const nlohmann::ordered_json& v, float& out);

 private:
  const nlohmann::ordered_json* Find(const char* key) const;
  void Wrong(const char* key);

  const nlohmann::ordered_json& object_;
  std::string path_;
  std::vector<std::string> wrong_;
};

}  // namespace ws
