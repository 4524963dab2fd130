/*
 * Tells what a file holds from its first bytes and its total size, then reads it with the matching
 * reader. The tests run from most to least specific: calculator signature, exact tile file size,
 * picture format, then text, which is unknown. ReadInput opens the file by path again after the
 * kind is settled, so the head bytes serve only that choice.
 */
#include "kestrova/input_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <utility>
#include <vector>

#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

// Whether the bytes are UTF-8 text with no zero byte and no control
// character but tab, line feed, vertical tab, form feed and carriage return.
// The head may end inside a character.
bool IsText(std::span<const std::uint8_t> head) {
  std::size_t continuation = 0;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const std::uint8_t c = head[i];
    if (continuation > 0) {
      if ((c & 0xC0) != 0x80) return false;
      --continuation;
      continue;
    }
    if (c < 0x80) {
      if ((c < 0x20 && (c < '\t' || c > '\r')) || c == 0x7F) return false;
    } else if (c >= 0xC2 && c <= 0xDF) {
      // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
      continuation = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      continuation = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      continuation = 3;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

UnknownInput::UnknownInput(std::string path)
    : FileError(std::move(path),
                "The file is not a tile file, a calculator file or a picture Kestrova reads") {}

InputKind KindOfContent(std::span<const std::uint8_t> head, std::uint64_t size) {
  if (HasCalculatorSignature(head)) return InputKind::CalculatorFile;
  if (head.size() >= kTileFileHeader) {
    // Little-endian count: bytes 0x2C 0x01 give 300, and the whole file, not the head, must then
    // be exactly the header plus 300 tiles.
    const std::uint64_t count = head[8] | (std::uint64_t{head[9]} << 8);
    if (count >= 1 && size == kTileFileHeader + kTileBytes * count) return InputKind::TileFile;
  }
  QByteArray bytes(reinterpret_cast<const char*>(head.data()),
                   static_cast<qsizetype>(std::min(head.size(), kKindHeadBytes)));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  if (!QImageReader::imageFormat(&buffer).isEmpty()) return InputKind::Picture;
  // An empty head is not taken as text, so an empty file falls through to TileFile, as
  // unrecognised binary data does.
  if (!head.empty() && IsText(head.first(std::min(head.size(), kKindHeadBytes))))
    return InputKind::Unknown;
  return InputKind::TileFile;
}

InputKind KindOfFile(const std::string& path) {
  const InputFile file(path);
  std::vector<std::uint8_t> head(
      static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), kKindHeadBytes)));
  file.ReadAt(0, head.size(), head.data());
  return KindOfContent(head, file.Size());
}

InputContents ReadInput(const std::string& path, const ImportOptions& options) {
  InputContents contents;
  contents.kind = KindOfFile(path);
  if (contents.kind == InputKind::Unknown) throw UnknownInput(path);
  if (contents.kind == InputKind::Picture) {
    // With no existing tiles passed, skipDuplicates drops only repeats within the picture itself.
    contents.picture = ImportPicture(path, options, {});
  } else {
    contents.document = ReadDocument(path);
  }
  return contents;
}

}  // namespace kestrova
