#include "woodturning/PieceTitle.h"

#include <cctype>

#include "progress/LocalizeManager.h"

namespace ws {
namespace {

const std::string* Row(const std::string& key) {
  if (!LocalizeManager::IsInstanceExisting()) return nullptr;
  const std::string* text = LocalizeManager::Instance()->GetTextString(key);
  return text && !text->empty() ? text : nullptr;
}

}  // namespace

std::string PieceTitle::Of(std::string_view id) {
  const std::string full(id);
  if (const std::string* text = Row("piece_" + full)) return *text;
  std::string shape = full;
  while (!shape.empty() && (std::isdigit(static_cast<unsigned char>(shape.back())) || shape.back() == '_'))
    shape.pop_back();
  if (const std::string* text = Row("piece_" + shape)) return *text;
  std::string out;
  for (char c : shape) out += c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace ws
