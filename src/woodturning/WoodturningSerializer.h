#pragma once
// Keeps finished turned pieces and shows them again: the shape and skin go
// into the player record, the paint picture into "woodturning_<id>.png" in
// the data folder. Only a plain design id (letters, digits, '_', '-', 1 to 64
// characters) ever becomes part of a file name; any other id is refused with
// one log line and nothing is read or written for it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

class RenderTexture;
class Texture2D;
class UserData;
class WoodShapeController;
class WoodturningProductData;

class WoodturningSerializer {
 public:
  // Side of the blank picture a piece without a readable picture shows.
  static constexpr int kPictureSize = 512;

  // `dataFolder`: where the pictures live (the game's data folder).
  explicit WoodturningSerializer(std::string dataFolder);

  // Keeps the piece `shapeController` shows under design `id` in `record`: first its "_PaintTex"
  // render texture is written as the picture (replacing an earlier one whole), then its edge
  // and skin replace those of the record for `id` (appended when new). The record's picture
  // cache, when filled, is refreshed in place (bound materials keep a valid texture). False,
  // with one log line and the record untouched, when `id` is refused, the piece has no paint
  // texture or lies outside WoodturningProductData's limits, a new design would pass
  // UserData::kMaxKeptPieces, or the picture cannot be written. The caller saves the record.
  bool Save(WoodShapeController& shapeController, std::string_view id, UserData& record) const;
  // The same on UserData::current; false when no record is loaded.
  bool Save(WoodShapeController& shapeController, std::string_view id) const;

  // Shows `productData` on `shapeController`: its edge, the main material of the catalogue's log
  // "log_" + skinId and the picture bound as that material's "_PaintTex" (an unknown skin
  // leaves the look as it was, with one log line). The material is shared, so every piece in
  // that skin shows this picture until a level binds its own paint again.
  void Load(WoodShapeController& shapeController, WoodturningProductData& productData) const;

  // The record's picture, read from its file on the first call of the run and cached in
  // `productData.paintTexture`; a blank kPictureSize square when the id is refused or the file
  // is missing or does not decode. Lives as long as the record.
  const std::shared_ptr<Texture2D>& LoadPaintTexture(WoodturningProductData& productData) const;

  // "<dataFolder>/woodturning_<id>.png", or none when `id` is not a plain design id.
  std::optional<std::string> GetTexturePath(std::string_view id) const;

  // A new RGBA8 image of `rTex` read back through the active target (restored afterwards).
  static std::shared_ptr<Texture2D> toTexture2D(RenderTexture& rTex);
  // Letters, digits, '_' and '-' only, 1 to 64 characters.
  static bool IsPlainId(std::string_view id);

 private:
  std::string dataFolder_;
};

}  // namespace ws
