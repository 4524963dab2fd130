#include "pnm.h"

#include <QtGlobal>
#include <climits>
#include <new>

namespace kestrova::detail {
namespace {

constexpr const char* kFileEnds = "the file ends before its last row of pixels";
constexpr const char* kHeaderEnds = "the file ends inside its header";
constexpr const char* kNotANumber = "its header holds something other than a number";
constexpr const char* kSampleNotANumber = "a sample is not a number";

// Larger than any number the format can hold; where reading a number stops
// counting.
constexpr std::uint64_t kTooLarge = std::uint64_t{1} << 32;

// White space as netpbm takes it: no form feed or vertical tab.
bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : b_(bytes) {}

  std::size_t Left() const { return b_.size() - at_; }
  std::size_t At() const { return at_; }
  std::uint8_t Byte(std::size_t at) const { return b_[at]; }

  // Steps over white space and comments. False when the file ends inside a
  // comment.
  bool SkipSpace() {
    for (;;) {
      while (at_ < b_.size() && IsSpace(b_[at_])) ++at_;
      if (at_ >= b_.size() || b_[at_] != '#') return true;
      if (!SkipComment()) return false;
    }
  }

  // A number after any white space and comments, ended by one white space
  // character or a comment, which is taken with it. Its value stops at
  // kTooLarge. Sets problem (to `junk` for something other than a digit, or to
  // `ends` when the file ends before the number has ended) and gives nothing
  // on failure.
  std::optional<std::uint64_t> Number(const char* junk, const char* ends, const char*& problem) {
    if (!SkipSpace() || at_ >= b_.size()) {
      problem = ends;
      return std::nullopt;
    }
    if (!IsDigit(b_[at_])) {
      problem = junk;
      return std::nullopt;
    }
    std::uint64_t value = 0;
    while (at_ < b_.size() && IsDigit(b_[at_])) {
      value = std::min(value * 10 + (b_[at_++] - '0'), kTooLarge);
    }
    // The number is whole only once something other than a digit follows.
    if (at_ >= b_.size()) {
      problem = ends;
      return std::nullopt;
    }
    if (IsSpace(b_[at_])) {
      ++at_;
    } else if (b_[at_] != '#') {
      problem = junk;
      return std::nullopt;
    } else if (!SkipComment()) {
      problem = ends;
      return std::nullopt;
    }
    return value;
  }

  // A text bitmap's pixel, '0' or '1' after any white space and comments.
  std::optional<bool> Bit(const char*& problem) {
    if (!SkipSpace() || at_ >= b_.size()) {
      problem = kFileEnds;
      return std::nullopt;
    }
    const std::uint8_t c = b_[at_++];
    if (c != '0' && c != '1') {
      problem = "a pixel is neither 0 nor 1";
      return std::nullopt;
    }
    return c == '1';
  }

  void Skip(std::size_t count) { at_ += count; }

 private:
  // From '#' through the line feed or carriage return that ends the comment.
  bool SkipComment() {
    while (at_ < b_.size() && b_[at_] != '\n' && b_[at_] != '\r') ++at_;
    if (at_ >= b_.size()) return false;
    ++at_;
    return true;
  }

  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

Pnm Refused(const char* format, const char* problem) {
  return Pnm{format, {}, problem};
}

}  // namespace

std::optional<Pnm> DecodePnm(std::span<const std::uint8_t> b,
                             const std::function<void(QSize)>& checkSize) {
  if (b.size() < 2 || b[0] != 'P' || b[1] < '1' || b[1] > '6') return std::nullopt;
  const int kind = b[1] - '0';
  const bool ascii = kind <= 3;
  const bool bitmap = kind == 1 || kind == 4;
  const bool color = kind == 3 || kind == 6;
  const char* const format = bitmap ? "PBM" : color ? "PPM" : "PGM";
  Reader in(b);
  in.Skip(2);
  // The magic number is a word of its own.
  if (in.Left() == 0) return Refused(format, kHeaderEnds);
  if (!IsSpace(b[2]) && b[2] != '#') return Refused(format, kNotANumber);

  const char* problem = nullptr;
  const std::optional<std::uint64_t> width = in.Number(kNotANumber, kHeaderEnds, problem);
  if (!width) return Refused(format, problem);
  const std::optional<std::uint64_t> height = in.Number(kNotANumber, kHeaderEnds, problem);
  if (!height) return Refused(format, problem);
  if (*width > INT_MAX || *height > INT_MAX)
    return Refused(format, "its width or height is too large to be a number of pixels");
  if (*width == 0 || *height == 0) return Refused(format, "its width or height is 0");
  std::uint64_t max = 1;
  if (!bitmap) {
    // A binary picture whose header ends with the file has no pixels either.
    const std::optional<std::uint64_t> maximum =
        in.Number(kNotANumber, ascii ? kHeaderEnds : kFileEnds, problem);
    if (!maximum) return Refused(format, problem);
    if (*maximum < 1 || *maximum > 65535)
      return Refused(format, "its maximum sample value is not from 1 to 65535");
    max = *maximum;
  }
  checkSize(QSize(static_cast<int>(*width), static_cast<int>(*height)));

  // The file must be long enough before anything is allocated: a byte (or
  // two) a sample, an eighth of a byte a bitmap pixel, and in text a
  // character a bit, a digit and the character that ends it a sample.
  const int channels = color ? 3 : 1;
  const std::uint64_t pixels = *width * *height;  // less than 2^62
  if (kind != 4 && pixels > in.Left()) return Refused(format, kFileEnds);
  const std::uint64_t samples = pixels * static_cast<std::uint64_t>(channels);
  std::uint64_t needed = 0;
  if (kind == 4) {
    needed = (*width + 7) / 8 * *height;
  } else if (kind == 1) {
    needed = pixels;
  } else if (ascii) {
    needed = 2 * samples;
  } else {
    needed = samples * (max > 255 ? 2 : 1);
  }
  if (needed > in.Left()) return Refused(format, kFileEnds);

  const int w = static_cast<int>(*width), h = static_cast<int>(*height);
  const bool eightBits = bitmap || max == 255;
  QImage::Format imageFormat = QImage::Format_Indexed8;
  if (color) {
    imageFormat = eightBits ? QImage::Format_RGB32 : QImage::Format_RGBX64;
  } else if (!eightBits) {
    imageFormat = QImage::Format_Grayscale16;
  }
  Pnm result{format, QImage(w, h, imageFormat), {}};
  if (result.image.isNull()) throw std::bad_alloc();
  if (imageFormat == QImage::Format_Indexed8) {
    QList<QRgb> table;
    if (bitmap) {
      table = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    } else {
      for (int i = 0; i < 256; ++i) table.push_back(qRgb(i, i, i));
    }
    result.image.setColorTable(table);
  }

  const auto perRow = static_cast<std::size_t>(w) * static_cast<std::size_t>(channels);
  // The next sample, whatever the encoding; sets problem on failure.
  const auto sample = [&]() -> std::optional<std::uint64_t> {
    std::uint64_t value = 0;
    if (ascii) {
      const std::optional<std::uint64_t> read = in.Number(kSampleNotANumber, kFileEnds, problem);
      if (!read) return std::nullopt;
      value = *read;
    } else if (max > 255) {
      value = (std::uint64_t{b[in.At()]} << 8) | b[in.At() + 1];
      in.Skip(2);
    } else {
      value = b[in.At()];
      in.Skip(1);
    }
    if (value > max) {
      problem = "a sample is larger than the maximum its header gives";
      return std::nullopt;
    }
    return value;
  };

  for (int y = 0; y < h; ++y) {
    uchar* const line = result.image.scanLine(y);
    if (kind == 4) {
      const std::size_t at = in.At();
      for (int x = 0; x < w; ++x)
        line[x] = static_cast<uchar>((b[at + static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1);
      in.Skip(static_cast<std::size_t>(w + 7) / 8);
    } else if (kind == 1) {
      for (int x = 0; x < w; ++x) {
        const std::optional<bool> bit = in.Bit(problem);
        if (!bit) return Refused(format, problem);
        line[x] = *bit ? 1 : 0;
      }
    } else if (eightBits) {
      auto* const rgb = reinterpret_cast<QRgb*>(line);
      for (std::size_t i = 0; i < perRow; i += static_cast<std::size_t>(channels)) {
        std::uint64_t values[3] = {};
        for (int c = 0; c < channels; ++c) {
          const std::optional<std::uint64_t> value = sample();
          if (!value) return Refused(format, problem);
          values[c] = *value;
        }
        if (color) {
          rgb[i / 3] = qRgb(static_cast<int>(values[0]), static_cast<int>(values[1]),
                            static_cast<int>(values[2]));
        } else {
          line[i] = static_cast<uchar>(values[0]);
        }
      }
    } else {
      auto* const wide = reinterpret_cast<quint16*>(line);
      for (std::size_t i = 0; i < perRow; ++i) {
        const std::optional<std::uint64_t> value = sample();
        if (!value) return Refused(format, problem);
        const auto scaled =
            static_cast<quint16>(max == 65535 ? *value : (*value * 65535 + max / 2) / max);
        if (color) {
          wide[4 * (i / 3) + i % 3] = scaled;
          if (i % 3 == 2) wide[4 * (i / 3) + 3] = 65535;
        } else {
          wide[i] = scaled;
        }
      }
    }
  }
  return result;
}

}  // namespace kestrova::detail
