#pragma once
// The catalogue: one list per item kind, read from assets/catalogue.json and
// read-only for the rest of the run. Lookups return the first item of the
// kind whose id matches exactly, or nullptr.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "progress/ItemDataChisel.h"
#include "progress/ItemDataColor.h"
#include "progress/ItemDataColorGradient.h"
#include "progress/ItemDataColorPalette.h"
#include "progress/ItemDataDecal.h"
#include "progress/ItemDataLaser.h"
#include "progress/ItemDataLathe.h"
#include "progress/ItemDataLog.h"
#include "progress/ItemDataPattern.h"
#include "progress/ItemDataSander.h"
#include "progress/ItemDataTable.h"
#include "progress/ItemDataWoodBoard.h"

namespace ws {

class ItemAssetSource;

class ItemDataCollection {
 public:
  std::vector<ItemDataWoodBoard> itemDataWoodBoards;
  std::vector<ItemDataLathe> itemDataLathes;
  std::vector<ItemDataSander> itemDataSanders;
  std::vector<ItemDataLaser> itemDataLasers;
  std::vector<ItemDataChisel> itemDataChisels;
  std::vector<ItemDataLog> itemDataLogs;
  std::vector<ItemDataTable> itemDataTables;
  std::vector<ItemDataPattern> itemDataPatterns;
  std::vector<ItemDataDecal> itemDataDecals;
  std::vector<ItemDataColor> itemDataColors;
  std::vector<ItemDataColorPalette> itemDataColorPalettes;
  std::vector<ItemDataColorGradient> itemDataColorGradients;

  // The catalogue of the scene's ItemDataCollectionProxy, or nullptr.
  static ItemDataCollection* Instance();

  // Lookups by id (exact, case-sensitive). The pointers stay valid while the
  // catalogue lives and is not changed.
  const ItemDataWoodBoard* GetWoodBoard(std::string_view id) const;
  const ItemDataSander* GetSander(std::string_view id) const;
  const ItemDataLathe* GetLathe(std::string_view id) const;
  const ItemDataLaser* GetLaser(std::string_view id) const;
  // Matches the id of the chisel's template, not the item's own id.
  const ItemDataChisel* GetChisel(std::string_view id) const;
  const ItemDataLog* GetLog(std::string_view id) const;
  const ItemDataTable* GetTable(std::string_view id) const;
  const ItemDataPattern* GetPattern(std::string_view id) const;
  const ItemDataDecal* GetDecal(std::string_view id) const;
  const ItemDataColor* GetColor(std::string_view id) const;
  const ItemDataColorPalette* GetColorPalette(std::string_view id) const;
  const ItemDataColorGradient* GetColorGradient(std::string_view id) const;

  // Number of items of every kind together.
  size_t ItemCount() const;

  // Calls `f(key, list)` for every item kind, in the catalogue's order: the
  // one place that lists the kinds (loading, counting and checks use it).
  template <class F>
  void ForEachKind(F&& f) { Each(*this, f); }
  template <class F>
  void ForEachKind(F&& f) const { Each(*this, f); }

  // What a load kept and refused: one line per refused entry, naming it.
  struct LoadReport {
    std::vector<std::string> errors;
    size_t loaded = 0;
    bool ok() const { return errors.empty(); }
  };

  // Largest catalogue file read (the shipped one is about 15 kB).
  static constexpr size_t kMaxFileBytes = 4u << 20;
  // Reads the catalogue from `file`. Every refused entry (unknown kind, bad
  // field, duplicate id, missing asset) is logged once and left out; a file
  // that cannot be read or parsed gives an empty catalogue. Never throws.
  static ItemDataCollection Load(const std::filesystem::path& file, const ItemAssetSource& assets,
                                 LoadReport* report = nullptr);
  // Same from JSON text; `source` names it in the log lines.
  static ItemDataCollection Parse(std::string_view text, std::string_view source,
                                  const ItemAssetSource& assets, LoadReport* report = nullptr);

 private:
  template <class Self, class F>
  static void Each(Self& c, F& f) {
    f("itemDataWoodBoards", c.itemDataWoodBoards);
    f("itemDataLathes", c.itemDataLathes);
    f("itemDataSanders", c.itemDataSanders);
    f("itemDataLasers", c.itemDataLasers);
    f("itemDataChisels", c.itemDataChisels);
    f("itemDataLogs", c.itemDataLogs);
    f("itemDataTables", c.itemDataTables);
    f("itemDataPatterns", c.itemDataPatterns);
    f("itemDataDecals", c.itemDataDecals);
    f("itemDataColors", c.itemDataColors);
    f("itemDataColorPalettes", c.itemDataColorPalettes);
    f("itemDataColorGradients", c.itemDataColorGradients);
  }
};

}  // namespace ws
