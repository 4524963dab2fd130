// Tiles on the system clipboard: the exact 64 bytes under the editor's own
// format, together with a picture for other programs; a paste takes the
// tile, or else a picture another program put there.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "kestrova/selection.h"
#include "kestrova/tile.h"

namespace kestrova {

// The name every copy of the editor registers its format under.
inline constexpr char kTileFormatName[] = "Grayscale 16x16 Tile";  // no-tr: clipboard format

// How Qt names that format on this platform: the registered clipboard format
// on Windows, the format name itself on X11 and Wayland.
QString TileMimeFormat();

// Puts the tile's bytes and its 16 x 16 picture on the clipboard in one change.
void CopyTileToClipboard(const Tile& tile);
// Whether the clipboard offers something to paste now: the tile format, or a
// picture (encoded under an image/* type, or as Qt's own image).
bool ClipboardHasTileOrPicture();
// The tiles a paste takes from the clipboard now, as PastedTiles decides:
// the tile under the tile format when it holds 64 bytes or more, or else the
// picture cut into tiles. A picture's encoded bytes are preferred to Qt's
// decoding of them, which knows no size limit. Nothing when the clipboard
// has neither; throws BadPicture for a picture that cannot be pasted.
std::vector<Tile> TilesFromClipboard();

// Puts a selection's pixels on the clipboard as a picture in the palette's
// exact grays; places without a pixel are white.
void CopyPixelsToClipboard(const Pixels& pixels);
// What a paste into a selection takes: the pixels, and the width and height
// of the whole tile or picture they were taken from.
struct ClipboardPixels {
  Pixels pixels;
  int wholeWidth = 0;
  int wholeHeight = 0;
};
// The pixels a paste into a selection of that size takes from the clipboard
// now: the tile under the tile format, or else the picture's grays, only
// their top left maxWidth x maxHeight. Nothing when the clipboard has
// neither; throws BadPicture for a picture that cannot be pasted.
std::optional<ClipboardPixels> PixelsFromClipboard(int maxWidth, int maxHeight);

}  // namespace kestrova
