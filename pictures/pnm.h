// The portable bitmaps (PBM, PGM and PPM, in text and binary, of any maximum
// from 1 to 65535), decoded here rather than by Qt: Qt's reader rounds samples
// of more than 8 bits down to 8, misreads a header comment that ends with a
// carriage return, and takes a text file cut inside its last number for a
// whole one.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kestrova::detail {

struct Pnm {
  const char* format = "";  // "PBM", "PGM" or "PPM"
  // Format_Indexed8 for a bitmap (white, black) and a graymap of maximum 255
  // (its 256 grays), Format_RGB32 for a pixmap of maximum 255, else
  // Format_Grayscale16 or Format_RGBX64 with each sample v as
  // v * 65535 / maximum, rounded (exactly v for a maximum of 65535). Null
  // when the picture is refused.
  QImage image;
  std::string problem;  // why it is refused, a phrase that follows "The PGM picture is damaged: "
};

// Nothing for bytes that do not begin with "P1" to "P6". The grammar is
// netpbm's: the header's numbers are separated by white space and comments
// (from '#' to the end of the line, a line feed or a carriage return), with
// any number of leading zeros; in a binary picture the pixels start right
// after the one white space character (or the comment) that ends the
// maximum; the samples of a text picture are separated by white space and
// comments, each ended by one of them (a number that runs to the end of the
// file may have been cut), the bits of a text bitmap need no separator.
// checkSize is given the picture's size before anything is allocated, and
// throws when it is too large.
std::optional<Pnm> DecodePnm(std::span<const std::uint8_t> bytes,
                             const std::function<void(QSize)>& checkSize);

}  // namespace kestrova::detail
