// Reads what WriteDocument writes with libtifiles, the TiLP project's
// calculator file library, as a second opinion on the variable file layout.
#include <gtest/gtest.h>

// ticonv.h, included by tifiles.h, uses the C99 keyword in its prototypes.
#define restrict __restrict__
#include <tifiles.h>
#undef restrict

#include <cstring>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/file_format.h"
#include "kestrova/variable_file.h"
#include "variable_file_samples.h"

namespace kestrova {
namespace {

using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

class Tifiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tifiles_library_init(); }
  static void TearDownTestSuite() { tifiles_library_exit(); }
};

// What the tests compare with libtifiles' view of a file.
struct Read {
  int status = -1;
  CalcModel model = CALC_NONE;
  std::string defaultFolder;
  unsigned entries = 0;
  std::string folder, name;
  int type = -1, attr = -1;
  std::vector<std::uint8_t> data;
  unsigned computedSum = 0, storedSum = 0;
};

Read ReadWithTifiles(const std::string& path) {
  Read read;
  FileContent* content = tifiles_content_create_regular(CALC_NONE);
  read.status = tifiles_file_read_regular(path.c_str(), content);
  // On failure the library has already released the content.
  if (read.status != 0) return read;
  read.model = content->model;
  read.defaultFolder = content->default_folder;
  read.entries = content->num_entries;
  read.computedSum = content->checksum;
  read.storedSum = content->stored_checksum;
  if (content->num_entries > 0 && content->entries[0] != nullptr) {
    const VarEntry& entry = *content->entries[0];
    read.folder = entry.folder;
    read.name = entry.name;
    read.type = entry.type;
    read.attr = entry.attr;
    read.data.assign(entry.data, entry.data + entry.size);
  }
  tifiles_content_delete_regular(content);
  return read;
}

TEST_F(Tifiles, ReadsOurVariableFiles) {
  struct Set {
    const char* what;
    std::string name;
    std::vector<Tile> tiles;
  };
  std::vector<Tile> few = PatternTiles(4, 200);
  few.push_back(BlankTile());
  few.back()[0] = 0x80;  // one light pixel
  std::vector<Tile> largest = PatternTiles(1023);
  largest.front().fill(0xFF);
  const Set sets[] = {
      {"one tile", "tiles", {BlankTile()}},
      {"a few tiles", "abc12345", few},
      {"1023 tiles", "t", largest},
  };
  struct Kind {
    FileFormat format;
    std::vector<CalcModel> models;  // what libtifiles may call it
  };
  // Voyage 200 files carry the TI-92 Plus signature; libtifiles names the
  // model from the signature.
  const Kind kinds[] = {
      {FileFormat::TI89, {CALC_TI89}},
      {FileFormat::TI92Plus, {CALC_TI92P}},
      {FileFormat::Voyage200, {CALC_TI92P, CALC_V200}},
  };

  TempDir dir;
  for (const Kind& kind : kinds) {
    for (const Set& set : sets) {
      const std::string path = dir.Path("set." + std::string(Extension(kind.format)));
      SCOPED_TRACE(path + ", " + set.what);
      WriteDocument(path, kind.format, set.name, set.tiles);
      const std::vector<std::uint8_t> bytes = ReadBytes(path);

      const Read read = ReadWithTifiles(path);
      ASSERT_EQ(read.status, 0);
      EXPECT_NE(std::find(kind.models.begin(), kind.models.end(), read.model), kind.models.end())
          << tifiles_model_to_string(read.model);
      EXPECT_EQ(read.defaultFolder, "main");
      ASSERT_EQ(read.entries, 1u);
      EXPECT_EQ(read.folder, "main");
      EXPECT_EQ(read.name, set.name);
      EXPECT_EQ(read.type, 0x1C);
      EXPECT_EQ(read.attr, ATTRB_NONE);

      // libtifiles hands out the variable from its size word to the end of
      // the trailer: everything the checksum covers.
      const std::vector<std::uint8_t> written(bytes.begin() + 86, bytes.end() - 2);
      EXPECT_EQ(read.data, written);
      ASSERT_EQ(read.data.size(), 2 + 2 + 64 * set.tiles.size() + 7);

      const unsigned stored = bytes[bytes.size() - 2] | (bytes[bytes.size() - 1] << 8);
      EXPECT_EQ(read.storedSum, stored);
      EXPECT_EQ(read.computedSum, stored);
      EXPECT_EQ(tifiles_checksum(read.data.data(), static_cast<unsigned>(read.data.size())),
                stored);
    }
  }
}

// What Kestrova's reader accepts from other programs, libtifiles reads as the
// same variable: one entry of type 0x1C, the same name, and as its data the
// size word, the tile count, the same tiles and the trailer.
TEST_F(Tifiles, ReadsWhatOurReaderAccepts) {
  TempDir dir;
  for (const auto& file : testing::AcceptedFiles()) {
    SCOPED_TRACE(file.what);
    const VariableFileContents ours = DecodeVariableFile(file.bytes);
    ASSERT_EQ(ours.tiles, file.tiles);
    const std::string path =
        dir.Path(ours.signature == kSignatureTI89 ? "accepted.89z" : "accepted.9xz");
    testing::WriteBytes(path, file.bytes);

    const Read read = ReadWithTifiles(path);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.model, ours.signature == kSignatureTI89 ? CALC_TI89 : CALC_TI92P);
    ASSERT_EQ(read.entries, 1u);
    EXPECT_EQ(read.name, ours.name);
    EXPECT_EQ(read.type, 0x1C);
    const std::size_t count = ours.tiles.size();
    ASSERT_EQ(read.data.size(), 2 + 2 + 64 * count + 7);
    EXPECT_EQ(read.data[0] * 256 + read.data[1], 2 + 64 * count + 7);
    EXPECT_EQ(read.data[2] * 256 + read.data[3], count);
    for (std::size_t i = 0; i < count; ++i) {
      EXPECT_TRUE(std::equal(ours.tiles[i].begin(), ours.tiles[i].end(),
                             read.data.begin() + 4 + static_cast<std::ptrdiff_t>(64 * i)))
          << "tile " << i;
    }
    const std::vector<std::uint8_t> trailer = {0x00, 'T', 'I', 'L', 'E', 0x00, 0xF8};
    EXPECT_EQ(std::vector<std::uint8_t>(read.data.end() - 7, read.data.end()), trailer);
    // The stored checksum libtifiles finds is the one Kestrova writes or the
    // older one, which leaves out the size word.
    const unsigned older =
        tifiles_checksum(read.data.data() + 2, static_cast<unsigned>(read.data.size() - 2));
    EXPECT_TRUE(read.storedSum == read.computedSum || read.storedSum == older)
        << read.storedSum << " " << read.computedSum << " " << older;
  }
}

// The comparison above is only worth something if libtifiles notices a bad
// checksum.
TEST_F(Tifiles, NoticesABadChecksum) {
  TempDir dir;
  const std::string path = dir.Path("bad.89z");
  WriteDocument(path, FileFormat::TI89, "tiles", PatternTiles(2));
  std::vector<std::uint8_t> bytes = ReadBytes(path);
  bytes[100] ^= 0x01;
  testing::WriteBytes(path, bytes);
  const Read read = ReadWithTifiles(path);
  ASSERT_EQ(read.status, 0);
  EXPECT_NE(read.computedSum, read.storedSum);
}

// A group that libtifiles makes of our files counts its folder among its
// entries; the reader refuses it naming the variables it holds.
TEST_F(Tifiles, ItsGroupsAreRefusedByTheirVariables) {
  for (const std::size_t variables : {2u, 3u}) {
    SCOPED_TRACE(variables);
    TempDir dir;
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < variables; ++k) {
      paths.push_back(dir.Path("v" + std::to_string(k) + ".89z"));
      WriteDocument(paths.back(), FileFormat::TI89, "tiles" + std::to_string(k),
                    PatternTiles(k + 1));
    }
    std::vector<char*> sources;
    for (std::string& path : paths) sources.push_back(path.data());
    sources.push_back(nullptr);
    const std::string group = dir.Path("group.89g");
    ASSERT_EQ(tifiles_group_files(sources.data(), group.c_str()), 0);
    const std::vector<std::uint8_t> bytes = ReadBytes(group);
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(bytes[58] | (bytes[59] << 8), static_cast<int>(variables + 1)) << "with the folder";
    try {
      ReadVariableFile(group);
      ADD_FAILURE() << "read";
    } catch (const BadCalculatorFile& error) {
      EXPECT_EQ(std::string(error.what()), "The file is a group of " + std::to_string(variables) +
                                               " variables, not one variable");
    }
  }
}

}  // namespace
}  // namespace kestrova
