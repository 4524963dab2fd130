#include "kestrova/input_kind.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "kestrova/file_io.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {

InputKind KindOfContent(std::span<const std::uint8_t> head, std::uint64_t size) {
  if (HasCalculatorSignature(head)) return InputKind::CalculatorFile;
  if (head.size() >= kTileFileHeader) {
    const std::uint64_t count = head[8] | (std::uint64_t{head[9]} << 8);
    if (count >= 1 && size == kTileFileHeader + kTileBytes * count) return InputKind::TileFile;
  }
  QByteArray bytes(reinterpret_cast<const char*>(head.data()),
                   static_cast<qsizetype>(std::min(head.size(), kKindHeadBytes)));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  if (!QImageReader::imageFormat(&buffer).isEmpty()) return InputKind::Picture;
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
  if (contents.kind == InputKind::Picture) {
    contents.picture = ImportPicture(path, options, {});
  } else {
    contents.document = ReadDocument(path);
  }
  return contents;
}

}  // namespace kestrova
