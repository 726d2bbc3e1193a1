/*
 * Keeps a set of live text components so that a language change can refresh them all through
 * LocalizeManager.
 */
#include "progress/TextLocalize.h"

#include <vector>

#include "progress/LocalizeManager.h"

namespace ws {

// Also covers a component destroyed without OnDestroy; a second erase does nothing.
TextLocalize::~TextLocalize() { instances.erase(this); }

void TextLocalize::Awake() {
  instances.insert(this);
  if (!key.empty() && LocalizeManager::IsInstanceExisting()) {
    if (LocalizeManager* m = LocalizeManager::Instance(); m && m->IsReady()) UpdateText();
  }
}

void TextLocalize::OnDestroy() { instances.erase(this); }

void TextLocalize::UpdateText() {
  if (!textComponent || !LocalizeManager::IsInstanceExisting()) return;
  LocalizeManager* m = LocalizeManager::Instance();
  if (!m) return;
  // A missing or empty translation leaves the text already shown.
  if (const std::string* s = m->GetTextString(key); s && !s->empty()) textComponent->text = *s;
}

void TextLocalize::UpdateInstances() {
  // A copy: an update may not change the set, but keep the walk safe anyway.
  std::vector<TextLocalize*> live(instances.begin(), instances.end());
  // Components without a text target return early from UpdateText.
  for (TextLocalize* t : live) t->UpdateText();
}

}  // namespace ws
