// Whether the encoded bytes of a picture hold all of it, for the formats whose
// Qt decoder does not say so itself: Qt reads a BMP whose rows stop short
// into memory it never writes, decodes a GIF or a JPEG that stops short onto
// filler, and an XPM's short rows onto its first colour, reporting success
// each time. These checks walk the file's own
// structure, without decoding the pixels, and say what is missing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kestrova::detail {

// Each returns nothing when the bytes hold the whole picture as Qt will read
// it, else what is wrong, as a phrase that follows "The BMP picture is
// damaged: ". Headers that Qt itself refuses pass, and Qt refuses them.

// The rows of an uncompressed BMP must all be in the file. A run-length
// compressed one must give every pixel of every row, in order, and end within
// the file: one that jumps over pixels or ends a row or the picture early
// (legal, but leaving those pixels to whatever memory held) is refused too.
std::optional<std::string> MissingBmpPart(std::span<const std::uint8_t> bytes);

// The blocks of a GIF must run up to its trailer, and its first image (the one
// Qt reads) must hold as many pixels as its size.
std::optional<std::string> MissingGifPart(std::span<const std::uint8_t> bytes);

// A JPEG's segments and the compressed data of its scans must run up to its
// end marker.
std::optional<std::string> MissingJpegPart(std::span<const std::uint8_t> bytes);

// Each row of an XPM must hold as many pixels as its width: Qt fills the
// rest of a short row with its first colour.
std::optional<std::string> MissingXpmPart(std::span<const std::uint8_t> bytes);

}  // namespace kestrova::detail
