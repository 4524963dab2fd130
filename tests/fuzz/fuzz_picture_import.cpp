// Feeds arbitrary bytes through a file to the picture importer. It must either
// refuse them with BadPicture naming the file, or return whole cells within
// the limits: at least one, fewer than 65535 in the rows above the last, at
// most 16384 pixels on a side, fewer than 16 pixels left over each way. The tiles it returns must
// come back unchanged from a sheet made of them, and skipping must keep exactly the first of equal
// cells and no blank one. Reading the same bytes again gives the same outcome (a damaged picture
// is refused, never filled in with memory that was never written). The kind Open and the
// converter take the bytes for is the same from the file as from its first bytes, and a size of
// exactly a tile file's makes a tile file of anything without a calculator signature.
//
// Qt decodes the pictures uninstrumented: the fuzzer's guidance comes from
// this program's code, the crashes, hangs and allocations it looks for come
// from anywhere.
#include <sys/mman.h>
#include <unistd.h>

#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/input_kind.h"
#include "kestrova/pictures.h"
#include "kestrova/variable_file.h"

#include "fuzz_support.h"

namespace {

// Qt's decoders warn about every damaged picture; the fuzzer's output would be
// nothing but that.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

using kestrova::fuzz::Check;
using kestrova::fuzz::Input;
using kestrova::fuzz::Rewrite;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(Quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const auto& file = Input();
  Rewrite(file, data, size);

  const std::span<const std::uint8_t> bytes(data, size);
  const InputKind kind = KindOfFile(file.path);
  Check(kind == KindOfContent(bytes.first(std::min(size, kKindHeadBytes)), size));
  if (size >= 10 && !HasCalculatorSignature(bytes)) {
    const std::size_t count = data[8] | (std::size_t{data[9]} << 8);
    if (count >= 1 && size == 10 + 64 * count) Check(kind == InputKind::TileFile);
  }

  ImportResult result;
  try {
    result = ImportPicture(file.path, {}, {});
  } catch (const BadPicture& error) {
    Check(error.Path() == file.path);
    Check(*error.what() != '\0');
    const std::string first = error.what();
    try {
      ImportPicture(file.path, {}, {});
      Check(false);
    } catch (const BadPicture& again) {
      Check(again.what() == first);
    }
    return 0;
  }
  Check(ImportPicture(file.path, {}, {}).tiles == result.tiles);

  const int across = result.cellsAcross, down = result.cellsDown;
  Check(across >= 1 && down >= 1);
  Check(across * 16 + result.droppedColumns <= kMaxPictureSide);
  Check(down * 16 + result.droppedRows <= kMaxPictureSide);
  Check(result.droppedColumns >= 0 && result.droppedColumns < 16);
  Check(result.droppedRows >= 0 && result.droppedRows < 16);
  const auto cells = static_cast<std::size_t>(across) * static_cast<std::size_t>(down);
  Check(cells - static_cast<std::size_t>(across) < kMaxPictureTiles);
  // A sheet Kestrova wrote, with its record, gives its tiles without the
  // white cells after the last one: fewer than a row of them.
  Check(result.tiles.size() <= cells &&
        result.tiles.size() + static_cast<std::size_t>(across) > cells);
  Check(result.skippedBlank == 0 && result.skippedDuplicates == 0);

  // The tiles as a sheet, cut up again. A picture may hold a row more than a
  // set's worth of cells (its last row being a sheet's white filling); a
  // sheet holds a set's worth at most, so the last row is left out then.
  std::vector<Tile> tiles = result.tiles;
  int rows = down;
  if (tiles.size() > kMaxPictureTiles) {
    bool refused = false;
    try {
      SheetImage(tiles, across, 1);
    } catch (const TooManyTiles&) {
      refused = true;
    }
    Check(refused);
    tiles.resize(cells - static_cast<std::size_t>(across));
    rows = down - 1;
  }
  const QImage sheet = SheetImage(tiles, across, 1);
  Check(sheet.width() == across * 16 && sheet.height() == rows * 16);
  const ImportResult again = TilesFromImage(sheet, {}, {});
  Check(again.tiles == tiles);

  // Skipping, with the first cell already in the set: what is kept is each
  // tile the first time it shows, unless it is blank or that first cell.
  const std::vector<Tile> existing(tiles.begin(), tiles.begin() + 1);
  const ImportResult skipped =
      TilesFromImage(sheet, {.skipBlank = true, .skipDuplicates = true}, existing);
  std::vector<Tile> expected;
  std::size_t blanks = 0;
  std::set<Tile> seen(existing.begin(), existing.end());
  for (const Tile& tile : tiles) {
    if (tile == BlankTile())
      ++blanks;
    else if (seen.insert(tile).second)
      expected.push_back(tile);
  }
  Check(skipped.tiles == expected);
  Check(skipped.skippedBlank == blanks);
  Check(skipped.skippedDuplicates == tiles.size() - blanks - expected.size());
  return 0;
}
