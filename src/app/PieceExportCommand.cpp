/*
 * Turns one kept piece from the saved game into a model file without starting the game. Run checks
 * the id, reads the stored record, finds the piece, builds the model's bytes in memory and writes
 * them last, so a failure before that leaves the output path untouched. Each failure prints one
 * line and returns its exit status: 2 when the piece cannot be found or read, 1 when the model
 * cannot be made or written.
 */
#include "app/PieceExportCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "content/art/GameAssets.h"
#include "engine/Log.h"
#include "platform/DataFolder.h"
#include "platform/SqliteStoredSettings.h"
#include "progress/ItemDataCollection.h"
#include "progress/UserData.h"
#include "woodturning/LatheRig.h"
#include "woodturning/PieceExporter.h"
#include "woodturning/WoodturningSerializer.h"

#ifndef WOODSHOP_ASSETS_DIR
#define WOODSHOP_ASSETS_DIR "assets"
#endif

namespace ws {

namespace {

int Fail(int status, const std::string& why) {
  std::fprintf(stderr, "woodshop: %s\n", why.c_str());
  return status;
}

}  // namespace

int PieceExportCommand::Run(const AppOptions& options) {
  const std::string& id = options.exportPiece;
  // The id names a file in the data folder: only a plain one goes further (and is echoed).
  if (!WoodturningSerializer::IsPlainId(id))
    return Fail(2, "--export-piece needs a plain design id (letters, digits, '_' and '-', 1 to 64 characters)");
  const std::string dataDir = options.dataDir.empty() ? DataFolder::DefaultPath() : options.dataDir;
  const std::string database = dataDir + "/" + SqliteStoredSettings::kFileName;
  std::error_code ec;
  // Checked before Open, which creates a database where there is none; asking for a piece must not
  // leave an empty game behind.
  if (!std::filesystem::is_regular_file(database, ec)) return Fail(2, "no kept piece " + id + ": no saved game in " + dataDir);
  const auto settings = SqliteStoredSettings::Open(database);
  if (!settings) return Fail(2, "no kept piece " + id + ": the saved game in " + dataDir + " cannot be opened");
  std::string error;
  std::vector<std::string> damaged;
  const auto record = UserData::FromJson(settings->GetString(UserData::kStoredKey), error, &damaged);
  if (!record) return Fail(2, "no kept piece " + id + ": the saved record cannot be read (" + error + ")");
  // The first record of an id is the one the game shows (a damaged record may hold copies).
  const auto& kept = record->woodturingProductDatas;
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const WoodturningProductData& p) { return p.id == id; });
  // A damaged piece is left out of the record as read, so it is never exported.
  if (found == kept.end() && !damaged.empty())
    return Fail(2, fmt::format("no kept piece {} in {} (damaged and skipped: {})", id, dataDir, fmt::join(damaged, ", ")));
  if (found == kept.end()) return Fail(2, "no kept piece " + id + " in " + dataDir);
  const WoodturningProductData* piece = &*found;

  const LatheRigOptions lathe;
  // Both formats are scaled by the lathe's default log size, so the same piece measures the same
  // in each.
  const PieceExportSize size{.logWidth = lathe.logWidth, .logHeight = lathe.logHeight};
  std::vector<uint8_t> bytes;
  // STL gets the shape alone, so this branch needs neither the catalogue nor the paint. Every
  // other ending is written as GLB.
  if (options.outPath.ends_with(".stl")) {
    bytes = PieceExporter::ToStl(piece->edges, size);
  } else {
    GameAssets::Configure(WOODSHOP_ASSETS_DIR, 512, 16);  // full-size wood; icons are not used
    const ItemDataCollection catalogue =
        ItemDataCollection::Load(std::string(WOODSHOP_ASSETS_DIR) + "/catalogue.json", GameAssets::Instance());
    // The catalogue keys logs with a prefix the piece does not store: skinId "oak" looks up
    // "log_oak". A null result is allowed and only loses the wood's material.
    const ItemDataLog* logItem = catalogue.GetLog("log_" + piece->skinId);
    if (!logItem) log::warn("kept piece {}: its log skin is not in the catalogue; plain white wood", id);
    // The found record is const, so the paint is loaded through a copy that may be changed.
    WoodturningProductData picture = *piece;
    const auto& paint = WoodturningSerializer(dataDir).LoadPaintTexture(picture);
    const Texture2D baseColor =
        PieceExporter::ComposeBaseColor(*paint, logItem ? logItem->mainMaterial.get() : nullptr);
    bytes = PieceExporter::ToGlb(piece->edges, baseColor, size);
  }
  // No bytes means the exporter failed; stopping here keeps an empty file from replacing an
  // earlier export.
  if (bytes.empty()) return Fail(1, "kept piece " + id + " cannot be turned into a model (see the log)");
  if (!DataFolder::WriteFile(options.outPath, bytes)) return Fail(1, "cannot write " + options.outPath);
  log::info("kept piece {} written to {} ({} bytes)", id, options.outPath, bytes.size());
  return 0;
}

}  // namespace ws
