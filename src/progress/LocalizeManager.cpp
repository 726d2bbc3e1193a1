/*
 * Turns the tab-separated text of the language table into rows and serves one language's texts by
 * key. The text is checked as a whole, split into lines and cells, and rows of the wrong width are
 * dropped. Choosing a language copies its column into a map and then refreshes the registered
 * texts, which read back from that map. The table must therefore be read before a language is
 * chosen.
 */
#include "progress/LocalizeManager.h"

#include <cassert>
#include <cstdint>
#include <unordered_set>

#include "engine/Log.h"
#include "progress/TextLocalize.h"

namespace ws {

namespace {

// The lead byte gives the number n of bytes to follow and the top bits of cp; each following byte
// adds six bits. C3 A9 starts with cp = 3 and ends at 0xE9, while C0 80 ends at 0 and is refused
// as overlong.
bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      // A continuation byte where a character should start, or a lead byte of 0xF8 and above.
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// Accepts LF, CR and CRLF as one break each. The results are views into `text`, which must outlive
// them; "a\n" gives "a" and an empty last line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

void LocalizeManager::BuildLanguageData() {
  // Set before the checks, so Start does not read a refused table a second time.
  built_ = true;
  data.clear();
  std::string_view text = textAsset;
  // A byte order mark left in place would become part of the first row's key.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!IsValidUtf8(text)) {
    log::error("language table: not UTF-8 text; the authored texts stay");
    return;
  }
  std::vector<std::string_view> lines = SplitLines(text);
  // The line break that ends the file's last line makes no row.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  // Empty text still splits into one empty line, which would otherwise be reported as a bad row.
  if (text.empty()) lines.clear();

  std::vector<std::vector<std::string>> rows;
  rows.reserve(lines.size());
  for (size_t r = 0; r < lines.size(); ++r) {
    std::vector<std::string> cells;
    std::string_view line = lines[r];
    size_t start = 0;
    // Runs one step past the end so that the last cell, which has no tab after it, is stored too.
    for (size_t i = 0; i <= line.size(); ++i) {
      if (i == line.size() || line[i] == '\t') {
        cells.emplace_back(line.substr(start, i - start));
        start = i + 1;
      }
    }
    // One bad row costs only its own texts, not the whole table.
    if (cells.size() != static_cast<size_t>(kLanguageColumns)) {
      log::warn("language table: line {} (key \"{}\") has {} cell(s), not {}; skipped", r + 1, cells.front(),
                cells.size(), kLanguageColumns);
      continue;
    }
    rows.push_back(std::move(cells));
  }
  std::unordered_set<std::string_view> keys;
  // Repeated rows stay in `data`; this only reports them.
  for (const auto& row : rows)
    if (!keys.insert(row[0]).second) log::warn("language table: key \"{}\" repeats; the first row wins", row[0]);
  data = std::move(rows);
}

void LocalizeManager::CurrentLanguage(LanguageType language) {
  if (language == currentLanguage) return;
  const int column = static_cast<int>(language);
  assert(column >= 0 && column < kLanguageColumns && "no such language");
  currentLanguage = language;
  currentData.clear();
  // try_emplace keeps the first row of a repeated key. The column index fits because each kept row
  // has exactly kLanguageColumns cells.
  for (const auto& row : data) currentData.try_emplace(row[0], row[static_cast<size_t>(column)]);
  ++rebuildCount;
  TextLocalize::UpdateInstances();
}

// The pointer is good only until the next language change, which clears the map.
const std::string* LocalizeManager::GetTextString(std::string_view key) const {
  auto it = currentData.find(std::string(key));
  return it == currentData.end() ? nullptr : &it->second;
}

}  // namespace ws
