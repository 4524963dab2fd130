#include "kestrova/variable_file.h"

#include <algorithm>
#include <cstring>

#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

constexpr std::size_t kDataOffset = 82;  // where the variable's data starts
constexpr std::size_t kSizeWordOffset = 86;
constexpr std::size_t kPayloadOffset = 88;
constexpr std::uint8_t kTrailer[7] = {0x00, 'T', 'I', 'L', 'E', 0x00, 0xF8};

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

}  // namespace kestrova
