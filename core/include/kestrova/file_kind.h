// The four kinds of file a document is saved as, numbered in the order the
// save dialog lists them.
#pragma once

namespace kestrova {

enum class FileFormat : int {
  TileFile = 1,
  Voyage200 = 2,
  TI92Plus = 3,
  TI89 = 4,
};

}  // namespace kestrova
