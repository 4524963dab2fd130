// PGM and PPM pictures of more than 8 bits a sample (a maximum above 255),
// decoded at 16 bits: Qt's own reader rounds their samples down to 8 bits
// before anyone sees them, which puts some of them on the wrong side of a
// gray's threshold.
#pragma once

#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kestrova::detail {

struct DeepPnm {
  QImage image;         // Format_Grayscale16 or Format_RGBX64; null when refused
  std::string problem;  // why it is refused, a phrase that follows "The PGM picture is damaged: "
};

// Nothing for bytes that are no PGM or PPM (P2, P3, P5, P6) with a maximum of
// 256 to 65535, or whose header Qt refuses anyway: Qt decodes those. Each
// sample v becomes v * 65535 / maximum, rounded (exactly v for a maximum of
// 65535). checkSize is given the picture's size before anything is
// allocated, and throws when it is too large.
std::optional<DeepPnm> DecodeDeepPnm(std::span<const std::uint8_t> bytes,
                                     const std::function<void(QSize)>& checkSize);

}  // namespace kestrova::detail
