#include "whole_picture.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace kestrova::detail {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr const char* kFileEnds = "the file ends before its last row of pixels";

std::uint32_t U16(Bytes b, std::uint64_t at) {
  return b[at] | (std::uint32_t{b[at + 1]} << 8);
}

std::uint32_t U32(Bytes b, std::uint64_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}

// ---------------------------------------------------------------------------
// BMP, read the way Qt reads it: a 14-byte file header, then an information
// header of 40, 64, 108 or 124 bytes (any other size is taken for the old
// 12-byte one, with 16-bit width and height); after it the three colour masks
// of a 16- or 32-bit picture with bit fields whose header holds none (fewer
// than 108 bytes), or the colour table of a picture of 8 bits or fewer; the
// pixels at the offset the file header gives, or right after all that when
// the offset points earlier. Rows go bottom up (top down for a negative
// height), each padded to 4 bytes.

constexpr std::uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;

// Walks run-length compressed pixels from `at`: runs (a count and the pixel
// byte), and escapes after a zero byte: 0 ends a row, 1 ends the picture, 2
// jumps ahead, more gives that many pixels as they are, padded to 2 bytes.
// Every pixel of a row must be given before the row ends. A row may go on
// past the width into the padding of Qt's rows (a picture's width rounded up
// to 4), as writers that compress the rows with their padding do; further,
// Qt would write over the row next to it.
std::optional<std::string> MissingRlePart(Bytes b, std::uint64_t at, std::uint64_t width,
                                          std::uint64_t height, bool fourBits) {
  const std::uint64_t size = b.size();
  const std::uint64_t widest = (width + 3) / 4 * 4;
  constexpr const char* kLeftOut = "its compressed rows leave pixels out";
  constexpr const char* kPastTheRow = "a run of its compressed pixels goes past the end of a row";
  std::uint64_t x = 0, y = 0;
  while (y < height) {
    if (size - at < 2) return kFileEnds;
    const std::uint32_t count = b[at], code = b[at + 1];
    at += 2;
    if (count > 0) {
      if (count > widest - x) return kPastTheRow;
      x += count;
      continue;
    }
    switch (code) {
      case 0:  // end of the row
        if (x < width) return kLeftOut;
        x = 0;
        ++y;
        break;
      case 1:  // end of the picture
        if (y + 1 != height || x < width) return kLeftOut;
        return std::nullopt;
      case 2:  // a jump, over pixels nothing gives
        return kLeftOut;
      default: {
        if (code > widest - x) return kPastTheRow;
        const std::uint64_t stored = fourBits ? (code + 1) / 2 : code;
        if (size - at < stored) return kFileEnds;
        at += stored;
        if (stored % 2 == 1 && at < size) ++at;  // padding to 2 bytes
        x += code;
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> MissingBmpPart(Bytes b) {
  const std::uint64_t size = b.size();
  if (size < 18) return std::nullopt;  // Qt refuses a header cut short
  const std::uint64_t headerSize = U32(b, 14);
  const bool full = headerSize == 40 || headerSize == 64 || headerSize == 108 || headerSize == 124;
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = kBmpRgb, colorsUsed = 0;
  if (full) {
    if (size < 14 + 40) return std::nullopt;
    width = static_cast<std::int32_t>(U32(b, 18));
    height = static_cast<std::int32_t>(U32(b, 22));
    bits = U16(b, 28);
    compression = U32(b, 30);
    colorsUsed = U32(b, 46);
  } else {
    if (size < 14 + 12) return std::nullopt;
    width = static_cast<std::int16_t>(U16(b, 18));
    height = static_cast<std::int16_t>(U16(b, 20));
    bits = U16(b, 24);
  }
  const bool known =
      (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
      (compression == kBmpRgb || (bits == 4 && compression == kBmpRle4) ||
       (bits == 8 && compression == kBmpRle8) ||
       ((bits == 16 || bits == 32) && compression == kBmpBitFields));
  // Qt refuses the rest itself.
  if (!known || width <= 0 || height == 0) return std::nullopt;
  const auto rows = static_cast<std::uint64_t>(height < 0 ? -height : height);

  std::uint64_t at = 14 + headerSize;
  if (headerSize < 108 && compression == kBmpBitFields) at += 12;
  if (bits <= 8) {
    const std::uint64_t colors = colorsUsed != 0 ? colorsUsed : std::uint64_t{1} << bits;
    if (colors > 256) return std::nullopt;  // Qt refuses it
    at += colors * (headerSize == 12 ? 3 : 4);
  }
  const auto offset = static_cast<std::int32_t>(U32(b, 10));
  if (offset > 0 && static_cast<std::uint64_t>(offset) > at)
    at = static_cast<std::uint64_t>(offset);
  if (at >= size) return kFileEnds;

  if (compression == kBmpRle8 || compression == kBmpRle4) {
    return MissingRlePart(b, at, static_cast<std::uint64_t>(width), rows, compression == kBmpRle4);
  }
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  if (rows > (size - at) / rowBytes) return kFileEnds;
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// GIF: a 13-byte header with the screen's size, its colour table if it has
// one, then blocks up to the trailer (0x3B): extensions (0x21, a label, then
// sub-blocks) and images (0x2C, 9 bytes with their size, a colour table if
// they have one, the LZW code size and the compressed pixels in sub-blocks).
// Sub-blocks are a length byte and that many bytes, ended by a zero length.

namespace {

constexpr const char* kGifEnds = "the file ends before its last block";

// Steps over sub-blocks from `at`, appending their bytes to data when there
// is one. False when the file ends first.
bool ReadSubBlocks(Bytes b, std::uint64_t& at, std::vector<std::uint8_t>* data) {
  for (;;) {
    if (at >= b.size()) return false;
    const std::uint64_t length = b[at++];
    if (length == 0) return true;
    if (b.size() - at < length) return false;
    if (data)
      data->insert(data->end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                   b.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
}

// How many pixels LZW data decodes to, counting up to `wanted`: every code
// stands for a string one longer than the one before it in the table, so the
// lengths alone tell. Nothing when a code is one no decoder can take.
std::optional<std::uint64_t> LzwPixels(const std::vector<std::uint8_t>& data, unsigned rootBits,
                                       std::uint64_t wanted) {
  constexpr unsigned kMaxBits = 12, kTableSize = 1u << kMaxBits;
  if (rootBits < 1 || rootBits >= kMaxBits) return std::nullopt;
  const std::uint32_t clear = 1u << rootBits, end = clear + 1;
  std::array<std::uint32_t, kTableSize> length{};
  for (std::uint32_t i = 0; i < clear; ++i) length[i] = 1;
  unsigned codeBits = rootBits + 1;
  std::uint32_t next = clear + 2;
  bool havePrevious = false;
  std::uint32_t previous = 0;
  std::uint32_t held = 0;
  unsigned heldBits = 0;
  std::size_t at = 0;
  std::uint64_t pixels = 0;
  while (pixels < wanted) {
    while (heldBits < codeBits) {
      if (at == data.size()) return pixels;
      held |= std::uint32_t{data[at++]} << heldBits;
      heldBits += 8;
    }
    const std::uint32_t code = held & ((1u << codeBits) - 1);
    held >>= codeBits;
    heldBits -= codeBits;
    if (code == clear) {
      codeBits = rootBits + 1;
      next = clear + 2;
      havePrevious = false;
      continue;
    }
    if (code == end) return pixels;
    std::uint32_t out = 0;
    if (!havePrevious) {
      if (code > clear) return std::nullopt;
      out = 1;
    } else if (code < next) {
      out = length[code];
      if (next < kTableSize) length[next++] = length[previous] + 1;
    } else if (code == next && next < kTableSize) {
      out = length[previous] + 1;
      length[next++] = out;
    } else {
      return std::nullopt;
    }
    pixels += out;
    previous = code;
    havePrevious = true;
    if (next == (1u << codeBits) && codeBits < kMaxBits) ++codeBits;
  }
  return pixels;
}

}  // namespace

std::optional<std::string> MissingGifPart(Bytes b) {
  const std::uint64_t size = b.size();
  if (size < 13) return kGifEnds;
  std::uint64_t at = 13;
  if (b[10] & 0x80) at += std::uint64_t{3} << ((b[10] & 7) + 1);
  bool first = true;
  for (;;) {
    if (at >= size) return kGifEnds;
    const std::uint8_t block = b[at++];
    if (block == 0x3B) return std::nullopt;
    if (block == 0x21) {
      ++at;  // the label
      if (!ReadSubBlocks(b, at, nullptr)) return kGifEnds;
      continue;
    }
    if (block != 0x2C) return "it holds a block of an unknown kind";
    if (size - at < 9) return kGifEnds;
    const std::uint64_t pixels = std::uint64_t{U16(b, at + 4)} * U16(b, at + 6);
    const std::uint8_t flags = b[at + 8];
    at += 9;
    if (flags & 0x80) at += std::uint64_t{3} << ((flags & 7) + 1);
    if (at >= size) return kGifEnds;
    const unsigned rootBits = b[at++];
    std::vector<std::uint8_t> data;
    if (!ReadSubBlocks(b, at, first ? &data : nullptr)) return kGifEnds;
    if (first) {
      const std::optional<std::uint64_t> decoded = LzwPixels(data, rootBits, pixels);
      if (!decoded) return "the compressed pixels of its first image are not LZW codes";
      if (*decoded < pixels) return "its first image holds fewer pixels than its size";
      first = false;
    }
  }
}

// ---------------------------------------------------------------------------
// JPEG: markers (0xFF and a code, after any number of 0xFF fill bytes), most
// followed by a segment whose first two bytes give its length; a scan's
// segment (SOS) by compressed data in which 0xFF appears only before a zero
// byte or a restart marker. The picture ends at the end marker (EOI).

std::optional<std::string> MissingJpegPart(Bytes b) {
  constexpr const char* kEnds = "the file ends before its end marker";
  constexpr const char* kNoMarker = "a marker is missing where one belongs";
  const std::uint64_t size = b.size();
  if (size < 2 || b[0] != 0xFF || b[1] != 0xD8) return kNoMarker;
  std::uint64_t at = 2;
  for (;;) {
    if (at >= size) return kEnds;
    if (b[at] != 0xFF) return kNoMarker;
    while (at < size && b[at] == 0xFF) ++at;
    if (at >= size) return kEnds;
    const std::uint8_t marker = b[at++];
    if (marker == 0xD9) return std::nullopt;
    if (marker == 0x00 || marker == 0xD8) return kNoMarker;
    if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;  // no segment
    if (size - at < 2) return kEnds;
    const std::uint64_t length = (std::uint64_t{b[at]} << 8) | b[at + 1];
    if (length < 2) return "a segment is shorter than its own length";
    if (size - at < length) return kEnds;
    at += length;
    if (marker != 0xDA) continue;
    // The compressed data of the scan, up to the next marker.
    for (;;) {
      if (size - at < 2) return kEnds;
      if (b[at] != 0xFF) {
        ++at;
        continue;
      }
      const std::uint8_t after = b[at + 1];
      if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
        at += 2;
      } else if (after == 0xFF) {
        ++at;
      } else {
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// XPM, split into strings as Qt splits it: each string runs from a double
// quote to the next one, whatever is around it. The first gives the width,
// the height, the number of colours and the characters a pixel; the colours
// follow, one string each, then a string for each row.

std::optional<std::string> MissingXpmPart(Bytes b) {
  const std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
  std::size_t at = 0;
  const auto next = [&]() -> std::optional<std::string_view> {
    const std::size_t open = text.find('"', at);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    at = close + 1;
    return text.substr(open + 1, close - open - 1);
  };
  const std::optional<std::string_view> header = next();
  if (!header) return std::nullopt;  // Qt refuses it
  const std::string values(*header);
  int width = 0, height = 0, colors = 0, perPixel = 0;
  if (std::sscanf(values.c_str(), "%d %d %d %d", &width, &height, &colors, &perPixel) < 4 ||
      width <= 0 || height <= 0 || colors <= 0 || perPixel <= 0) {
    return std::nullopt;
  }
  for (int i = 0; i < colors; ++i) {
    if (!next()) return std::nullopt;
  }
  const std::uint64_t rowLength =
      std::uint64_t{static_cast<unsigned>(width)} * static_cast<unsigned>(perPixel);
  for (int y = 0; y < height; ++y) {
    const std::optional<std::string_view> row = next();
    if (!row) return std::nullopt;  // Qt refuses a missing row
    if (row->size() < rowLength) return "a row holds fewer pixels than its width";
  }
  return std::nullopt;
}

}  // namespace kestrova::detail
