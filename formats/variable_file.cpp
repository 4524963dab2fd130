#include "kestrova/variable_file.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/file_io.h"
#include "open_file_readers.h"

namespace kestrova {
namespace {

constexpr std::size_t kDataOffset = 82;  // where the variable's data starts
constexpr std::size_t kSizeWordOffset = 86;
constexpr std::size_t kPayloadOffset = 88;
constexpr std::uint8_t kTrailer[7] = {0x00, 'T', 'I', 'L', 'E', 0x00, 0xF8};

// The header of a file with one entry, as the reader sees it.
constexpr std::size_t kHeaderBytes = kDataOffset;
constexpr std::size_t kEntryCountField = 58;
constexpr std::size_t kDataOffsetField = 60;
constexpr std::size_t kNameField = 64;
constexpr std::size_t kTypeField = 72;
constexpr std::size_t kFileSizeField = 76;
// A group's entries, from kDataOffsetField on, are laid out as the one entry
// of a single variable's file; a folder is an entry of this type.
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kEntryTypeOffset = kTypeField - kDataOffsetField;
constexpr std::uint8_t kFolderType = 0x1F;
// At the data offset: four bytes nobody reads, then the variable's size word.
constexpr std::size_t kSizeWordSkip = 4;
// The variable's size counts the bytes after its size word: the tile count,
// the tiles and the trailer.
constexpr std::size_t kCountBytes = 2;
constexpr std::size_t kChecksumBytes = 2;

void PutLe16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutLe32(std::uint8_t* at, std::uint32_t value) {
  PutLe16(at, value & 0xFFFF);
  PutLe16(at + 2, value >> 16);
}

void PutPadded(std::uint8_t* at, std::string_view text, std::size_t width) {
  std::memcpy(at, text.data(), std::min(text.size(), width));
}

std::uint32_t Le16(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8);
}

std::uint32_t Le32(const std::uint8_t* at) {
  return Le16(at) | (Le16(at + 2) << 16);
}

std::uint32_t Be16(const std::uint8_t* at) {
  return (static_cast<std::uint32_t>(at[0]) << 8) | static_cast<std::uint32_t>(at[1]);
}

std::string Hex2(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'0', 'x', kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// Text from a file, safe to put into a message: what is not printable ASCII
// shows as '?'.
std::string Printable(const std::uint8_t* bytes, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '?';
  }
  return text;
}

// Where the decoder's bytes come from: a span in memory or an open file. The
// decoder checks every range against Size() before it reads it.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  virtual void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const = 0;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const override {
    if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const InputFile& file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }
  void Read(std::uint64_t offset, std::size_t count, std::uint8_t* out) const override {
    file_.ReadAt(offset, count, out);
  }

 private:
  const InputFile& file_;
};

// The tag of a variable of `size` bytes that ends like a tagged one (a zero,
// one to kMaxTagBytes other bytes, a zero and 0xF8), else nothing.
constexpr std::size_t kMaxTagBytes = 8;

std::optional<std::string> TagOf(const std::uint8_t* variable, std::size_t size) {
  if (size < 4 || variable[size - 1] != 0xF8 || variable[size - 2] != 0x00) return std::nullopt;
  const std::size_t tagEnd = size - 2;
  std::size_t start = tagEnd;
  while (start > 0 && tagEnd - start <= kMaxTagBytes && variable[start - 1] != 0x00) --start;
  if (start == 0 || start == tagEnd || tagEnd - start > kMaxTagBytes) return std::nullopt;
  return Printable(variable + start, tagEnd - start);
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw BadCalculatorFile(path, why);
}

VariableFileContents Decode(const ByteSource& source, const std::string& path) {
  const auto refuse = [&path](const std::string& why) { Refuse(path, why); };
  const auto cutShort = [&path] { Refuse(path, "The file is cut short"); };
  const std::uint64_t size = source.Size();

  std::uint8_t header[kHeaderBytes] = {};
  const std::size_t headerBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderBytes));
  source.Read(0, headerBytes, header);
  if (!HasCalculatorSignature(std::span<const std::uint8_t>(header, headerBytes))) {
    refuse("The file is not a calculator variable file");
  }
  VariableFileContents contents;
  contents.signature.assign(reinterpret_cast<const char*>(header), kSignatureBytes);
  if (contents.signature != kSignatureTI89 && contents.signature != kSignatureTI92Plus) {
    refuse("The file is for another calculator (" + Printable(header, kSignatureBytes) +
           "); only TI-89, TI-92 Plus and Voyage 200 files hold tile sets");
  }

  if (headerBytes < kEntryCountField + 2) cutShort();
  const std::uint32_t entries = Le16(header + kEntryCountField);
  if (entries == 0) refuse("The file holds no variable");
  if (entries != 1) {
    // A group counts its folders among its entries ("main" and two variables
    // are three): what the user knows of is the variables.
    const std::uint64_t tableEnd = kDataOffsetField + std::uint64_t{kEntryBytes} * entries;
    if (tableEnd > size) cutShort();
    std::vector<std::uint8_t> table(static_cast<std::size_t>(tableEnd - kDataOffsetField));
    source.Read(kDataOffsetField, table.size(), table.data());
    std::size_t variables = 0;
    for (std::size_t at = 0; at < table.size(); at += kEntryBytes) {
      if (table[at + kEntryTypeOffset] != kFolderType) ++variables;
    }
    if (variables == 0) refuse("The file holds no variable");
    if (variables == 1) refuse("The file is a group of one variable in a folder, not one variable");
    refuse("The file is a group of " + std::to_string(variables) + " variables, not one variable");
  }
  if (headerBytes < kHeaderBytes) cutShort();
  const unsigned type = header[kTypeField];
  if (type != kTileVariableType) {
    refuse("The variable is of type " + Hex2(type) + ", not a tile set (" +
           Hex2(kTileVariableType) + ")");
  }

  // Offsets are 32-bit fields; added up in 64 bits they cannot wrap.
  const std::uint64_t dataOffset = Le32(header + kDataOffsetField);
  const std::uint64_t fileSizeField = Le32(header + kFileSizeField);
  if (dataOffset < kHeaderBytes) refuse("The variable's data starts inside the header");
  if (fileSizeField > size) cutShort();
  const std::uint64_t sizeWordAt = dataOffset + kSizeWordSkip;
  if (sizeWordAt + 2 > size) cutShort();
  std::uint8_t sizeWord[2];
  source.Read(sizeWordAt, 2, sizeWord);
  const std::size_t variableSize = Be16(sizeWord);
  const std::uint64_t variableAt = sizeWordAt + 2;
  const std::uint64_t checksumEnd = variableAt + variableSize + kChecksumBytes;
  if (checksumEnd > size) cutShort();
  if (fileSizeField != checksumEnd) {
    refuse("The file size in the header does not match the variable's size");
  }

  // The variable and its checksum: at most 65537 bytes, whatever the header.
  std::vector<std::uint8_t> variable(variableSize + kChecksumBytes);
  source.Read(variableAt, variable.size(), variable.data());

  if (variableSize < sizeof kTrailer ||
      !std::equal(std::begin(kTrailer), std::end(kTrailer),
                  variable.begin() + static_cast<std::ptrdiff_t>(variableSize - sizeof kTrailer))) {
    if (const auto tag = TagOf(variable.data(), variableSize)) {
      refuse("The variable is tagged \"" + *tag + "\", not \"TILE\"");
    }
    refuse("The variable has no \"TILE\" tag");
  }
  if (variableSize < kCountBytes + sizeof kTrailer) {
    refuse("The variable is too short to hold a tile count");
  }
  const std::size_t count = Be16(variable.data());
  if (variableSize != kCountBytes + kTileBytes * count + sizeof kTrailer) {
    refuse("The tile count (" + std::to_string(count) + ") does not match the variable's size (" +
           std::to_string(variableSize) + " bytes)");
  }
  if (count == 0) refuse("The variable holds no tiles");

  const std::uint32_t stored = Le16(variable.data() + variableSize);
  const std::uint32_t oldSum = ByteSum(variable.data(), variableSize) & 0xFFFF;
  const std::uint32_t sum = (ByteSum(sizeWord, 2) + oldSum) & 0xFFFF;
  if (stored != sum && stored != oldSum) refuse("The checksum does not match");

  const auto* name = header + kNameField;
  const auto* nameEnd = std::find(name, name + 8, std::uint8_t{0});
  contents.name.assign(reinterpret_cast<const char*>(name),
                       static_cast<std::size_t>(nameEnd - name));
  contents.tiles.resize(count);
  std::memcpy(contents.tiles.data(), variable.data() + kCountBytes, kTileBytes * count);
  return contents;
}

}  // namespace

bool HasCalculatorSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignatureBytes && bytes[0] == '*' && bytes[1] == '*' && bytes[2] == 'T' &&
         bytes[3] == 'I' && bytes[7] == '*';
}

std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < length; ++i) sum += bytes[i];
  return sum;
}

std::uint32_t ReverseBytes32(std::uint32_t value) {
  return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
         ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

std::vector<std::uint8_t> EncodeVariableFile(std::string_view signature, std::string_view name,
                                             std::span<const Tile> tiles) {
  if (const auto problem = VariableNameProblem(name)) throw BadVariableName(*problem);
  if (tiles.size() > kMaxVariableTiles) {
    throw TooManyTiles(tiles.size(), kMaxVariableTiles, "A calculator variable");
  }
  const std::size_t payload = 2 + kTileBytes * tiles.size();
  const std::size_t fileSize = payload + 97;
  std::vector<std::uint8_t> bytes(fileSize, 0);
  std::uint8_t* b = bytes.data();

  PutPadded(b, signature, 8);
  PutLe16(b + 8, 1);
  PutPadded(b + 10, "main", 8);
  // 18..57: the comment, all zeros.
  PutLe16(b + 58, 1);  // one variable
  PutLe32(b + 60, kDataOffset);
  PutPadded(b + 64, name, 8);
  b[72] = kTileVariableType;
  // 73: attribute, 74..75: zeros.
  PutLe32(b + 76, static_cast<std::uint32_t>(fileSize));
  b[80] = 0xA5;
  b[81] = 0x5A;
  // 82..85: zeros. 86..87: the variable's size, high byte first. Stored as a
  // byte-reversed 32-bit number, which leaves 84..85 zero within the limit.
  PutLe32(b + 84, ReverseBytes32(static_cast<std::uint32_t>(payload + sizeof kTrailer)));

  std::uint8_t* out = b + kPayloadOffset;
  *out++ = static_cast<std::uint8_t>(tiles.size() >> 8);
  *out++ = static_cast<std::uint8_t>(tiles.size() & 0xFF);
  for (const Tile& tile : tiles) {
    std::memcpy(out, tile.data(), kTileBytes);
    out += kTileBytes;
  }
  std::memcpy(out, kTrailer, sizeof kTrailer);
  out += sizeof kTrailer;

  // The checksum covers the variable's data from its size word to the end of
  // the trailer.
  const std::uint32_t sum =
      ByteSum(b + kSizeWordOffset, static_cast<std::size_t>(out - (b + kSizeWordOffset)));
  PutLe16(out, sum & 0xFFFF);
  return bytes;
}

void WriteVariableFile(const std::string& path, std::string_view signature, std::string_view name,
                       std::span<const Tile> tiles) {
  const std::vector<std::uint8_t> bytes = EncodeVariableFile(signature, name, tiles);
  WriteFileAtomically(path, bytes);
}

VariableFileContents DecodeVariableFile(std::span<const std::uint8_t> bytes) {
  return Decode(MemorySource(bytes), std::string());
}

VariableFileContents ReadVariableFile(const std::string& path) {
  const InputFile file(path);
  return detail::ReadVariableFile(file, path);
}

VariableFileContents detail::ReadVariableFile(const InputFile& file, const std::string& path) {
  return Decode(FileSource(file), path);
}

}  // namespace kestrova
