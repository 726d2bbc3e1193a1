/*
 * Feeds a JSON tree to the hash depth first, each value led by its type tag, so a null still
 * counts and an integer 1 differs from a float 1.
 */
#include "engine/StateHash.h"

#include <nlohmann/json.hpp>

namespace ws {

void StateHash::AddJson(const nlohmann::ordered_json& j) {
  using Type = nlohmann::ordered_json::value_t;
  AddValue(static_cast<uint8_t>(j.type()));
  switch (j.type()) {
    case Type::object:
      AddValue(static_cast<uint64_t>(j.size()));
      // Members go in stored order, so the same keys inserted in another order give another hash.
      for (const auto& [key, value] : j.items()) {
        Add(key);
        AddJson(value);
      }
      break;
    case Type::array:
      AddValue(static_cast<uint64_t>(j.size()));
      for (const auto& value : j) AddJson(value);
      break;
    case Type::string: Add(j.get_ref<const std::string&>()); break;
    case Type::boolean: AddValue(j.get<bool>()); break;
    case Type::number_integer: AddValue(j.get<int64_t>()); break;
    case Type::number_unsigned: AddValue(j.get<uint64_t>()); break;
    case Type::number_float: AddValue(j.get<double>()); break;
    default: break;
  }
}

}  // namespace ws
