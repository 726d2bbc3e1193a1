/*
 * Looks a piece's title up in the language table, first by full id and then by shape, and builds
 * one from the id when neither row has text.
 */
#include "woodturning/PieceTitle.h"

#include <cctype>

#include "progress/LanguageType.h"
#include "progress/LocalizeManager.h"

namespace ws {
namespace {

// The chosen language's text, else the table's English one (no language is
// chosen until the player picks one).
const std::string* Row(const std::string& key) {
  if (!LocalizeManager::IsInstanceExisting()) return nullptr;
  const LocalizeManager& table = *LocalizeManager::Instance();
  if (const std::string* text = table.GetTextString(key); text && !text->empty()) return text;
  constexpr auto kEnglish = static_cast<size_t>(LanguageType::English);
  // Column 0 of a row is its key; the size check skips rows too short to have an English column.
  for (const auto& row : table.data)
    if (row.size() > kEnglish && row[0] == key && !row[kEnglish].empty()) return &row[kEnglish];
  return nullptr;
}

}  // namespace

std::string PieceTitle::Of(std::string_view id) {
  const std::string full(id);
  if (const std::string* text = Row("piece_" + full)) return *text;
  std::string shape = full;
  // "bottle_02" loses "2", "0" and "_" and leaves "bottle"; digits inside the name stay.
  while (!shape.empty() && (std::isdigit(static_cast<unsigned char>(shape.back())) || shape.back() == '_'))
    shape.pop_back();
  if (const std::string* text = Row("piece_" + shape)) return *text;
  std::string out;
  for (char c : shape) out += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace ws
