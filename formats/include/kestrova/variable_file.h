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

inline constexpr std::size_t kSignatureBytes = 8;
inline constexpr std::string_view kSignatureTI89 = "**TI89**";
inline constexpr std::string_view kSignatureTI92Plus = "**TI92P*";  // also the Voyage 200's
// The variable's size is a 16-bit word: 2 + 64 * n + 7 must stay within 65535.
inline constexpr std::size_t kMaxVariableTiles = 1023;
inline constexpr std::uint8_t kTileVariableType = 0x1C;

// True when bytes begin like a file the TI link programs write: "**TI" in the
// first four bytes and '*' in the eighth. That covers every calculator's
// signature ("**TI89**", "**TI92P*", "**TI83F*", "**TI73**", "**TI85**" and
// the rest) and the flash files' "**TIFL**". Fewer than 8 bytes never match.
bool HasCalculatorSignature(std::span<const std::uint8_t> bytes);

std::uint32_t ByteSum(const std::uint8_t* bytes, std::size_t length);
std::uint32_t ReverseBytes32(std::uint32_t value);

// Throws BadVariableName for a name VariableNameProblem refuses, and
// TooManyTiles for more than kMaxVariableTiles tiles.
std::vector<std::uint8_t> EncodeVariableFile(std::string_view signature, std::string_view name,
                                             std::span<const Tile> tiles);
// Refuses a bad name or an oversized set before anything is written.
void WriteVariableFile(const std::string& path, std::string_view signature, std::string_view name,
                       std::span<const Tile> tiles);

}  // namespace kestrova
