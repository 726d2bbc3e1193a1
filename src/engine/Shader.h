#pragma once
// Shader property names turned into numbers once, so materials look them up
// by int. The ids are process-wide and never change while the program runs.
#include <string>
#include <string_view>

namespace ws {

class Shader {
 public:
  // The id of a property name ("_MainTex" ...); the same name always gives
  // the same id, distinct names distinct ids.
  static int PropertyToID(std::string_view name);
  // The name behind an id; empty for an id never handed out.
  static const std::string& PropertyName(int id);
};

}  // namespace ws
