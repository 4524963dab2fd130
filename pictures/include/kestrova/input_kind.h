// What a file given to the editor's Open or to kestrova-convert holds, decided
// the same way for both, by its content alone, never by its name: a
// calculator file, a tile file or a picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "kestrova/document.h"
#include "kestrova/errors.h"
#include "kestrova/pictures.h"

namespace kestrova {

// Text, or nothing: none of the kinds.
enum class InputKind { CalculatorFile, TileFile, Picture, Unknown };

// A file that is none of the kinds Kestrova reads. what(): "The file is not a
// tile file, a calculator file or a picture Kestrova reads".
class UnknownInput : public FileError {
 public:
  explicit UnknownInput(std::string path = {});
};

// How many of a file's first bytes KindOfContent needs: every picture format
// Qt reads is known by fewer.
inline constexpr std::size_t kKindHeadBytes = 4096;

// The kind of a file of `size` bytes whose first bytes are `head` (its first
// kKindHeadBytes, or all of a shorter file), by the first of these rules that
// holds:
// 1. it begins with a calculator file's signature (HasCalculatorSignature):
//    a calculator file;
// 2. its size is exactly 10 + 64 x n, n (bytes 8 and 9) at least 1: a tile
//    file, whatever its first bytes look like, since a tile file's name (its
//    first 8 bytes) may be "GIF89a" or begin with "BM", "P6" or the bytes of
//    another picture's signature;
// 3. Qt recognises a picture in its first bytes: a picture;
// 4. its first bytes are text (UTF-8 without a zero byte or a control
//    character other than white space, as a .tsx or a note is): none of the
//    kinds. A tile file has a zero byte in its first 10 unless its name fills
//    all 8 bytes and neither byte of its count is below 9, and then its tiles
//    would have to be text too;
// 5. anything else (an empty file too): a tile file, which the tile file's own
//    rules then take (bytes after the last tile are ignored) or refuse for its
//    size.
// Rule 2 can take a picture for a tile file only when the picture's size
// happens to be exactly 10 + 64 x its bytes 8 and 9. Never for a PNG or a BMP,
// whose bytes 8 and 9 are zero. A GIF's are its height: a GIF h pixels high
// that is exactly 10 + 64 x h bytes long is read as a tile file. A JPEG's,
// an XPM's and a portable bitmap's are characters of their header, so only a
// file of one particular size near a megabyte or more (1,151,562 bytes for a
// JFIF JPEG) could be. Import Picture reads any picture as a picture. Rule 4
// keeps a tile file with bytes after its last tile a tile file unless its
// name begins like a picture.
InputKind KindOfContent(std::span<const std::uint8_t> head, std::uint64_t size);

// Opens path once through InputFile (so it refuses what InputFile refuses,
// without waiting on it) and decides by KindOfContent.
InputKind KindOfFile(const std::string& path);

// What a file given to Open or to the converter holds.
struct InputContents {
  InputKind kind = InputKind::TileFile;
  // A tile file's or a calculator file's name, tiles and format.
  DocumentContents document;
  // A picture's tiles, cut as ImportPicture cuts them with `options` and
  // nothing already in a set.
  ImportResult picture;
};

// Reads path as the kind KindOfFile finds: a tile file or a calculator file
// as ReadDocument reads it (refused with BadFileSize, BadCalculatorFile or an
// I/O error), a picture as ImportPicture reads it (refused with BadPicture);
// refuses anything else with UnknownInput.
InputContents ReadInput(const std::string& path, const ImportOptions& options);

}  // namespace kestrova
