#pragma once
// The name a target piece is shown by.
#include <string>
#include <string_view>

namespace ws {

class PieceTitle {
 public:
  // The language table's "piece_<id>" ("piece_bottle_02"), else its
  // "piece_<shape>" ("piece_bottle"), in the chosen language or else in
  // English; without a table, the shape in capitals ("EGG CUP").
  // Pieces that share a shape carry a row of their own, so no two read alike.
  static std::string Of(std::string_view id);
};

}  // namespace ws
