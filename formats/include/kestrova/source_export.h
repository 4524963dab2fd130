// Tiles as program source for the calculators' C compilers and assemblers: a
// C header of arrays, or word data for GNU as or an A68k-style assembler.
//
// Every file holds the tiles' rows as big-endian 16-bit words, the leftmost
// pixel in the highest bit, in one of two layouts:
//
//  - Separate planes: every tile's light plane (16 words) in one array, every
//    tile's dark plane in another. This is the "usual sprite format" that
//    TIGCC's (and GCC4TI's) Sprite16 draws, called once for each plane with
//    GrayGetPlane(LIGHT_PLANE) and GrayGetPlane(DARK_PLANE), and that
//    ExtGraph's two-plane GraySprite16_* and GrayTile16x16_* functions take as
//    their sprt0/sprt1 (light/dark) arguments.
//  - Interleaved rows: one array of 32 words a tile, each row's light word
//    before its dark word. This is ExtGraph's interlaced sprite format ("L/D",
//    taken by GrayClipISprite16_* and PreshiftGrayISprite16x16), and what its
//    tile map engine draws gray tiles from: tile n at byte 64 * n, each row a
//    light word then a dark word (RefreshGrayBuffer16W and the like).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kestrova/tile.h"

namespace kestrova {

enum class SourceKind {
  CHeader,       // .h: static const unsigned short arrays
  GnuAssembly,   // .s: GNU as (m68k) syntax, as TIGCC/GCC4TI assemble it
  A68kAssembly,  // .asm: A68k / MRI syntax (checked with GNU as --mri)
};

enum class SourceLayout {
  Separate,     // NAME_light[N][16] and NAME_dark[N][16]
  Interleaved,  // NAME[N][32]: row 0 light, row 0 dark, row 1 light, ...
};

// The longest symbol accepted. C promises that only the first 31 characters
// of an external name count, and the longest name made from the symbol adds
// six ("_light", "_COUNT"), so every name stays within 31.
inline constexpr std::size_t kMaxSymbolLength = 25;
// Tiles are numbered with 16-bit words on the calculators.
inline constexpr std::size_t kMaxSourceTiles = 65535;

// "h", "s", "asm".
std::string_view SourceExtension(SourceKind kind);

// Why symbol cannot name the arrays, labels and count in a file of that
// kind, as a sentence showing the symbol in double quotes; nullopt for a good
// one. A good symbol:
//  - has 1 to kMaxSymbolLength ASCII letters, digits and underscores;
//  - starts with a letter (C reserves names that begin with an underscore at
//    file scope, and a digit cannot begin a name);
//  - holds no two underscores in a row and does not end with one (names
//    holding "__" are reserved to the compiler, and "x_" + "_light" would
//    make one);
//  - is no C keyword (C89 to C23, and GNU C's asm and typeof), so that C code
//    can name what an assembly file exports too;
//  - for the assembly kinds, is no name the 68k assemblers read as a register
//    (d0, SP, fp0, usp, mask, cacr and the rest, in any letter case). A C
//    compiler writes registers with a "%" of its own, so a C header may use
//    them.
std::optional<std::string> SymbolProblem(std::string_view symbol, SourceKind kind);

// The whole file. Refused before anything is built: a symbol SymbolProblem
// refuses (BadSymbol, with its sentence), an empty set (NoTiles) and more
// than kMaxSourceTiles tiles (TooManyTiles).
std::string EncodeSource(SourceKind kind, std::string_view symbol, std::span<const Tile> tiles,
                         SourceLayout layout);

// Writes EncodeSource's text through WriteFileAtomically. Whatever
// EncodeSource refuses is refused before the file is touched.
void WriteSource(const std::string& path, SourceKind kind, std::string_view symbol,
                 std::span<const Tile> tiles, SourceLayout layout);

}  // namespace kestrova
