// The recovery file: what is written reads back exactly, byte by byte as
// documented, and anything else (cut short, damaged, made up) is refused with
// BadRecoveryFile rather than read past its end or half restored.
#include "kestrova/recovery_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_io.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 of zlib and PNG, worked out bit by bit.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Puts a correct checksum over the bytes before the last four, so that a
// file changed on purpose is refused for what was changed.
void FixChecksum(Bytes& bytes) {
  const std::uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
  for (int i = 0; i < 4; ++i)
    bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

RecoveryContents Small() {
  RecoveryContents contents;
  contents.name = "tiles";
  contents.path = "/home/u/a.89z";
  contents.format = FileFormat::TI89;
  contents.savedAt = 1700000000;
  contents.tiles = PatternTiles(2, 5);
  return contents;
}

// The what() of the BadRecoveryFile that decoding throws, nullopt when it
// decodes; any other exception fails the test.
std::optional<std::string> Refusal(const Bytes& bytes) {
  try {
    DecodeRecoveryFile(bytes);
  } catch (const BadRecoveryFile& error) {
    EXPECT_EQ(error.Path(), "");
    return std::string(error.what());
  }
  return std::nullopt;
}

TEST(RecoveryFile, LayoutOfASmallFile) {
  RecoveryContents contents;
  contents.name = "ab";
  contents.path = "/x";
  contents.format = FileFormat::Voyage200;
  contents.savedAt = -2;
  contents.tiles = PatternTiles(1, 9);
  Bytes expected = {'K',  'E', 'S', 'T', 'R', 'O', 'V',  'A',  '-',  'R',  'E',  'C',  'O',
                    'V',  'E', 'R', 'Y', 1,   2,   0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                    0xFF, 2,   0,   'a', 'b', 2,   0,    '/',  'x',  1,    0};
  expected.insert(expected.end(), contents.tiles[0].begin(), contents.tiles[0].end());
  expected.resize(expected.size() + 4);
  FixChecksum(expected);
  EXPECT_EQ(EncodeRecoveryFile(contents), expected);
  EXPECT_EQ(DecodeRecoveryFile(expected), contents);
}

TEST(RecoveryFile, RoundTrips) {
  std::vector<RecoveryContents> cases;
  for (FileFormat format : kAllFormats) {
    RecoveryContents c = Small();
    c.format = format;
    cases.push_back(c);
  }
  RecoveryContents c = Small();
  c.name = "";
  c.path = "";
  c.savedAt = std::numeric_limits<std::int64_t>::min();
  cases.push_back(c);
  c.name = std::string("\0\xFF\x80z", 4);
  c.path = "/home/\xC3\xA9t\xC3\xA9/\xFF\x01.t16";
  c.savedAt = std::numeric_limits<std::int64_t>::max();
  cases.push_back(c);
  c.name = std::string(kMaxRecoveryText, 'n');
  c.path = std::string(kMaxRecoveryText, 'p');
  c.tiles = PatternTiles(kMaxRecoveryTiles, 1);
  cases.push_back(c);

  TempDir dir;
  const std::string path = dir.Path("copy.recovery");
  for (const RecoveryContents& contents : cases) {
    SCOPED_TRACE(std::to_string(contents.name.size()) + " name bytes, " +
                 std::to_string(contents.tiles.size()) + " tiles");
    const Bytes bytes = EncodeRecoveryFile(contents);
    EXPECT_EQ(DecodeRecoveryFile(bytes), contents);
    WriteRecoveryFile(path, contents);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(ReadRecoveryFile(path), contents);
  }
  // The largest there is, exactly.
  EXPECT_EQ(EncodeRecoveryFile(cases.back()).size(), kMaxRecoveryFileBytes);
  EXPECT_EQ(ListDir(dir.Dir()), std::vector<std::string>{"copy.recovery"});
}

TEST(RecoveryFile, EncoderRefusesWhatItCannotHold) {
  RecoveryContents c = Small();
  c.tiles = PatternTiles(kMaxRecoveryTiles + 1);
  EXPECT_THROW(EncodeRecoveryFile(c), TooManyTiles);
  const std::function<void(RecoveryContents&)> faults[] = {
      [](RecoveryContents& r) { r.tiles.clear(); },
      [](RecoveryContents& r) { r.format = static_cast<FileFormat>(0); },
      [](RecoveryContents& r) { r.format = static_cast<FileFormat>(5); },
      [](RecoveryContents& r) { r.name.assign(kMaxRecoveryText + 1, 'n'); },
      [](RecoveryContents& r) { r.path.assign(kMaxRecoveryText + 1, 'p'); },
  };
  for (const auto& fault : faults) {
    RecoveryContents r = Small();
    fault(r);
    EXPECT_THROW(EncodeRecoveryFile(r), std::invalid_argument);
  }
}

// Cut anywhere, the file is refused for being cut short, by the decoder and
// by the reader, which names the file.
TEST(RecoveryFile, EveryTruncationIsRefused) {
  const Bytes whole = EncodeRecoveryFile(Small());
  TempDir dir;
  const std::string path = dir.Path("cut.recovery");
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
    const std::optional<std::string> why = Refusal(cut);
    ASSERT_TRUE(why);
    EXPECT_EQ(why->rfind("The file ends in the middle of ", 0), 0u) << *why;
    WriteBytes(path, cut);
    try {
      ReadRecoveryFile(path);
      ADD_FAILURE() << "read";
    } catch (const BadRecoveryFile& error) {
      EXPECT_EQ(error.Path(), path);
      EXPECT_EQ(error.what(), *why);
    }
  }
}

// Every single bit flipped, and every byte cleared or set, anywhere in the
// file: the checksum (or a check before it) refuses each.
TEST(RecoveryFile, EveryDamagedByteIsRefused) {
  const Bytes whole = EncodeRecoveryFile(Small());
  for (std::size_t at = 0; at < whole.size(); ++at) {
    std::vector<Bytes> damaged;
    for (int bit = 0; bit < 8; ++bit) {
      damaged.push_back(whole);
      damaged.back()[at] ^= static_cast<std::uint8_t>(1u << bit);
    }
    for (std::uint8_t value : {0x00, 0xFF}) {
      if (whole[at] == value) continue;
      damaged.push_back(whole);
      damaged.back()[at] = value;
    }
    for (const Bytes& bytes : damaged) {
      EXPECT_TRUE(Refusal(bytes)) << "byte " << at << " set to " << int(bytes[at]);
    }
  }
}

// Made-up files that get past the checksum, or never reach it, each refused
// for its own fault.
TEST(RecoveryFile, MadeUpFilesAreRefused) {
  const Bytes whole = EncodeRecoveryFile(Small());
  // Offsets in Small()'s file: name length at 27, path length at 34, tile
  // count at 49, tiles from 51.
  constexpr std::size_t kNameLength = 27, kPathLength = 34, kCount = 49;
  ASSERT_EQ(whole[kNameLength], 5);
  ASSERT_EQ(whole[kPathLength], 13);
  ASSERT_EQ(whole[kCount], 2);
  struct Case {
    const char* what;
    std::function<void(Bytes&)> change;
    bool fixChecksum;
    std::string why;
  };
  const Case cases[] = {
      {"a tile file",
       [](Bytes& b) {
         b = EncodeRecoveryFile(Small());
         b[0] = 't';
       },
       false, "The file is not a recovery file"},
      {"one byte of another file",
       [](Bytes& b) {
         b = {'K', 'x'};
       },
       false, "The file is not a recovery file"},
      {"version 0", [](Bytes& b) { b[17] = 0; }, true, "The file is of an unknown version (0)"},
      {"version 2", [](Bytes& b) { b[17] = 2; }, true, "The file is of an unknown version (2)"},
      {"format 0", [](Bytes& b) { b[18] = 0; }, true, "The file names an unknown format (0)"},
      {"format 5", [](Bytes& b) { b[18] = 5; }, true, "The file names an unknown format (5)"},
      {"format 255", [](Bytes& b) { b[18] = 255; }, true, "The file names an unknown format (255)"},
      {"no tiles", [](Bytes& b) { b[kCount] = 0; }, true, "The file holds no tiles"},
      {"more tiles than there are", [](Bytes& b) { b[kCount] = 3; }, true,
       "The file ends in the middle of the tiles"},
      {"the largest count", [](Bytes& b) { b[kCount] = b[kCount + 1] = 0xFF; }, true,
       "The file ends in the middle of the tiles"},
      {"fewer tiles than there are", [](Bytes& b) { b[kCount] = 1; }, true,
       "The file has 64 bytes after its checksum"},
      {"the largest name", [](Bytes& b) { b[kNameLength] = b[kNameLength + 1] = 0xFF; }, true,
       "The file ends in the middle of the name"},
      {"the largest path", [](Bytes& b) { b[kPathLength] = b[kPathLength + 1] = 0xFF; }, true,
       "The file ends in the middle of the path"},
      {"a longer name, so the path's length is read from its first byte",
       [](Bytes& b) { b[kNameLength] = 6; }, true, "The file ends in the middle of the path"},
      {"a byte after the checksum", [](Bytes& b) { b.push_back(0); }, false,
       "The file has 1 bytes after its checksum"},
      {"a checksum of zeros",
       [](Bytes& b) {
         b.resize(b.size() - 4);
         b.resize(b.size() + 4);
       },
       false, "The checksum does not match"},
  };
  for (const Case& c : cases) {
    Bytes bytes = whole;
    c.change(bytes);
    if (c.fixChecksum) FixChecksum(bytes);
    EXPECT_EQ(Refusal(bytes), c.why) << c.what;
  }
}

TEST(RecoveryFile, LargerThanAnyRecoveryFile) {
  Bytes bytes = EncodeRecoveryFile(Small());
  bytes.resize(kMaxRecoveryFileBytes + 1);
  EXPECT_EQ(Refusal(bytes), "The file is larger than any recovery file");
  // The reader refuses it by its size: a sparse file of 4 GiB is not read.
  TempDir dir;
  const std::string path = dir.Path("big.recovery");
  bytes.resize(64);
  WriteBytes(path, bytes);
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 32), 0);
  try {
    ReadRecoveryFile(path);
    ADD_FAILURE() << "read";
  } catch (const BadRecoveryFile& error) {
    EXPECT_STREQ(error.what(), "The file is larger than any recovery file");
    EXPECT_EQ(error.Path(), path);
  }
}

TEST(RecoveryFile, ReaderRefusesWhatIsNotAFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.Path("fifo").c_str(), 0644), 0);
  EXPECT_THROW(ReadRecoveryFile(dir.Path("fifo")), NotRegularFile);
  ASSERT_EQ(::mkdir(dir.Path("folder").c_str(), 0755), 0);
  for (const auto& [path, code] :
       {std::pair{dir.Path("folder"), EISDIR}, std::pair{dir.Path("missing"), ENOENT}}) {
    try {
      ReadRecoveryFile(path);
      ADD_FAILURE() << path;
    } catch (const IoError& error) {
      EXPECT_EQ(error.Code(), code);
      EXPECT_EQ(error.Path(), path);
    }
  }
}

}  // namespace
}  // namespace kestrova
