// Tiles in and out of ordinary pictures: a picture becomes tiles, 16 x 16
// pixels each; a set of tiles becomes a picture sheet (PNG) or a
// tileset for the Tiled map editor (a .tsx beside its PNG sheet).
//
// Nothing here needs a display or a QGuiApplication: Qt decodes and encodes
// pictures without one, and finds its picture format plugins (GIF, JPEG, ...)
// without a QCoreApplication too. Like the rest of the readers and writers,
// these functions never show anything; they return or throw.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/selection.h"
#include "kestrova/tile.h"

namespace kestrova {

// The largest picture imported, and the largest sheet exported: at most
// kMaxPictureSide pixels on a side, and no more whole 16 x 16 cells than a
// sheet of kMaxPictureTiles tiles may have. Such a sheet's last row may be
// filled up with white cells (65535 tiles in 256 columns take 256 x 256
// cells), so what is counted are the cells of all rows but the last: they
// must be fewer than kMaxPictureTiles.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::size_t kMaxPictureTiles = 65535;
// A picture file larger than this is refused before it is read.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256u << 20;
// A sheet records its tile count and scale in two text entries of the PNG,
// so that importing it gives back exactly its tiles (while it is still that
// sheet: see TilesFromImage).
inline constexpr char kSheetTilesKey[] = "Kestrova Tiles";
inline constexpr char kSheetScaleKey[] = "Kestrova Scale";
// A sheet shows each tile pixel as a square of 1..8 pixels.
inline constexpr int kMaxSheetScale = 8;

// A file that is no picture Kestrova can import: not one it reads (by its
// content, whatever its name), empty, damaged, too large or smaller than one
// tile. what() is the description alone, as for every FileError.
class BadPicture : public FileError {
 public:
  BadPicture(std::string path, const std::string& description);
};

struct ImportOptions {
  bool skipBlank = false;       // leave out all-white cells
  bool skipDuplicates = false;  // leave out cells equal to an earlier or existing tile
};

struct ImportResult {
  std::vector<Tile> tiles;  // in reading order, after skipping
  int cellsAcross = 0, cellsDown = 0;
  int droppedColumns = 0, droppedRows = 0;  // pixels left out at the right and bottom
  std::size_t skippedBlank = 0, skippedDuplicates = 0;
};

// Cuts the picture into 16 x 16 cells, row by row, left to right; only whole
// cells are taken. Each pixel becomes the gray nearest to its luminance
// 0.299 R + 0.587 G + 0.114 B (on 0..255) among white 255, silver 192, gray
// 128 and black 0; a luminance halfway between two grays takes the lighter
// one. A pixel with alpha below 128 is white. A picture of more than 8 bits a
// channel (Grayscale16, RGBA64...) is judged on its 16-bit values by the same
// rule scaled exactly to 0..65535, never rounded to 8 bits first. A blank cell
// (all white) counts as blank, not as a duplicate, when both are skipped;
// skipDuplicates leaves out a cell equal to a tile of `existing` or to a cell
// kept earlier in the picture. Any size is accepted here; a null picture gives
// no cells.
//
// A sheet SheetImage made, with its record of tile count and scale, gives
// back its tiles at their scale, without the white cells after the last, as
// long as it is still that sheet: as many rows of cells as the count needs in
// the columns its width holds, the cells after the last tile white, every
// square of scale x scale pixels one gray. Image editors keep the record
// whatever they do to the picture; one that no longer matches it is cut as
// any other picture.
ImportResult TilesFromImage(const QImage& image, const ImportOptions& options,
                            std::span<const Tile> existing);

// Reads a PNG, BMP, GIF, JPEG, PBM, PGM, PPM, ICO, CUR or XPM picture,
// deciding the format by the content, not the name, and cuts it up as
// TilesFromImage does. Refuses with BadPicture an empty file, one larger than
// kMaxPictureFileBytes, content no picture format recognises, a format other
// than those (one whose damage cannot be told), a picture larger than the
// limits above (checked on its header, before it is decoded), a damaged one
// (any part of it missing, checked before it is decoded where Qt would decode
// it onto filler or memory it never wrote, so that the same bytes always give
// the same tiles) or one that fails to decode, and one smaller than a tile;
// what InputFile refuses (a folder, a FIFO, a device), it refuses the same
// way, without waiting on it. Vector pictures (SVG) are not read. The result
// may hold more than kMaxPictureTiles tiles (up to 1023 more, the last row
// of a full sheet); whether they fit the set is the caller's to decide.
ImportResult ImportPicture(const std::string& path, const ImportOptions& options,
                           std::span<const Tile> existing);

// Decodes a picture held in memory as ImportPicture decodes a file's content:
// the formats it reads, decided by the content. Refuses with BadPicture, whose
// Path() is `path` (a name for the picture, which may be empty), no bytes,
// more than kMaxPictureFileBytes, content no picture format recognises (or a
// vector picture, or another format ImportPicture does not read), a picture
// larger than the limits above (checked on its header, before it is decoded),
// a damaged one and one that fails to decode.
// A picture smaller than a tile is returned as it is.
QImage DecodePictureBytes(const QByteArray& bytes, const std::string& path = {});

// What the clipboard offers a paste, each part only where it is offered.
struct ClipboardContent {
  // The block under the editor's own tile format.
  std::optional<QByteArray> tileBytes;
  // A picture as another program encoded it, with the MIME type it was
  // offered under ("image/png", "image/bmp", ...).
  std::optional<QByteArray> pictureBytes;
  std::string pictureType;
  // A picture already decoded, as Qt hands over one put on the clipboard in
  // the same process.
  std::optional<QImage> image;
};

// The picture in what the clipboard offers, leaving its tile aside: the
// picture bytes, decoded as PastedTiles decodes them, or else the decoded
// picture, refused when empty or larger than the limits above. A null image
// when there is neither; throws BadPicture for a picture it cannot take.
QImage PastedPicture(const ClipboardContent& content);

// The grays of a picture's pixels, each chosen as an import chooses it, row
// by row; only the top left maxWidth x maxHeight of a larger picture is read.
Pixels PictureGrays(const QImage& image, int maxWidth, int maxHeight);

// The tiles a paste takes from the clipboard, from the first of these that
// is there:
// - a block under the tile format of at least 64 bytes: one tile, its first
//   64 bytes (a shorter block is no tile);
// - the picture bytes, under an image/* type, decoded by DecodePictureBytes
//   (whose BadPicture names the type);
// - the decoded picture, refused when null or larger than the limits above.
// A picture is cut into tiles as TilesFromImage cuts it, whole cells only and
// nothing skipped; one narrower or lower than a tile is first put at the top
// left of white, so that every picture gives at least one tile. Like
// ImportPicture it may give more than kMaxPictureTiles tiles. Nothing when
// the content has neither a tile nor a picture. Throws BadPicture for a
// picture it cannot take, and nothing else but std::bad_alloc.
std::vector<Tile> PastedTiles(const ClipboardContent& content);

// The tiles in a grid of `columns` columns and as many rows as they need, each
// tile pixel a square of scale x scale, in the palette's exact colours; cells
// after the last tile are white. An indexed picture (Format_Indexed8) with the
// four palette colours as its colour table, in palette order, and the tile
// count and scale as its texts. Throws TooManyTiles for more than
// kMaxPictureTiles tiles, and std::invalid_argument for no tiles, columns < 1,
// a scale outside 1..kMaxSheetScale or a sheet larger than kMaxPictureSide on
// a side; so a sheet at scale 1 is always one ImportPicture takes.
QImage SheetImage(std::span<const Tile> tiles, int columns, int scale);
// The zlib level a sheet's PNG is compressed at.
inline constexpr int kSheetPngCompression = 6;
// SheetImage's picture as a PNG: indexed (colour type 3), 2 bits a pixel,
// the four palette colours in palette order and the tile count and scale in
// two text chunks (kSheetTilesKey, kSheetScaleKey); made straight from the
// tiles, a row of cells at a time, without the picture. Refuses what
// SheetImage refuses.
std::vector<std::uint8_t> EncodeSheetPng(std::span<const Tile> tiles, int columns, int scale);
// Writes EncodeSheetPng's bytes with WriteFileAtomically.
void WriteSheet(const std::string& path, std::span<const Tile> tiles, int columns, int scale);

// An external Tiled tileset (.tsx) of tileCount tiles of 16 x 16 cut from one
// picture, imageFile (a path relative to the .tsx), imageWidth x imageHeight
// pixels in `columns` columns of tiles. The tiles fill every row of the
// picture but the last, and at least one cell of that; its other cells are no
// tiles of the set (Tiled itself still shows them, as it cuts every cell of a
// picture). Throws std::invalid_argument when the counts do not fit the
// picture so, or when the name or the picture's path cannot be written in XML
// (not UTF-8, or a control character other than tab, line feed and carriage
// return); otherwise both are escaped.
std::string EncodeTiledTileset(std::string_view name, std::size_t tileCount, int columns,
                               std::string_view imageFile, int imageWidth, int imageHeight);
// Writes the sheet at scale 1 beside tsxPath under the same name with the
// extension .png (a name without an extension gets .png added; an existing
// picture there is replaced), then the .tsx that uses it, whose tilecount is
// the number of tiles. A set smaller than `columns` tiles gets a sheet of one
// row of just its tiles. Both files are written as a group
// (WriteFilesAtomically), the picture first: every refusal comes before
// either is written, a failure leaves neither new, and the tileset never
// names a picture that is not there. Refuses what SheetImage and
// EncodeTiledTileset refuse, and a tsxPath that ends in .png or leads to the
// same file as the picture (the tileset would replace its own picture).
void WriteTiledTileset(const std::string& tsxPath, std::string_view name,
                       std::span<const Tile> tiles, int columns);

// The .png path WriteTiledTileset writes beside tsxPath: beside the file it
// leads to when it is a symbolic link (as the tileset is written there).
std::string TiledSheetPath(const std::string& tsxPath);

}  // namespace kestrova
