#pragma once
// A translatable text: shows the chosen language's text for its key, and
// keeps its authored wording when there is none.
#include <string>
#include <unordered_set>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace ws {

class TextLocalize : public Component {
 public:
  Handle<Text> textComponent;
  std::string key;

  ~TextLocalize() override;
  void Awake() override;
  void OnDestroy() override;

  // Puts the current text for `key` into `textComponent` when there is a non-empty one.
  void UpdateText();
  // Updates every live TextLocalize.
  static void UpdateInstances();
  static size_t InstanceCount() { return instances.size(); }

 private:
  static inline std::unordered_set<TextLocalize*> instances;
};

}  // namespace ws
