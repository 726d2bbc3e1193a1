#pragma once
// Writes and reads a bare array as {"Items": [...]}, the form the stored data uses.
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace ws {

template <class T>
class JsonArrayWrapper {
 public:
  struct Wrapper {
    std::vector<T> Items;

    friend void to_json(nlohmann::json& j, const Wrapper& w) { j = nlohmann::json{{"Items", w.Items}}; }
    friend void from_json(const nlohmann::json& j, Wrapper& w) { j.at("Items").get_to(w.Items); }
  };

  // JSON text of {"Items": array}; compact, or indented by four spaces when `prettyPrint`.
  static std::string ToJson(std::span<const T> array, bool prettyPrint = false) {
    nlohmann::json j = nlohmann::json::object();
    j["Items"] = nlohmann::json::array();
    for (const T& item : array) j["Items"].push_back(item);
    return prettyPrint ? j.dump(4) : j.dump();
  }
  static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
    return ToJson(std::span<const T>(array), prettyPrint);
  }

  // The Items of such text; an empty array (and one log line) for text that is not
  // an object holding an "Items" array of T.
  static std::vector<T> FromJson(std::string_view json) {
    try {
      const nlohmann::json j = nlohmann::json::parse(json);
      const auto it = j.is_object() ? j.find("Items") : j.end();
      if (it == j.end() || !it->is_array()) {
        log::warn("JsonArrayWrapper: no \"Items\" array in the text");
        return {};
      }
      return it->template get<std::vector<T>>();
    } catch (const std::exception& e) {
      log::warn("JsonArrayWrapper: unreadable text: {}", e.what());
      return {};
    }
  }
};

}  // namespace ws
