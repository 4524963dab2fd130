#include "deep_pnm.h"

#include <QtGlobal>
#include <climits>
#include <new>

namespace kestrova::detail {
namespace {

constexpr const char* kFileEnds = "the file ends before its last row of pixels";

bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the decimal number at `at` after any white space and comments (from
// '#' to the end of the line), leaving `at` on the byte after it. Nothing
// when there is none or it has more than 9 digits.
std::optional<std::uint32_t> Number(std::span<const std::uint8_t> b, std::size_t& at,
                                    bool comments) {
  for (;;) {
    while (at < b.size() && IsSpace(b[at])) ++at;
    if (!comments || at >= b.size() || b[at] != '#') break;
    while (at < b.size() && b[at] != '\n' && b[at] != '\r') ++at;
  }
  std::uint32_t value = 0;
  std::size_t digits = 0;
  while (at < b.size() && b[at] >= '0' && b[at] <= '9') {
    if (++digits > 9) return std::nullopt;
    value = value * 10 + (b[at++] - '0');
  }
  if (digits == 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<DeepPnm> DecodeDeepPnm(std::span<const std::uint8_t> b,
                                     const std::function<void(QSize)>& checkSize) {
  if (b.size() < 2 || b[0] != 'P') return std::nullopt;
  const bool ascii = b[1] == '2' || b[1] == '3';
  const bool color = b[1] == '3' || b[1] == '6';
  if (!ascii && b[1] != '5' && b[1] != '6') return std::nullopt;
  std::size_t at = 2;
  const std::optional<std::uint32_t> width = Number(b, at, true);
  const std::optional<std::uint32_t> height = Number(b, at, true);
  const std::optional<std::uint32_t> maximum = Number(b, at, true);
  if (!width || !height || !maximum || *width == 0 || *height == 0 ||
      *width > static_cast<std::uint32_t>(INT_MAX) ||
      *height > static_cast<std::uint32_t>(INT_MAX) || *maximum <= 255 || *maximum > 65535) {
    return std::nullopt;
  }
  checkSize(QSize(static_cast<int>(*width), static_cast<int>(*height)));
  // One white space character between the header and binary samples.
  if (at >= b.size() || !IsSpace(b[at])) return DeepPnm{{}, kFileEnds};
  ++at;

  const std::uint64_t max = *maximum;
  const int channels = color ? 3 : 1;
  const auto perRow = static_cast<std::size_t>(*width) * static_cast<std::size_t>(channels);
  // Before anything is allocated: two bytes a sample, or a digit and a space
  // between two in text.
  const std::uint64_t samples = std::uint64_t{perRow} * *height;
  const std::uint64_t left = b.size() - at;
  if (ascii ? left < 2 * samples - 1 : left < 2 * samples) return DeepPnm{{}, kFileEnds};

  DeepPnm result;
  result.image = QImage(static_cast<int>(*width), static_cast<int>(*height),
                        color ? QImage::Format_RGBX64 : QImage::Format_Grayscale16);
  if (result.image.isNull()) throw std::bad_alloc();
  for (int y = 0; y < static_cast<int>(*height); ++y) {
    auto* line = reinterpret_cast<quint16*>(result.image.scanLine(y));
    for (std::size_t i = 0; i < perRow; ++i) {
      std::uint64_t value = 0;
      if (ascii) {
        const std::optional<std::uint32_t> read = Number(b, at, false);
        if (!read) return DeepPnm{{}, at >= b.size() ? kFileEnds : "a sample is not a number"};
        value = *read;
      } else {
        value = (std::uint64_t{b[at]} << 8) | b[at + 1];
        at += 2;
      }
      if (value > max) return DeepPnm{{}, "a sample is larger than the maximum its header gives"};
      const auto wide =
          static_cast<quint16>(max == 65535 ? value : (value * 65535 + max / 2) / max);
      if (color) {
        line[4 * (i / 3) + i % 3] = wide;
        if (i % 3 == 2) line[4 * (i / 3) + 3] = 65535;
      } else {
        line[i] = wide;
      }
    }
  }
  return result;
}

}  // namespace kestrova::detail
