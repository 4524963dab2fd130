// JPEG pictures, decoded through libjpeg here rather than through Qt: libjpeg
// warns of compressed data that stops short or is corrupt and goes on with
// gray filler, and Qt's reader does not pass the warning on.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kestrova::detail {

struct Jpeg {
  // Format_Indexed8 (its 256 grays) for a gray JPEG, else Format_RGB32; null
  // when the picture is refused.
  QImage image;
  // Why it is refused: a phrase that follows "The JPEG picture is damaged: ",
  // or, when `unreadable`, one that follows "The JPEG picture could not be
  // read: ".
  std::string problem;
  bool unreadable = false;
};

// Decodes a whole JPEG, refusing it at the first warning libjpeg gives of
// damaged data (but for an unknown JFIF version or a bad colour profile, which
// leave the pixels as they are), and a progressive one whose scans leave some
// coefficients of the picture out. checkSize is given the picture's size
// before its pixels are allocated, and throws when it is too large.
Jpeg DecodeJpeg(std::span<const std::uint8_t> bytes, const std::function<void(QSize)>& checkSize);

}  // namespace kestrova::detail
