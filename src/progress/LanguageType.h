#pragma once
// The languages of the language table; the number is the table's column.
namespace ws {

enum class LanguageType {
  None = 0,
  English = 1,
  Vietnamese = 2,
  French = 3,
  Japanese = 4,
  Korean = 5,
  Chinese = 6,
  Dutch = 7,
  German = 8,
  Italian = 9,
  Portuguese = 10,
  Russian = 11,
  Spanish = 12,
  Indonesian = 13,
};

inline constexpr int kLanguageColumns = 14;

}  // namespace ws
