/*
 * Checks the whole-tile transforms and the flood fill, each of which takes a tile and returns the
 * result as a new one. The transforms are tested from two sides: sequences that must cancel out,
 * and tables or formulas that say where a pixel has to land. Both are needed, because a flip that
 * did nothing would also pass when applied twice. Flood-fill cases are drawn as text pictures,
 * from which Draw makes both the input and the expected tile. Describe prints tiles in failure
 * messages as grids of colour digits.
 */
#include "kestrova/transforms.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova {
namespace {

using Transform = Tile (*)(const Tile&);

// Pairs a transform with its name, because a function pointer alone would not tell a failure
// message which transform went wrong.
struct Named {
  const char* name;
  Transform apply;
};

// A tile with no symmetry: an L of colour 3 along the top and left edges, a
// colour-1 stroke in the upper right, a colour-2 block low in the middle.
Tile Lopsided() {
  Tile tile{};
  // The two strokes of the L overlap at (0, 0), which is painted twice in the same colour, so the
  // order of these loops does not matter.
  for (int i = 0; i < 10; ++i) SetPixel(tile, i, 0, 3);
  for (int i = 0; i < 6; ++i) SetPixel(tile, 0, i, 3);
  for (int i = 9; i < 15; ++i) SetPixel(tile, i, 3, 1);
  for (int y = 11; y < 14; ++y)
    for (int x = 5; x < 8; ++x) SetPixel(tile, x, y, 2);
  return tile;
}

std::vector<Tile> RandomTiles(int count) {
  // The generator is created anew with a fixed seed on each call, so a failure can be repeated,
  // and a call for 4 tiles gives the same tiles as the first 4 of a call for 8.
  std::mt19937 random(20240611u);
  // The distribution works on int because the standard does not allow it for byte-sized types; the
  // range keeps the later cast from losing anything.
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<Tile> tiles;
  for (int i = 0; i < count; ++i) {
    Tile tile{};
    for (std::uint8_t& b : tile) b = static_cast<std::uint8_t>(byte(random));
    tiles.push_back(tile);
  }
  return tiles;
}

std::vector<Tile> SampleTiles() {
  std::vector<Tile> tiles = RandomTiles(8);
  tiles.push_back(Lopsided());
  // One pixel in the corner is the smallest case in which a shift left or up has to wrap round to
  // the opposite edge.
  Tile corner{};
  SetPixel(corner, 0, 0, 1);
  tiles.push_back(corner);
  return tiles;
}

std::string Describe(const Tile& tile) {
  std::string text;
  for (int y = 0; y < kTileSide; ++y) {
    // Each row begins with the line break, not ends with it, so the picture starts on its own line
    // below the message text.
    text += '\n';
    for (int x = 0; x < kTileSide; ++x) text += static_cast<char>('0' + GetPixel(tile, x, y));
  }
  return text;
}

TEST(Transforms, UndoingStepsGiveTheTileBack) {
  struct Case {
    const char* name;
    std::vector<Transform> steps;
  };
  // Steps run from left to right. Two clockwise turns take (x, y) to (15 - y, x) and then to (15 -
  // x, 15 - y), which the two flips undo. The shift pairs cancel only because pixels pushed over
  // one edge come back at the other; a shift that dropped them would lose a row or column.
  const Case cases[] = {
      {"flip horizontal twice", {FlipHorizontal, FlipHorizontal}},
      {"flip vertical twice", {FlipVertical, FlipVertical}},
      {"clockwise four times",
       {RotateClockwise, RotateClockwise, RotateClockwise, RotateClockwise}},
      {"counter-clockwise four times",
       {RotateCounterClockwise, RotateCounterClockwise, RotateCounterClockwise,
        RotateCounterClockwise}},
      {"clockwise then counter-clockwise", {RotateClockwise, RotateCounterClockwise}},
      {"counter-clockwise then clockwise", {RotateCounterClockwise, RotateClockwise}},
      {"left then right", {ShiftLeft, ShiftRight}},
      {"right then left", {ShiftRight, ShiftLeft}},
      {"up then down", {ShiftUp, ShiftDown}},
      {"down then up", {ShiftDown, ShiftUp}},
      {"invert twice", {Invert, Invert}},
      // A half turn is both flips.
      {"clockwise twice, both flips",
       {RotateClockwise, RotateClockwise, FlipHorizontal, FlipVertical}},
  };
  for (const Tile& tile : SampleTiles()) {
    for (const Case& c : cases) {
      Tile result = tile;
      for (Transform step : c.steps) result = step(result);
      // The assertion stops the test at the first mismatch, so the output holds one printed tile
      // and not one for each sample.
      ASSERT_EQ(result, tile) << c.name << " on" << Describe(tile);
    }
  }
}

// Four marked pixels, one in each corner region and in all three colours, and
// where each transform has to put them. (15, 15) and (0, 0) cross the edges
// when shifted.
TEST(Transforms, MarkedPixelsLandWhereTheyShould) {
  struct Marks {
    std::pair<int, int> a, b, c, d;  // colours 1, 2, 3, 2
  };
  // Draws the four points in fixed colours on a blank tile. It is used for the input and for the
  // expected result, so a transform that moves a pixel correctly but changes its colour fails as
  // well.
  const auto mark = [](const Marks& m) {
    Tile tile{};
    SetPixel(tile, m.a.first, m.a.second, 1);
    SetPixel(tile, m.b.first, m.b.second, 2);
    SetPixel(tile, m.c.first, m.c.second, 3);
    SetPixel(tile, m.d.first, m.d.second, 2);
    return tile;
  };
  const Marks start{{0, 0}, {3, 1}, {10, 6}, {15, 15}};
  struct Case {
    Named transform;
    Marks expected;
  };
  // The expected points are written out by hand, independent of any formula. Turning clockwise
  // sends (x, y) to (15 - y, x), so (3, 1) lands on (14, 3) and (10, 6) on (9, 10). Shifting left
  // takes (0, 0) round to (15, 0).
  const Case cases[] = {
      {{"FlipHorizontal", FlipHorizontal}, {{15, 0}, {12, 1}, {5, 6}, {0, 15}}},
      {{"FlipVertical", FlipVertical}, {{0, 15}, {3, 14}, {10, 9}, {15, 0}}},
      {{"RotateClockwise", RotateClockwise}, {{15, 0}, {14, 3}, {9, 10}, {0, 15}}},
      {{"RotateCounterClockwise", RotateCounterClockwise}, {{0, 15}, {1, 12}, {6, 5}, {15, 0}}},
      {{"ShiftLeft", ShiftLeft}, {{15, 0}, {2, 1}, {9, 6}, {14, 15}}},
      {{"ShiftRight", ShiftRight}, {{1, 0}, {4, 1}, {11, 6}, {0, 15}}},
      {{"ShiftUp", ShiftUp}, {{0, 15}, {3, 0}, {10, 5}, {15, 14}}},
      {{"ShiftDown", ShiftDown}, {{0, 1}, {3, 2}, {10, 7}, {15, 0}}},
  };
  const Tile tile = mark(start);
  for (const Case& c : cases) {
    const Tile result = c.transform.apply(tile);
    // Whole tiles are compared, so pixels left behind at their old place count as errors too.
    EXPECT_EQ(result, mark(c.expected)) << c.transform.name << ": got" << Describe(result)
                                        << "\nwanted" << Describe(mark(c.expected));
  }
}

// Every pixel of random tiles, so bits crossing between the two bytes of a
// row and between the planes are all seen.
TEST(Transforms, EveryPixelMovesWithItsColour) {
  struct Case {
    Named transform;
    // Gives the place where the pixel at (x, y) must end up. A plain function pointer is enough
    // because the lambdas in the table capture nothing.
    std::pair<int, int> (*to)(int x, int y);
  };
  const Case cases[] = {
      {{"FlipHorizontal", FlipHorizontal},
       [](int x, int y) {
         return std::pair{15 - x, y};
       }},
      {{"FlipVertical", FlipVertical},
       [](int x, int y) {
         return std::pair{x, 15 - y};
       }},
      {{"RotateClockwise", RotateClockwise},
       [](int x, int y) {
         // The top row becomes the right-hand column: (0, 0) goes to (15, 0) and (15, 0) goes to
         // (15, 15).
         return std::pair{15 - y, x};
       }},
      {{"RotateCounterClockwise", RotateCounterClockwise},
       [](int x, int y) {
         // This is the inverse of the clockwise formula: (15 - y, x) put through it gives (x, 15 -
         // (15 - y)), which is (x, y) again.
         return std::pair{y, 15 - x};
       }},
      {{"ShiftLeft", ShiftLeft},
       [](int x, int y) {
         // Adding 15 is the same as subtracting 1 modulo 16 but never goes negative, which matters
         // because % keeps the sign in C++: x = 0 gives 15, where (0 - 1) % 16 would give -1.
         return std::pair{(x + 15) % 16, y};
       }},
      {{"ShiftRight", ShiftRight},
       [](int x, int y) {
         return std::pair{(x + 1) % 16, y};
       }},
      {{"ShiftUp", ShiftUp},
       [](int x, int y) {
         // The top row wraps to the bottom: y = 0 gives 15 and y = 1 gives 0.
         return std::pair{x, (y + 15) % 16};
       }},
      {{"ShiftDown", ShiftDown},
       [](int x, int y) {
         return std::pair{x, (y + 1) % 16};
       }},
  };
  for (const Tile& tile : RandomTiles(4)) {
    for (const Case& c : cases) {
      const Tile result = c.transform.apply(tile);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const auto [tx, ty] = c.to(x, y);
          // Each formula maps the 256 positions one to one, so checking every source pixel also
          // covers every pixel of the result.
          ASSERT_EQ(GetPixel(result, tx, ty), GetPixel(tile, x, y))
              << c.transform.name << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(Transforms, FilledAndInvertedColours) {
  EXPECT_EQ(Filled(0), BlankTile());
  // The unary plus in the messages promotes the colour to int, so it is printed as a number and
  // not as a character.
  for (ColorIndex c = 0; c < 4; ++c) {
    const Tile filled = Filled(c);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(filled, x, y), c) << "Filled(" << +c << ")";
    // Inverting colour c gives 3 - c, which swaps 0 with 3 and 1 with 2. In the two-plane form
    // that means flipping both bits of the pixel.
    EXPECT_EQ(Invert(filled), Filled(static_cast<ColorIndex>(3 - c))) << "colour " << +c;
  }
  // Filled tiles hold one colour each; the samples mix colours within a byte, so an inversion that
  // works only on uniform bytes would show up here.
  for (const Tile& tile : SampleTiles()) {
    const Tile inverted = Invert(tile);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(GetPixel(inverted, x, y), 3 - GetPixel(tile, x, y));
  }
}

// A flood-fill case drawn as a picture: '.', '1', '2', '3' are pixels of those
// colours; '*' marks the pixels of colour `from` that the fill must repaint
// with colour `to`, and nothing else may change.
struct FillCase {
  const char* name;
  // One string per row, top row first, so a pixel is picture[y][x]. Every string needs 16
  // characters, because Draw reads that many without checking the length.
  std::array<const char*, 16> picture;
  // The start point of the fill; it has to lie on a '*', since only then does it have the colour
  // `from`.
  int x, y;
  ColorIndex from, to;
};

// The colour of the stars is a parameter so that one picture gives two tiles: with `from` it is
// the tile before the fill, with `to` the tile expected after it.
Tile Draw(const FillCase& c, ColorIndex star) {
  Tile tile{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const char ch = c.picture[static_cast<std::size_t>(y)][x];
      // Digits become their colour by subtracting '0', so '3' gives 3; the dot and the star are
      // handled first because that subtraction does not fit them.
      SetPixel(tile, x, y, ch == '*' ? star : ch == '.' ? 0 : static_cast<ColorIndex>(ch - '0'));
    }
  }
  return tile;
}

TEST(FloodFill, PaintsExactlyTheConnectedRegion) {
  // Pixels drawn with their own symbol in the start colour are the traps: they match in colour but
  // must not be reached. Only pixels sharing an edge are connected, so a diagonal line separates
  // two areas while its own pixels stay apart. In the wrap cases a wall leaves such an area at the
  // far side, reachable only by stepping over the tile's edge. The winding path starts in row 14
  // and climbs to row 0 through gaps that alternate between x = 15 and x = 0.
  const FillCase cases[] = {
      {"inside a closed box",
       {"................", "..3333333.......", "..3*****3.......", "..3*****3.......",
        "..3*****3.......", "..3*****3.......", "..3*****3.......", "..3333333.......",
        "................", "................", "................", "................",
        "................", "................", "................", "................"},
       5,
       4,
       0,
       1},
      {"around a closed box, reaching every edge",
       {"****************", "**3333333*******", "**3.....3*******", "**3.....3*******",
        "**3.....3*******", "**3.....3*******", "**3.....3*******", "**3333333*******",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************"},
       15,
       15,
       0,
       2},
      {"a diagonal line keeps the two halves apart",
       {"3***************", ".3**************", "..3*************", "...3************",
        "....3***********", ".....3**********", "......3*********", ".......3********",
        "........3*******", ".........3******", "..........3*****", "...........3****",
        "............3***", ".............3**", "..............3*", "...............3"},
       15,
       0,
       0,
       1},
      {"pixels of a diagonal line are not connected",
       {"*...............", ".3..............", "..3.............", "...3............",
        "....3...........", ".....3..........", "......3.........", ".......3........",
        "........3.......", ".........3......", "..........3.....", "...........3....",
        "............3...", ".............3..", "..............3.", "...............3"},
       0,
       0,
       3,
       2},
      {"does not wrap from the left edge to the right",
       {"**********3.....", "**********3.....", "**********3.....", "**********3.....",
        "**********3.....", "**********3.....", "**********3.....", "**********3.....",
        "**********3.....", "**********3.....", "**********3.....", "**********3.....",
        "**********3.....", "**********3.....", "**********3.....", "**********3....."},
       0,
       7,
       0,
       3},
      {"does not wrap from the right edge to the left",
       {".....2**********", ".....2**********", ".....2**********", ".....2**********",
        ".....2**********", ".....2**********", ".....2**********", ".....2**********",
        ".....2**********", ".....2**********", ".....2**********", ".....2**********",
        ".....2**********", ".....2**********", ".....2**********", ".....2**********"},
       15,
       9,
       0,
       1},
      {"does not wrap from the top to the bottom",
       {"****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "1111111111111111", "................",
        "................", "................", "................", "................"},
       8,
       0,
       0,
       2},
      {"does not wrap from the bottom to the top",
       {"................", "................", "................", "3333333333333333",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************"},
       3,
       15,
       0,
       1},
      {"follows a winding path to its end",
       {"****************", "333333333333333*", "****************", "*333333333333333",
        "****************", "333333333333333*", "****************", "*333333333333333",
        "****************", "333333333333333*", "****************", "*333333333333333",
        "****************", "333333333333333*", "****************", "*333333333333333"},
       0,
       14,
       0,
       1},
      // Colour 3 shares the dark bit of colour 2 and colour 0 its (clear) light
      // bit; both touch the region, and neither may join it. The lone 2 low
      // down touches it only at a corner, the block on the right not at all.
      {"matches both planes of the start colour",
       {"1111111111111111", "1****31111111111", "1****31111112221", "1*3**31111112221",
        "1****11111112221", "111.*11111111111", "1111*****3111111", "11111111*3111111",
        "11111111*3111111", "1111111112111111", "1111111111111111", "1111111111111111",
        "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111"},
       1,
       1,
       2,
       0},
      {"a blank tile fills whole",
       {"****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************",
        "****************", "****************", "****************", "****************"},
       7,
       9,
       0,
       3},
  };
  for (const FillCase& c : cases) {
    const Tile before = Draw(c, c.from);
    // Guards the table itself: with a start point off the stars the fill would work on another
    // region, and the mismatch would look like a fault of FloodFill.
    ASSERT_EQ(GetPixel(before, c.x, c.y), c.from) << c.name << ": the start pixel must be a '*'";
    const Tile after = FloodFill(before, c.x, c.y, c.to);
    // Comparing with the redrawn picture catches both kinds of error at once, a star left
    // unpainted and a pixel outside the region that was changed.
    EXPECT_EQ(after, Draw(c, c.to)) << c.name << ": got" << Describe(after);
  }
}

TEST(FloodFill, LeavesTheTileAloneWhenThereIsNothingToDo) {
  const std::pair<int, int> inside[] = {{0, 0}, {15, 0}, {6, 9}, {15, 15}};
  for (const Tile& tile : SampleTiles()) {
    // The fill colour is read from the tile at the start point, so each sample is filled with the
    // colour it already has there and must come back unchanged, whatever its contents.
    for (const auto& [x, y] : inside)
      EXPECT_EQ(FloodFill(tile, x, y, GetPixel(tile, x, y)), tile)
          << "same colour at " << x << "," << y;
  }
  // Each point breaks exactly one bound, x or y, on the low or the high side; 16 is the first
  // value past the end. The fill must then return its input without painting anything.
  const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {16, 3}, {3, 16}};
  const Tile tile = Lopsided();
  for (const auto& [x, y] : outside)
    EXPECT_EQ(FloodFill(tile, x, y, 2), tile) << "outside at " << x << "," << y;
}

}  // namespace
}  // namespace kestrova
