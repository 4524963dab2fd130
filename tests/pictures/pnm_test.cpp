// The portable bitmaps read as netpbm reads them: each fixture's samples are
// compared with those netpbm's pamtopnm writes out, and what netpbm refuses
// is refused. PIL reads the pictures that both take.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/pictures.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

using testing::RunProgram;
using testing::TempDir;

// Every sample of a decoded picture on the 16-bit scale, channel by channel.
std::vector<std::uint64_t> DecodedSamples(const QImage& image, int channels) {
  std::vector<std::uint64_t> samples;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A 16-bit gray image is read straight from its scan line and gives one sample a pixel
      // whatever channels says, so a picture expected in colour fails on the number of samples.
      if (image.format() == QImage::Format_Grayscale16) {
        samples.push_back(reinterpret_cast<const quint16*>(image.constScanLine(y))[x]);
        continue;
      }
      // An 8-bit colour widens by 257 here, 0x10 to 0x1010 = 4112, which is also what PlainSamples
      // makes of 16 out of 255.
      const QRgba64 pixel = image.pixelColor(x, y).rgba64();
      const std::uint64_t rgb[] = {pixel.red(), pixel.green(), pixel.blue()};
      // With one channel only red is kept, which is enough for a gray pixel, whose three values
      // are equal.
      for (int c = 0; c < channels; ++c) samples.push_back(rgb[c]);
    }
  }
  return samples;
}

// The samples of netpbm's plain output ("P1 w h bits", "P2 w h max samples"...)
// on the same scale: a PBM bit 1 is black.
std::vector<std::uint64_t> PlainSamples(const std::string& plain, int& channels) {
  std::istringstream in(plain);
  std::string magic;
  std::uint64_t width = 0, height = 0, max = 1;
  in >> magic >> width >> height;
  // P1 has no maximum in its header; reading one would swallow the first bits.
  if (magic != "P1") in >> max;
  channels = magic == "P3" ? 3 : 1;
  std::vector<std::uint64_t> samples;
  // Samples come row by row with the channels of a pixel together, the order DecodedSamples uses,
  // so the two vectors compare directly.
  for (std::uint64_t i = 0; i < width * height * static_cast<std::uint64_t>(channels); ++i) {
    std::uint64_t v = 0;
    if (magic == "P1") {
      // Reading a char skips white space and takes a single digit, so bits written without
      // separators still come out one by one.
      char bit = 0;
      in >> bit;
      v = bit == '1' ? 0 : 65535;
    } else {
      in >> v;
      // Adding max / 2 rounds to the nearest value: 1 out of 1000 is 65.535 and becomes 66, where
      // plain division would give 65.
      v = (v * 65535 + max / 2) / max;
    }
    samples.push_back(v);
  }
  return samples;
}

// Turns the result into text, "decoded" or the refusal's message, so that one comparison checks
// both. On a refusal the image keeps what it held; an exception of another type is not caught and
// fails the test.
std::string Decoded(const std::string& bytes, QImage& image) {
  try {
    image = DecodePictureBytes(QByteArray::fromStdString(bytes), "fixture");
  } catch (const BadPicture& error) {
    return error.what();
  }
  return "decoded";
}

TEST(DecodePictureBytes, PortableBitmapGrammarAsNetpbmReadsIt) {
  ASSERT_PROGRAM(PAMTOPNM_PROGRAM, "netpbm");
  enum Netpbm { Takes, Refuses, Laxer };  // Laxer: netpbm takes what is refused here
  struct Case {
    const char* what;
    std::string bytes;
    // Consulted only when refusal is not empty; a picture read here must be taken by netpbm in any
    // case.
    Netpbm netpbm;
    std::string refusal;  // empty for a picture read
  };
  // Two samples, high byte first: 0x4024 = 16420 and 1. The length is given because the third byte
  // is NUL, which would end the string early; other fixtures holding a NUL do the same.
  const std::string bin16("\x40\x24\x00\x01", 4);
  // A number in text samples must be followed by something: in "1023 102" the end of the file may
  // have cut a 1023 short, so it is refused. P1 bits are one character each and may end the file.
  // In the binary case above the maximum, 0x03e9 is 1001 against 1000.
  const Case cases[] = {
      {"a header comment ended by CR", "P2\n#c\r2 1\n255\n1 2\n", Takes, ""},
      {"comments between every number", "P2#a\r2#b\n1 #c\n255#d\n1 2\n", Takes, ""},
      {"numbers with many leading zeros", "P2 0000002 01 0000065535 1 65535\n", Takes, ""},
      {"a comment right after a binary maximum", "P5 2 1 65535#c\n" + bin16, Takes, ""},
      {"a CR right after a binary maximum", "P5 2 1 65535\r" + bin16, Takes, ""},
      {"a comment inside text samples", "P2 2 1 255 1#c\n #d\r 2\n", Takes, ""},
      {"16-bit text", "P3 1 1 65535 0 32768 65535\n", Takes, ""},
      {"16-bit binary", "P6 1 1 65535\n" + std::string("\x00\x01\x80\x00\xff\xff", 6), Takes, ""},
      {"a maximum of 1", "P2 3 1 1 0 1 0\n", Takes, ""},
      {"a maximum of 1000", "P2 2 1 1000 999 1\n", Takes, ""},
      {"8-bit binary gray", std::string("P5 3 1 255\n\x00\x7f\xff", 14), Takes, ""},
      {"8-bit binary colour", "P6 1 1 255\n\x10\x20\x30", Takes, ""},
      {"text bits without separators", "P1 3 2 010\n110", Takes, ""},
      {"binary bits", "P4 10 1\n\xA5\x80", Takes, ""},
      {"a text file cut inside its last sample", "P2 2 1 1023 1023 102", Refuses,
       "The PGM picture is damaged: the file ends before its last row of pixels"},
      {"an 8-bit text file cut inside its last sample", "P3 1 1 255 1 2 3", Refuses,
       "The PPM picture is damaged: the file ends before its last row of pixels"},
      {"a sample above the maximum", "P2 2 1 255 1 256\n", Refuses,
       "The PGM picture is damaged: a sample is larger than the maximum its header gives"},
      {"a binary sample above the maximum", std::string("P5 2 1 1000\n\x03\xe9\x00\x00", 16),
       Refuses, "The PGM picture is damaged: a sample is larger than the maximum its header gives"},
      {"a maximum of 65536", "P2 1 1 65536 1\n", Refuses,
       "The PGM picture is damaged: its maximum sample value is not from 1 to 65535"},
      {"a maximum of 0", "P2 1 1 0 0\n", Refuses,
       "The PGM picture is damaged: its maximum sample value is not from 1 to 65535"},
      {"a width of 11 digits", "P2 99999999999 1 255 1\n", Refuses,
       "The PGM picture is damaged: its width or height is too large to be a number of pixels"},
      {"a header that ends in a comment", "P2 2 1 #c", Refuses,
       "The PGM picture is damaged: the file ends inside its header"},
      {"a form feed as white space", "P2\f2 1 255 1 2\n", Refuses,
       "The PGM picture is damaged: its header holds something other than a number"},
      {"a binary file one byte short", "P5 2 1 65535\n" + bin16.substr(0, 3), Refuses,
       "The PGM picture is damaged: the file ends before its last row of pixels"},
      {"a text bitmap pixel that is not a bit", "P1 2 1 0 2\n", Refuses,
       "The PBM picture is damaged: a pixel is neither 0 nor 1"},
      {"a letter between the width and the height", "P2 2x1 255 1 2\n", Laxer,
       "The PGM picture is damaged: its header holds something other than a number"},
      {"a sample run into a letter", "P2 2 1 255 1 2x\n", Laxer,
       "The PGM picture is damaged: a sample is not a number"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage image;
    const std::string outcome = Decoded(c.bytes, image);
    const std::string path = dir.Path("fixture.pnm");
    testing::WriteBytes(path, std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
    // With -plain the output is P1, P2 or P3 text, the forms PlainSamples parses.
    const testing::ProgramRun netpbm = RunProgram({PAMTOPNM_PROGRAM, "-plain", path});
    if (c.refusal.empty()) {
      // These two stop the test at once, since without a decoded image and netpbm's output there
      // are no samples to compare.
      ASSERT_EQ(outcome, "decoded");
      ASSERT_EQ(netpbm.exitCode, 0) << netpbm.err;
      int channels = 1;
      // Must run before DecodedSamples, as it sets channels from netpbm's output.
      const std::vector<std::uint64_t> expected = PlainSamples(netpbm.out, channels);
      EXPECT_EQ(DecodedSamples(image, channels), expected) << netpbm.out;
    } else {
      EXPECT_EQ(outcome, c.refusal);
      // Checks both ways: a Refuses case needs a failing exit code, a Laxer case needs 0.
      EXPECT_EQ(netpbm.exitCode == 0, c.netpbm == Laxer) << netpbm.out << netpbm.err;
    }
  }
}

// The pictures of the faults as files of 16 x 16 pixels: a header comment
// ended by a carriage return (read as 20000 x 20000 pixels before), and a
// 16-bit maximum written with 10 digits, whose gray of 16420 is black (64 on
// 255's scale is 16448): both read by netpbm and PIL too.
TEST(ImportPicture, PortableGraymapsThatNetpbmAndPilRead) {
  ASSERT_PROGRAM(PAMTOPNM_PROGRAM, "netpbm");
  ASSERT_PROGRAM(PYTHON3_PROGRAM, "python3");
  std::string cr = "P5\n# 20000 20000\r16 16\n255\n";
  // One zero byte for each of the 16 x 16 pixels, all black.
  cr.append(256, '\0');
  std::string deep = "P5 16 16 0000065535\n";
  // 16420 lies just below 16448, the midpoint between black and the gray 128 (32896 on this
  // scale). Rounded to 8 bits first, 63.9 would become 64, exactly on the midpoint, and the
  // difference would be lost.
  for (int i = 0; i < 256; ++i) deep += std::string("\x40\x24", 2);
  TempDir dir;
  for (const auto& [name, bytes] : {std::pair{"cr.pgm", cr}, std::pair{"deep.pgm", deep}}) {
    SCOPED_TRACE(name);
    const std::string path = dir.Path(name);
    testing::WriteBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Tile black{};
    // Tile{} is all colour 0, which is white; black is 3, so each pixel has to be set.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) SetPixel(black, x, y, 3);
    // Comparing the whole vector also checks that 16 x 16 pixels make exactly one tile.
    EXPECT_EQ(ImportPicture(path, {}, {}).tiles, std::vector<Tile>{black});
    EXPECT_EQ(RunProgram({PAMTOPNM_PROGRAM, path}).exitCode, 0);
    // Image.open reads little more than the header; im.load() makes PIL decode the pixels too, so
    // damaged data would show in the exit code.
    const testing::ProgramRun pil =
        RunProgram({PYTHON3_PROGRAM, "-c",
                    "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nim.load()\n"
                    "print(im.size)",
                    path});
    EXPECT_EQ(pil.exitCode, 0) << pil.err;
    // The size shows that the numbers inside the comment of cr.pgm were not taken for the width
    // and height.
    EXPECT_EQ(pil.out, "(16, 16)\n");
  }
}

}  // namespace
}  // namespace kestrova
