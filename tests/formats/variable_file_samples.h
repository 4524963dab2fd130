// Calculator files made by changing the bytes of ones EncodeVariableFile
// writes: variants the reader accepts, shared by the reader's tests and the
// libtifiles comparison.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "file_helpers.h"
#include "kestrova/tile.h"
#include "kestrova/variable_file.h"

namespace kestrova::testing {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& bytes, std::size_t at, std::uint32_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void PutLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  PutLe16(bytes, at, value & 0xFFFF);
  PutLe16(bytes, at + 2, value >> 16);
}

inline std::uint32_t Le32(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes.at(at) | (bytes.at(at + 1) << 8) |
                                    (bytes.at(at + 2) << 16) | (bytes.at(at + 3) << 24));
}

// The sum of bytes [from, to) into the two bytes at `to`.
inline void PutSum(Bytes& bytes, std::size_t from, std::size_t to) {
  PutLe16(bytes, to, ByteSum(bytes.data() + from, to - from) & 0xFFFF);
}

// For a file laid out as EncodeVariableFile lays it out, with nothing after
// the checksum: the checksum written now (from the size word at 86), or the
// one older versions wrote (from the tile count at 88).
inline void PutChecksum(Bytes& file) {
  PutSum(file, 86, file.size() - 2);
}
inline void PutOldChecksum(Bytes& file) {
  PutSum(file, 88, file.size() - 2);
}

struct AcceptedFile {
  std::string what;
  Bytes bytes;
  std::string signature;
  std::string name;
  std::vector<Tile> tiles;
};

// Files the reader must accept, with what it must read from them.
inline std::vector<AcceptedFile> AcceptedFiles() {
  const std::vector<Tile> one = PatternTiles(1, 3);
  const std::vector<Tile> three = PatternTiles(3, 90);
  const auto written = [](std::string_view signature, std::string_view name,
                          const std::vector<Tile>& tiles) {
    return EncodeVariableFile(signature, name, tiles);
  };
  std::vector<AcceptedFile> files;
  const auto add = [&files](std::string what, Bytes bytes, std::string_view signature,
                            std::string name, std::vector<Tile> tiles) {
    files.push_back({std::move(what), std::move(bytes), std::string(signature), std::move(name),
                     std::move(tiles)});
  };

  add("as written, TI-89, one tile", written(kSignatureTI89, "tiles", one), kSignatureTI89, "tiles",
      one);
  add("as written, TI-92 Plus, three tiles", written(kSignatureTI92Plus, "abcdefgh", three),
      kSignatureTI92Plus, "abcdefgh", three);

  Bytes old = written(kSignatureTI89, "old", three);
  PutOldChecksum(old);
  add("the older checksum", old, kSignatureTI89, "old", three);

  Bytes elsewhere = written(kSignatureTI92Plus, "t", one);
  const std::string folder = "games", comment = "Tiles for the dungeon, level 2";
  std::copy(folder.begin(), folder.end(), elsewhere.begin() + 10);
  std::copy(comment.begin(), comment.end(), elsewhere.begin() + 18);
  elsewhere[73] = 0x02;  // archived
  add("another folder, a comment, archived", elsewhere, kSignatureTI92Plus, "t", one);

  // What the link programs skip: offsets 8-9, 74-75, 80-81 and 82-85.
  Bytes ignored = written(kSignatureTI89, "ign", three);
  for (std::size_t at : {8u, 9u, 74u, 75u, 80u, 81u, 82u, 83u, 84u, 85u}) ignored[at] = 0x5C;
  add("other values in the fields nobody reads", ignored, kSignatureTI89, "ign", three);

  // The data eight bytes further on, the offset and file size saying so.
  Bytes gap = written(kSignatureTI89, "gap", one);
  gap.insert(gap.begin() + 82, 8, 0xEE);
  PutLe32(gap, 60, 82 + 8);
  PutLe32(gap, 76, static_cast<std::uint32_t>(gap.size()));
  add("a gap before the data", gap, kSignatureTI89, "gap", one);

  // Padding as an XMODEM transfer leaves it, after the end the header gives.
  Bytes padded = written(kSignatureTI92Plus, "pad", three);
  padded.resize(padded.size() + 61, 0x1A);
  add("padding after the file's declared end", padded, kSignatureTI92Plus, "pad", three);

  const std::vector<Tile> most = PatternTiles(1023, 7);
  add("1023 tiles", written(kSignatureTI92Plus, "big", most), kSignatureTI92Plus, "big", most);
  return files;
}

}  // namespace kestrova::testing
