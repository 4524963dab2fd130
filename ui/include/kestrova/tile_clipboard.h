// Tiles on the system clipboard: the exact 64 bytes under the editor's own
// format, together with a picture for other programs.
#pragma once

#include <QString>
#include <optional>

#include "kestrova/tile.h"

namespace kestrova {

// The name every copy of the editor registers its format under.
inline constexpr char kTileFormatName[] = "Grayscale 16x16 Tile";

// How Qt names that format on this platform: the registered clipboard format
// on Windows, the format name itself on X11 and Wayland.
QString TileMimeFormat();

// Puts the tile's bytes and its 16 x 16 picture on the clipboard in one change.
void CopyTileToClipboard(const Tile& tile);
// Whether the clipboard offers the tile format now.
bool ClipboardHasTile();
// The first 64 bytes under the tile format; nothing when the format is gone
// or holds fewer than 64 bytes.
std::optional<Tile> TileFromClipboard();

}  // namespace kestrova
