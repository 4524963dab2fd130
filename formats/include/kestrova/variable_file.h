// The calculators' computer-side variable file (.89z, .9xz, .v2y) holding the
// whole tile set as one variable of type 0x1C tagged "TILE".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova {

inline constexpr std::string_view kSignatureTI89 = "**TI89**";
inline constexpr std::string_view kSignatureTI92Plus = "**TI92P*";  // also the Voyage 200's
// The variable's size is a 16-bit word: 2 + 64 * n + 7 must stay within 65535.
inline constexpr std::size_t kMaxVariableTiles = 1023;
inline constexpr std::uint8_t kTileVariableType = 0x1C;

std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length);
std::uint32_t ReverseBytes32(std::uint32_t value);

// Throws TooManyTiles for more than kMaxVariableTiles tiles.
std::vector<std::uint8_t> EncodeVariableFile(std::string_view signature, std::string_view name,
                                             std::span<const Tile> tiles);
// Refuses an oversized set before anything is written.
void WriteVariableFile(const std::string& path, std::string_view signature, std::string_view name,
                       std::span<const Tile> tiles);

}  // namespace kestrova
