#pragma once
// `woodshop --export-piece ID --out FILE.glb|FILE.stl [--data-dir DIR]`: reads
// the stored player record of the data folder (nothing there is changed),
// finds the kept piece ID and writes it as a model file.
#include "app/AppOptions.h"

namespace ws {

class PieceExportCommand {
 public:
  // 0 when the file is written; 2 with one error line when the id is refused or no
  // such piece is kept; 1 when the model cannot be made or written.
  static int Run(const AppOptions& options);
};

}  // namespace ws
