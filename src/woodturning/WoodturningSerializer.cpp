/*
 * Moves a turned piece between the scene, the player record and a picture file. Save collects and
 * checks everything first, writes the picture, and touches the record last, so every early return
 * leaves the record alone. Load goes the other way, setting the edge, then the skin's material,
 * then the picture, which is read from disk at most once per record entry. Both take their file
 * path from GetTexturePath, which gives none for an id that is not plain.
 */
#include "woodturning/WoodturningSerializer.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PngCodec.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "progress/WoodturningProductData.h"
#include "woodturning/WoodShapeController.h"

namespace ws {

namespace {

constexpr size_t kMaxIdLength = 64;

// Stored ids may be hostile (huge, control characters): the log shows only plain ones.
std::string Printable(std::string_view id) {
  // An id that is not plain appears only as its length, for example <200 characters>.
  return WoodturningSerializer::IsPlainId(id) ? std::string(id) : fmt::format("<{} characters>", id.size());
}

void LogRefused(std::string_view what, std::string_view id) {
  log::warn("{}: the design id {} is not a plain name; nothing is read or written for it", what, Printable(id));
}

}  // namespace

WoodturningSerializer::WoodturningSerializer(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

bool WoodturningSerializer::IsPlainId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  // With no dots, slashes or spaces allowed, the id cannot name another folder. The ranges are
  // spelled out so that the result does not depend on the locale.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::optional<std::string> WoodturningSerializer::GetTexturePath(std::string_view id) const {
  if (!IsPlainId(id)) return std::nullopt;
  // With the folder "data" and the id "oak-1" this gives "data/woodturning_oak-1.png".
  return dataFolder_ + "/woodturning_" + std::string(id) + ".png";
}

std::shared_ptr<Texture2D> WoodturningSerializer::toTexture2D(RenderTexture& rTex) {
  auto image = std::make_shared<Texture2D>(rTex.width(), rTex.height());
  // ReadPixels reads whichever target is active, so rTex is made active for the read and the
  // caller's target is put back afterwards.
  RenderTexture* previous = Graphics::GetRenderTarget();
  Graphics::SetRenderTarget(&rTex);
  image->ReadPixels({0, 0, rTex.width(), rTex.height()}, 0, 0);
  image->Apply();
  Graphics::SetRenderTarget(previous);
  return image;
}

bool WoodturningSerializer::Save(WoodShapeController& shapeController, std::string_view id) const {
  if (!UserData::current) {
    log::warn("Keeping a piece: no player record is loaded");
    return false;
  }
  return Save(shapeController, id, *UserData::current);
}

bool WoodturningSerializer::Save(WoodShapeController& shapeController, std::string_view id, UserData& record) const {
  const std::optional<std::string> path = GetTexturePath(id);
  if (!path) {
    LogRefused("Keeping a piece", id);
    return false;
  }
  // The record is changed only once everything else has worked, so a refused or failed
  // keep leaves it exactly as it was.
  WoodturningProductData piece;
  // Built as a separate object so that Fault can judge the complete piece before the record is
  // involved.
  piece.id = std::string(id);
  piece.skinId = shapeController.GetSkinId();
  piece.edges.assign(shapeController.Edge().begin(), shapeController.Edge().end());
  if (const std::string fault = piece.Fault(); !fault.empty()) {
    log::warn("Keeping {}: {}; nothing is kept", Printable(id), fault);
    return false;
  }
  const auto& kept = record.woodturingProductDatas;
  // The limit applies to new designs only: with the record full, keeping a design it already holds
  // still works.
  const bool isNew = std::none_of(kept.begin(), kept.end(), [&](const auto& p) { return p.id == id; });
  if (isNew && kept.size() >= UserData::kMaxKeptPieces) {
    log::warn("Keeping {}: {} pieces are kept already, the most there may be; nothing is kept", Printable(id),
              kept.size());
    return false;
  }
  RenderTexture* paint = shapeController.GetPaintTexture();
  if (!paint) {
    log::warn("Keeping {}: the piece carries no paint texture; nothing is kept", Printable(id));
    return false;
  }
  const std::shared_ptr<Texture2D> picture = toTexture2D(*paint);
  // The file is written before the record changes; if that fails, the record does not point to a
  // shape whose picture was never stored.
  if (!PngCodec::EncodeToFile(*path, picture->width(), picture->height(), picture->Pixels())) return false;

  // From here on nothing returns false. The entry for the id is found, or appended when new, and
  // its id is already set by the lookup.
  WoodturningProductData& stored = record.GetWoodturningProductData(id);
  stored.skinId = std::move(piece.skinId);
  stored.edges = std::move(piece.edges);
  // Refreshed in place: a material showing the old picture holds its address.
  if (stored.paintTexture) {
    // The size is set before the pixels, as the new picture may differ in size from the old. With
    // no cached picture nothing is needed here: the next LoadPaintTexture reads the new file.
    stored.paintTexture->Reinitialize(picture->width(), picture->height());
    stored.paintTexture->SetPixels32(picture->Pixels());
    stored.paintTexture->Apply();
  }
  return true;
}

const std::shared_ptr<Texture2D>& WoodturningSerializer::LoadPaintTexture(WoodturningProductData& productData) const {
  if (productData.paintTexture) return productData.paintTexture;
  auto picture = std::make_shared<Texture2D>(kPictureSize, kPictureSize);
  if (const std::optional<std::string> path = GetTexturePath(productData.id)) {
    // A missing file shows blank without a word; a damaged one is logged by the codec.
    std::error_code ec;
    // The error_code form of exists does not throw on a file system error; such an error counts as
    // a missing file.
    const PngImage image = std::filesystem::exists(*path, ec) ? PngCodec::DecodeFile(*path) : PngImage{};
    if (!image.empty()) {
      // The picture takes the file's own size; kPictureSize matters only for the blank one.
      picture->Reinitialize(image.width, image.height);
      picture->SetPixels32(image.pixels);
      picture->Apply();
      log::info("reload {}", *path);
    }
  } else {
    LogRefused("Showing a kept piece", productData.id);
  }
  // The blank picture is cached too, so a missing file is looked for once, and a later Save
  // refreshes this same object.
  productData.paintTexture = std::move(picture);
  return productData.paintTexture;
}

void WoodturningSerializer::Load(WoodShapeController& shapeController, WoodturningProductData& productData) const {
  // The edge is set before the skin is looked up, so a piece with an unknown skin still shows its
  // shape.
  shapeController.SetEdge(productData.edges);
  const ItemDataCollection* catalogue = ItemDataCollection::Instance();
  const ItemDataLog* logItem = catalogue ? catalogue->GetLog("log_" + productData.skinId) : nullptr;
  if (!logItem || !logItem->mainMaterial) {
    log::warn("Showing kept piece {}: no log skin {} in the catalogue; its look is left as it was",
              Printable(productData.id), Printable(productData.skinId));
    return;
  }
  if (auto* renderer = shapeController.GetComponent<Renderer>()) renderer->SetMaterial(logItem->mainMaterial);
  static const int paintTexId = Shader::PropertyToID("_PaintTex");
  // The material gets a bare pointer; the shared pointer cached in productData keeps the picture
  // alive, so the entry must outlast its use here.
  logItem->mainMaterial->SetTexture(paintTexId, LoadPaintTexture(productData).get());
}

}  // namespace ws
