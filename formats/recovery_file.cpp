/*
 * Turns a tile set with its name, path, format and save time into one block of bytes ending in a
 * CRC-32, and back. Numbers are little-endian, and the name, path and tiles each follow a two-byte
 * length or count. Decoding first judges the opening bytes with CheckStart, then walks the rest
 * through Fields, and fills the result's texts and tiles only once the checksum and format have
 * passed. Reading from disk runs CheckStart on a few bytes before loading the rest, and adds the
 * path to format errors.
 */
#include "kestrova/recovery_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

static_assert(sizeof(Tile) == kTileBytes, "tiles are read and written as one block");

constexpr std::size_t kMagicBytes = kRecoveryMagic.size();
// Magic, version, format, savedAt and the name's length.
constexpr std::size_t kFixedHeader = kMagicBytes + 1 + 1 + 8 + 2;
constexpr std::size_t kChecksumBytes = 4;

// Each entry is one byte value after eight steps of the reflected CRC-32 polynomial. For 128,
// seven shifts leave 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Starting from all ones makes leading zero bytes count; the final inversion gives the usual
// CRC-32, which is 0 for no bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// Lowest byte first: 300 in two bytes becomes 0x2C, 0x01. Bits beyond the given width are dropped
// silently, so callers must check ranges first.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Goes from the highest byte down: 0x2C, 0x01 gives 1, then 1 * 256 + 44 = 300.
std::uint64_t GetLe(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | at[i];
  return value;
}

// The path stays empty here because decoding knows only bytes; ReadRecoveryFile catches the error
// and throws it again with the path.
[[noreturn]] void Refuse(const std::string& why) {
  throw BadRecoveryFile({}, why);
}

// Reads the fields in order, each checked against the bytes that are really
// there before it is looked at.
class Fields {
 public:
  explicit Fields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Returns a pointer into the caller's bytes, not a copy, so it is valid only as long as they
  // are.
  const std::uint8_t* Take(std::size_t count, const char* part) {
    // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + count could for a
    // huge count.
    if (bytes_.size() - at_ < count) Refuse(std::string("The file ends in the middle of ") + part);
    const std::uint8_t* start = bytes_.data() + at_;
    at_ += count;
    return start;
  }
  std::uint64_t Number(int count, const char* part) {
    return GetLe(Take(static_cast<std::size_t>(count), part), count);
  }
  std::size_t Used() const { return at_; }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// What the first bytes say, whatever follows them: refuses another kind of
// file, one cut short before its version, another version, and (since every
// recovery file fits kMaxRecoveryFileBytes) a file that is too large.
void CheckStart(std::span<const std::uint8_t> start, std::uint64_t fileSize) {
  // Only the bytes present are compared, so a file cut off inside a matching magic is reported as
  // cut short, not as another kind.
  const std::size_t present = std::min(start.size(), kMagicBytes);
  if (present > 0 && std::memcmp(start.data(), kRecoveryMagic.data(), present) != 0) {
    Refuse("The file is not a recovery file");
  }
  if (start.size() <= kMagicBytes) Refuse("The file ends in the middle of its header");
  if (start[kMagicBytes] != kRecoveryVersion) {
    Refuse("The file is of an unknown version (" + std::to_string(start[kMagicBytes]) + ")");
  }
  if (fileSize > kMaxRecoveryFileBytes) Refuse("The file is larger than any recovery file");
}

}  // namespace

std::vector<std::uint8_t> EncodeRecoveryFile(const RecoveryContents& contents) {
  const std::size_t count = contents.tiles.size();
  if (count > kMaxRecoveryTiles) throw TooManyTiles(count, kMaxRecoveryTiles, "A recovery file");
  if (count == 0) throw std::invalid_argument("A recovery file needs at least one tile");
  const int format = static_cast<int>(contents.format);
  if (format < 1 || format > 4) throw std::invalid_argument("Unknown file format");
  // Each length goes into a two-byte field, where a larger one would lose its high bits and
  // misplace everything after it.
  if (contents.name.size() > kMaxRecoveryText || contents.path.size() > kMaxRecoveryText) {
    throw std::invalid_argument("A recovery file holds names and paths of up to 65535 bytes");
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kFixedHeader + contents.name.size() + 2 + contents.path.size() + 2 +
                kTileBytes * count + kChecksumBytes);
  bytes.insert(bytes.end(), kRecoveryMagic.begin(), kRecoveryMagic.end());
  bytes.push_back(kRecoveryVersion);
  bytes.push_back(static_cast<std::uint8_t>(format));
  // The cast keeps the bit pattern, so a negative time survives the cast back in decoding.
  PutLe(bytes, static_cast<std::uint64_t>(contents.savedAt), 8);
  PutLe(bytes, contents.name.size(), 2);
  bytes.insert(bytes.end(), contents.name.begin(), contents.name.end());
  PutLe(bytes, contents.path.size(), 2);
  bytes.insert(bytes.end(), contents.path.begin(), contents.path.end());
  PutLe(bytes, count, 2);
  for (const Tile& tile : contents.tiles) bytes.insert(bytes.end(), tile.begin(), tile.end());
  // The checksum is computed before PutLe appends to the vector, so it covers everything but
  // itself.
  PutLe(bytes, Crc32(bytes), 4);
  return bytes;
}

RecoveryContents DecodeRecoveryFile(std::span<const std::uint8_t> bytes) {
  CheckStart(bytes.first(std::min(bytes.size(), kMagicBytes + 1)), bytes.size());
  Fields fields(bytes);
  fields.Take(kMagicBytes + 1, "its header");
  const std::uint8_t format = fields.Take(1, "its header")[0];
  RecoveryContents contents;
  contents.savedAt = static_cast<std::int64_t>(fields.Number(8, "its header"));
  const std::size_t nameLength = fields.Number(2, "its header");
  const std::uint8_t* name = fields.Take(nameLength, "the name");
  const std::size_t pathLength = fields.Number(2, "the path's length");
  const std::uint8_t* path = fields.Take(pathLength, "the path");
  const std::size_t count = fields.Number(2, "the tile count");
  if (count == 0) Refuse("The file holds no tiles");
  // A two-byte count keeps this product at or below 64 * 65535 = 4,194,240, so it cannot overflow.
  const std::uint8_t* tiles = fields.Take(kTileBytes * count, "the tiles");
  // Taken before the checksum is read, to leave its four bytes out of the sum.
  const std::size_t checked = fields.Used();
  const std::uint32_t stored = static_cast<std::uint32_t>(fields.Number(4, "the checksum"));
  if (fields.Left() != 0) {
    Refuse("The file has " + std::to_string(fields.Left()) + " bytes after its checksum");
  }
  if (stored != Crc32(bytes.first(checked))) Refuse("The checksum does not match");
  // Judged after the checksum, so a damaged format byte is reported as damage rather than as an
  // unknown format.
  if (format < 1 || format > 4) {
    Refuse("The file names an unknown format (" + std::to_string(format) + ")");
  }
  contents.format = static_cast<FileFormat>(format);
  contents.name.assign(reinterpret_cast<const char*>(name), nameLength);
  contents.path.assign(reinterpret_cast<const char*>(path), pathLength);
  contents.tiles.resize(count);
  std::memcpy(contents.tiles.data(), tiles, kTileBytes * count);
  return contents;
}

void WriteRecoveryFile(const std::string& path, const RecoveryContents& contents) {
  // Encoding throws before the write begins, so refused contents leave an existing file untouched.
  WriteFileAtomically(path, EncodeRecoveryFile(contents));
}

RecoveryContents ReadRecoveryFile(const std::string& path) {
  return ReadRecoveryFile(InputFile(path), path);
}

RecoveryContents ReadRecoveryFile(const InputFile& file, const std::string& path) {
  try {
    // The start first, so that a large file of another kind is not read
    // whole only to be refused.
    std::uint8_t start[kMagicBytes + 1];
    const std::size_t startBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(file.Size(), sizeof start));
    file.ReadAt(0, startBytes, start);
    CheckStart(std::span<const std::uint8_t>(start, startBytes), file.Size());
    // CheckStart has already bounded the size, which limits this allocation.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.Size()));
    file.ReadAt(0, bytes.size(), bytes.data());
    return DecodeRecoveryFile(bytes);
  } catch (const BadRecoveryFile& error) {
    throw BadRecoveryFile(path, error.what());
  }
}

}  // namespace kestrova
