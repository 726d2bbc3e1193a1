#pragma once
// The language table and the chosen language. Rows are lines of
// tab-separated cells: the key, then one text per language (14 cells). The
// table is read when the manager starts; texts change only when a language
// is chosen, which nothing in the game does yet.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "progress/LanguageType.h"
#include "util/SingletonComponent.h"

namespace ws {

class LocalizeManager : public SingletonComponent<LocalizeManager> {
 public:
  // Largest table file read (the shipped one is about 5 kB).
  static constexpr size_t kMaxFileBytes = 4u << 20;
  // The table's whole text (set by the scene from assets/lang.tsv).
  std::string textAsset;
  // The rows in order, each its cells; empty when the table was refused.
  std::vector<std::vector<std::string>> data;

  // Reads the table unless the scene has read it already (once, so a damaged row logs one line).
  void Start() override {
    if (!built_) BuildLanguageData();
  }

  // Reads `textAsset` into `data`. A damaged table (not UTF-8, or a row that
  // has not 14 cells) logs one line and leaves `data` empty, so every text
  // keeps its authored wording.
  void BuildLanguageData();

  LanguageType CurrentLanguage() const { return currentLanguage; }
  // Chooses a language and updates every registered text; the same language again does nothing.
  void CurrentLanguage(LanguageType language);
  // The chosen language's text for `key`, or nullptr.
  const std::string* GetTextString(std::string_view key) const;
  bool IsReady() const { return isReady; }

  // How many times a language change rebuilt the texts (for tests and the dump).
  int rebuildCount = 0;

 private:
  LanguageType currentLanguage = LanguageType::None;
  std::unordered_map<std::string, std::string> currentData;
  bool isReady = false;
  bool built_ = false;
};

}  // namespace ws
