/*
 * Checks the cell lists that the line, rectangle, ellipse and mirroring functions return for given
 * corners. Small tables pin down exact results, while loops over many sizes test general rules
 * such as order, cell count, symmetry and closure. Both kinds compare plain lists of cells, so the
 * order of the cells matters as well as their place. For ellipses the outline is copied into a
 * grid of flags, which is then searched to prove that the line is one ring and that the filled
 * form is what the ring encloses.
 */
#include "kestrova/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace kestrova {
namespace {

// Each cell brings its own leading space, so callers can put the result straight after a word or a
// colon in a failure message.
std::string Describe(const std::vector<Cell>& cells) {
  std::string text;
  for (const Cell c : cells) text += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
  return text;
}

// A grid of flags over a box, with a border of one cell all round so that
// neighbours can be looked at without bounds checks.
class Grid {
 public:
  // The box may start at negative coordinates, since Index() subtracts its left and top. The extra
  // 2 each way is the border: a 5 x 3 box holds 7 * 5 = 35 flags.
  Grid(int left, int top, int width, int height)
      : left_(left),
        top_(top),
        width_(width),
        height_(height),
        on_(static_cast<std::size_t>((width + 2) * (height + 2)), false) {}

  bool InBox(Cell c) const {
    return c.x >= left_ && c.x < left_ + width_ && c.y >= top_ && c.y < top_ + height_;
  }
  // Valid for the box and the one cell around it. Nothing is checked here: a column further out
  // would land on a flag of another row, or outside the vector.
  bool At(int x, int y) const { return on_[Index(x, y)]; }
  void Put(Cell c) { on_[Index(c.x, c.y)] = true; }
  // Counts the up to eight cells that touch c by a side or a corner, leaving out c itself. c must
  // be in the box, or the look around it goes past the border.
  int Neighbours(Cell c) const {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += (dx != 0 || dy != 0) && At(c.x + dx, c.y + dy);
    return n;
  }

 private:
  // The + 1 on each axis makes room for the border. With left 5, top -9 and width 4, the border
  // corner (4,-10) has index 0 and the box's first cell (5,-9) has 1 * 6 + 1 = 7.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>((y - top_ + 1) * (width_ + 2) + (x - left_ + 1));
  }
  int left_, top_, width_, height_;
  std::vector<bool> on_;
};

// Sorting alone would let equal cells through. Once the list is sorted, equal cells stand side by
// side, so looking at adjacent pairs is enough to rule out repeats.
bool RowByRow(const std::vector<Cell>& cells) {
  return std::is_sorted(cells.begin(), cells.end(),
                        [](Cell p, Cell q) { return p.y != q.y ? p.y < q.y : p.x < q.x; }) &&
         std::adjacent_find(cells.begin(), cells.end()) == cells.end();
}

// ---------------------------------------------------------------------------
// Lines

TEST(Line, TakesTheNearestCellsInEveryDirection) {
  struct Case {
    const char* name;
    Cell to;
    std::vector<Cell> cells;  // from (0, 0)
  };
  // For (5, 2) the ideal heights at x = 1 to 4 are 0.4, 0.8, 1.2 and 1.6, which round to 0, 1, 1
  // and 2. The other sloping (2, 5) and (5, 2) cases are this one turned or mirrored.
  const Case cases[] = {
      {"right, shallow", {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {"down, steep", {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {"down, steep, leftwards", {-2, 5}, {{0, 0}, {0, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
      {"left, shallow, downwards", {-5, 2}, {{0, 0}, {-1, 0}, {-2, 1}, {-3, 1}, {-4, 2}, {-5, 2}}},
      {"left, shallow, upwards",
       {-5, -2},
       {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
      {"up, steep, leftwards", {-2, -5}, {{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
      {"up, steep", {2, -5}, {{0, 0}, {0, -1}, {1, -2}, {1, -3}, {2, -4}, {2, -5}}},
      {"right, shallow, upwards", {5, -2}, {{0, 0}, {1, 0}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
      {"horizontal", {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"horizontal, leftwards", {-4, 0}, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}, {-4, 0}}},
      {"vertical", {0, 4}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {"vertical, upwards", {0, -4}, {{0, 0}, {0, -1}, {0, -2}, {0, -3}, {0, -4}}},
      {"diagonal", {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"diagonal, leftwards", {-3, 3}, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
      {"single cell", {0, 0}, {{0, 0}}},
      // Halfway between two cells the line takes the one further on.
      {"a tie", {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
  };
  // The second origin shows that the shape depends on the offset between the ends alone, not on
  // where the line lies or on the sign of its coordinates.
  for (const Cell origin : {Cell{0, 0}, Cell{10, -7}}) {
    for (const Case& c : cases) {
      std::vector<Cell> expected;
      for (const Cell e : c.cells) expected.push_back({origin.x + e.x, origin.y + e.y});
      const std::vector<Cell> line = Line(origin, {origin.x + c.to.x, origin.y + c.to.y});
      EXPECT_EQ(line, expected) << c.name << " from (" << origin.x << "," << origin.y << "): got"
                                << Describe(line);
    }
  }
}

// Every line between the cells of a 7 x 7 square.
TEST(Line, IsAGaplessRunOfTheNearestCellsBothWays) {
  for (int ax = -3; ax <= 3; ++ax) {
    for (int ay = -3; ay <= 3; ++ay) {
      for (int bx = -3; bx <= 3; ++bx) {
        for (int by = -3; by <= 3; ++by) {
          const Cell a{ax, ay}, b{bx, by};
          const std::vector<Cell> line = Line(a, b);
          const std::string name = "line" + Describe({a, b}) + ":" + Describe(line);
          const int dx = b.x - a.x, dy = b.y - a.y;
          // A line takes one step along its longer axis per cell, so it has one cell more than
          // steps. When both ends are the same cell the length is 0 and one cell is expected.
          const int length = std::max(std::abs(dx), std::abs(dy));
          ASSERT_EQ(line.size(), static_cast<std::size_t>(length + 1)) << name;
          ASSERT_EQ(line.front(), a) << name;
          ASSERT_EQ(line.back(), b) << name;
          // Only the sizes are compared: a tie goes to the cell further on, which depends on the
          // direction drawn, so the two runs need not hold the same cells.
          ASSERT_EQ(Line(b, a).size(), line.size()) << name;
          for (std::size_t i = 1; i < line.size(); ++i) {
            // The larger of the two differences must be exactly 1: 0 would be a repeated cell and
            // 2 a gap. Diagonal steps are allowed.
            ASSERT_EQ(
                std::max(std::abs(line[i].x - line[i - 1].x), std::abs(line[i].y - line[i - 1].y)),
                1)
                << name;
          }
          // Each cell is at most half a cell across the long axis from the
          // ideal line: |2 (cross product)| <= length.
          for (const Cell c : line) {
            // For a line to (5, 2), cell (1, 0) gives 1 * 2 - 0 * 5 = 2, and 4 <= 5 passes; cell
            // (1, 1) gives -3, and 6 > 5 fails. Equality has to pass, because a tie lies exactly
            // half a cell away.
            const int cross = (c.x - a.x) * dy - (c.y - a.y) * dx;
            ASSERT_LE(2 * std::abs(cross), length) << name;
          }
        }
      }
    }
  }
}

TEST(Line, SnapsToTheNearestOfTheEightDirections) {
  struct Case {
    Cell to;
    Cell snapped;  // both from (0, 0)
  };
  // The ratio of the shorter side to the longer decides: 4 / 10 is below 0.41421 and goes to the
  // axis, 5 / 10 is above it and goes to the diagonal. The longer side keeps its length, and a
  // diagonal gives that length to both sides.
  const Case cases[] = {
      {{10, 3}, {10, 0}},
      {{10, 4}, {10, 0}},  // 21.8 degrees
      {{10, 5}, {10, 10}},
      {{4, 10}, {0, 10}},
      {{5, 10}, {10, 10}},
      {{-10, 2}, {-10, 0}},
      {{0, -9}, {0, -9}},
      {{-7, -6}, {-7, -7}},
      {{6, -7}, {7, -7}},
      {{-3, 9}, {0, 9}},
      // On both sides of tan 22.5 = 0.41421...
      {{1000, 414}, {1000, 0}},
      {{1000, 415}, {1000, 1000}},
      {{-414, -1000}, {0, -1000}},
      {{-415, -1000}, {-1000, -1000}},
      {{0, 0}, {0, 0}},
  };
  for (const Cell origin : {Cell{0, 0}, Cell{20, 30}}) {
    for (const Case& c : cases) {
      const Cell end = SnapLineEnd(origin, {origin.x + c.to.x, origin.y + c.to.y});
      EXPECT_EQ(end, (Cell{origin.x + c.snapped.x, origin.y + c.snapped.y}))
          << "to (" << c.to.x << "," << c.to.y << "): got (" << end.x - origin.x << ","
          << end.y - origin.y << ")";
    }
  }
}

// ---------------------------------------------------------------------------
// Rectangles

TEST(Rectangle, SquaresUpOnTheLargerSideInTheDirectionOfTheDrag) {
  struct Case {
    Cell to;
    Cell square;  // both from (0, 0)
  };
  // A side of 0 has no direction of its own and grows to the positive side: (0, -3) becomes (3,
  // -3) and (-4, 0) becomes (-4, 4).
  const Case cases[] = {
      {{5, 2}, {5, 5}}, {{-2, 5}, {-5, 5}}, {{3, -7}, {7, -7}}, {{-6, -6}, {-6, -6}},
      {{0, 4}, {4, 4}}, {{-4, 0}, {-4, 4}}, {{0, -3}, {3, -3}}, {{0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Cell corner = ConstrainSquare({3, 4}, {3 + c.to.x, 4 + c.to.y});
    EXPECT_EQ(corner, (Cell{3 + c.square.x, 4 + c.square.y}))
        << "to (" << c.to.x << "," << c.to.y << ")";
  }
}

// Every size from 1 x 1 to 64 x 64, from each corner to the opposite one.
TEST(Rectangle, IsTheBoxOrItsBorderAtEverySize) {
  const Cell origin{-3, 5};
  for (int w = 1; w <= 64; ++w) {
    for (int h = 1; h <= 64; ++h) {
      const Cell a = origin;
      const Cell b{origin.x + w - 1, origin.y + h - 1};
      for (const bool filled : {false, true}) {
        const std::vector<Cell> cells = Rectangle(a, b, filled);
        const std::string name =
            std::to_string(w) + " x " + std::to_string(h) + (filled ? " filled" : " outline");
        ASSERT_TRUE(RowByRow(cells)) << name;
        // A box one or two cells wide or high is all border.
        const int expected = filled || w <= 2 || h <= 2 ? w * h : 2 * (w + h) - 4;
        // The outline formula takes off the four corners, which belong to two sides each: 5 x 3
        // gives 2 * 8 - 4 = 12. With no repeats, and every cell in the right region, a matching
        // count means that no cell is missing.
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(expected)) << name;
        for (const Cell c : cells) {
          const bool inBox = c.x >= a.x && c.x <= b.x && c.y >= a.y && c.y <= b.y;
          const bool border = c.x == a.x || c.x == b.x || c.y == a.y || c.y == b.y;
          ASSERT_TRUE(inBox && (filled || border)) << name << ":" << Describe(cells);
        }
        // Swapping the ends, or using the other diagonal of the box, must give the same list in
        // the same order.
        ASSERT_EQ(Rectangle(b, a, filled), cells) << name;
        ASSERT_EQ(Rectangle({a.x, b.y}, {b.x, a.y}, filled), cells) << name;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Ellipses

// '#' the outline, '+' the cells only the filled ellipse has, '.' the rest of
// the box.
std::string Draw(int w, int h) {
  const std::vector<Cell> outline = Ellipse({0, 0}, {w - 1, h - 1}, false);
  const std::vector<Cell> filled = Ellipse({0, 0}, {w - 1, h - 1}, true);
  std::string text;
  for (int y = 0; y < h; ++y) {
    // The newline comes before each row, not after it, to match the raw strings below, which begin
    // with a line break and end without one.
    text += '\n';
    for (int x = 0; x < w; ++x) {
      const auto has = [&](const std::vector<Cell>& cells) {
        return std::find(cells.begin(), cells.end(), Cell{x, y}) != cells.end();
      };
      // The outline is looked up first because the filled ellipse contains those cells too; the
      // other way round, no '#' would appear.
      text += has(outline) ? '#' : has(filled) ? '+' : '.';
    }
  }
  return text;
}

TEST(Ellipse, SmallSizesLookRight) {
  struct Case {
    int w, h;
    const char* picture;
  };
  const Case cases[] = {
      {1, 1, R"(
#)"},
      {2, 2, R"(
##
##)"},
      {5, 2, R"(
#####
#####)"},
      {3, 3, R"(
.#.
#+#
.#.)"},
      {4, 4, R"(
.##.
#++#
#++#
.##.)"},
      {5, 3, R"(
.###.
#+++#
.###.)"},
      {3, 6, R"(
.#.
#+#
#+#
#+#
#+#
.#.)"},
      {7, 7, R"(
..###..
.#+++#.
#+++++#
#+++++#
#+++++#
.#+++#.
..###..)"},
      {8, 8, R"(
..####..
.#++++#.
#++++++#
#++++++#
#++++++#
#++++++#
.#++++#.
..####..)"},
      {12, 7, R"(
...######...
.##++++++##.
#++++++++++#
#++++++++++#
#++++++++++#
.##++++++##.
...######...)"},
      {16, 16, R"(
.....######.....
...##++++++##...
..#++++++++++#..
.#++++++++++++#.
.#++++++++++++#.
#++++++++++++++#
#++++++++++++++#
#++++++++++++++#
#++++++++++++++#
#++++++++++++++#
#++++++++++++++#
.#++++++++++++#.
.#++++++++++++#.
..#++++++++++#..
...##++++++##...
.....######.....)"},
      {20, 5, R"(
....############....
.###++++++++++++###.
#++++++++++++++++++#
.###++++++++++++###.
....############....)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Draw(c.w, c.h), c.picture) << c.w << " x " << c.h;
  }
}

// The ideal ellipse through the middles of the box's outermost cells, in
// half cells from the middle of the box; see Ellipse().
struct Ideal {
  std::int64_t w, h;
  // The ellipse equation multiplied out, so that it stays in whole numbers; points on the curve
  // count as inside. For 5 x 3, a2 is 16 and b2 is 4: (4, 0) gives 64 <= 64, inside, and (4, 2)
  // gives 128, outside.
  bool Inside(std::int64_t u, std::int64_t v) const {
    const std::int64_t a2 = (w - 1) * (w - 1), b2 = (h - 1) * (h - 1);
    return u * u * b2 + v * v * a2 <= a2 * b2;
  }
};

// The rules every ellipse keeps, at every size from 1 x 1 to 64 x 64, drawn
// from every corner.
TEST(Ellipse, KeepsItsRulesAtEverySize) {
  const Cell origin{5, -9};
  for (int w = 1; w <= 64; ++w) {
    for (int h = 1; h <= 64; ++h) {
      const std::string name = std::to_string(w) + " x " + std::to_string(h);
      const Cell a = origin;
      const Cell b{origin.x + w - 1, origin.y + h - 1};
      const std::vector<Cell> outline = Ellipse(a, b, false);
      const std::vector<Cell> filled = Ellipse(a, b, true);
      ASSERT_TRUE(RowByRow(outline)) << name;
      ASSERT_TRUE(RowByRow(filled)) << name;
      ASSERT_EQ(Ellipse(b, a, false), outline) << name;
      ASSERT_EQ(Ellipse({a.x, b.y}, {b.x, a.y}, false), outline) << name;
      ASSERT_EQ(Ellipse({b.x, a.y}, {a.x, b.y}, true), filled) << name;

      Grid line(a.x, a.y, w, h);
      for (const Cell c : outline) {
        ASSERT_TRUE(line.InBox(c)) << name;
        line.Put(c);
      }
      std::vector<bool> rows(static_cast<std::size_t>(h)), columns(static_cast<std::size_t>(w));
      for (const Cell c : outline) {
        // Mirrored both ways, and across the diagonal for a circle.
        ASSERT_TRUE(line.At(a.x + b.x - c.x, c.y)) << name << Draw(w, h);
        // Adding the two edges and taking off the cell reflects it: with rows -9 to -3, row -8
        // goes to -12 + 8 = -4.
        ASSERT_TRUE(line.At(c.x, a.y + b.y - c.y)) << name << Draw(w, h);
        if (w == h) {
          // Swaps the cell's offsets from the top left corner, which stays in the box only when
          // width and height are equal.
          ASSERT_TRUE(line.At(a.x + c.y - a.y, a.y + c.x - a.x)) << name << Draw(w, h);
        }
        rows[static_cast<std::size_t>(c.y - a.y)] = true;
        columns[static_cast<std::size_t>(c.x - a.x)] = true;
      }
      ASSERT_EQ(std::count(rows.begin(), rows.end(), false), 0) << name << Draw(w, h);
      ASSERT_EQ(std::count(columns.begin(), columns.end(), false), 0) << name << Draw(w, h);

      // Boxes this thin are all outline and must skip the ring checks below: in a 2 x 2 box each
      // cell touches three others, not two.
      if (w <= 2 || h <= 2) {
        ASSERT_EQ(outline, Rectangle(a, b, true)) << name;
        ASSERT_EQ(filled, outline) << name;
        continue;
      }
      // One closed thin line: every cell touches exactly two others, and all
      // are reached from the first.
      for (const Cell c : outline) ASSERT_EQ(line.Neighbours(c), 2) << name << Draw(w, h);
      std::vector<Cell> reached{outline.front()};
      Grid seen(a.x, a.y, w, h);
      seen.Put(outline.front());
      // The list is also the queue and grows inside the loop, so it is walked by index; push_back
      // may move the elements and would invalidate iterators.
      for (std::size_t i = 0; i < reached.size(); ++i) {
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const Cell n{reached[i].x + dx, reached[i].y + dy};
            if (line.At(n.x, n.y) && !seen.At(n.x, n.y)) {
              seen.Put(n);
              reached.push_back(n);
            }
          }
        }
      }
      // Two separate rings would also give every cell two neighbours; only reaching the whole
      // outline from one cell rules that out.
      ASSERT_EQ(reached.size(), outline.size()) << name << Draw(w, h);

      // It follows the ideal ellipse: each outline cell has the ideal curve
      // within one cell of its middle, that is, in the square of half cells
      // around it are points inside and outside.
      const Ideal ideal{w, h};
      for (const Cell c : outline) {
        // Doubling keeps the middle of an even box on whole numbers. For w = 7 the columns give
        // -6, -4 and so on to 6; for w = 8 they give -7 to 7.
        const std::int64_t u = 2 * (c.x - a.x) + 1 - w, v = 2 * (c.y - a.y) + 1 - h;
        bool in = false, out = false;
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) (ideal.Inside(u + dx, v + dy) ? in : out) = true;
        }
        ASSERT_TRUE(in && out) << name << " at " << c.x - a.x << "," << c.y - a.y << Draw(w, h);
      }

      // Filled: the outline and exactly what it encloses, the cells of the
      // box not reached from outside without crossing the line (moving
      // between cells that share a side).
      Grid outside(a.x - 1, a.y - 1, w + 2, h + 2);
      // The search starts in the frame around the box, where the outline has no cells. The frame
      // joins the box's four corner areas, so one start reaches them all.
      std::vector<Cell> open{{a.x - 1, a.y - 1}};
      outside.Put(open.front());
      while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        // Diagonal moves would slip through the line where its cells meet only at corners: in the
        // 3 x 3 ellipse, from (0, 0) between (1, 0) and (0, 1) to the middle.
        for (const Cell n :
             {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}}) {
          const bool inFrame = n.x >= a.x - 1 && n.x <= b.x + 1 && n.y >= a.y - 1 && n.y <= b.y + 1;
          // The frame test must come first: it ends the search and keeps the lookup in line within
          // that grid's border.
          if (inFrame && !outside.At(n.x, n.y) && !line.At(n.x, n.y)) {
            outside.Put(n);
            open.push_back(n);
          }
        }
      }
      // The search does not enter outline cells, so they are collected here along with the inside.
      // Going row by row gives the order that the filled ellipse has.
      std::vector<Cell> enclosed;
      for (int y = a.y; y <= b.y; ++y)
        for (int x = a.x; x <= b.x; ++x)
          if (!outside.At(x, y)) enclosed.push_back({x, y});
      ASSERT_EQ(filled, enclosed) << name << Draw(w, h);
    }
  }
}

// ---------------------------------------------------------------------------
// Mirroring

TEST(Mirror, AddsEachReflectionOnce) {
  struct Case {
    const char* name;
    int width, height;
    bool horizontal, vertical;
    std::vector<Cell> cells, mirrored;
  };
  // The expected order is the cell, its left-right reflection, its top-bottom one, then both. In a
  // 32 x 16 area (1, 2) goes to 31 - 1 = 30 across and 15 - 2 = 13 down. Cells outside are
  // dropped, reflections included, and a cell already listed is not added again, as with (3, 0) in
  // the line across the middle.
  const Case cases[] = {
      {"neither", 16, 16, false, false, {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
      {"horizontal", 16, 16, true, false, {{1, 2}, {3, 4}}, {{1, 2}, {14, 2}, {3, 4}, {12, 4}}},
      {"vertical", 16, 16, false, true, {{1, 2}}, {{1, 2}, {1, 13}}},
      {"both", 32, 16, true, true, {{1, 2}}, {{1, 2}, {30, 2}, {1, 13}, {30, 13}}},
      // A cell on the middle column of an odd width is its own reflection.
      {"on the middle", 5, 4, true, true, {{2, 0}}, {{2, 0}, {2, 3}}},
      // A line across the middle meets its own reflection.
      {"across the middle",
       6,
       1,
       true,
       false,
       {{1, 0}, {2, 0}, {3, 0}},
       {{1, 0}, {4, 0}, {2, 0}, {3, 0}}},
      {"outside",
       16,
       16,
       true,
       true,
       {{-2, 3}, {16, 0}, {0, 16}, {4, 4}},
       {{4, 4}, {11, 4}, {4, 11}, {11, 11}}},
      {"repeated cells", 16, 16, true, false, {{0, 0}, {0, 0}}, {{0, 0}, {15, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Cell> mirrored = Mirror(c.cells, c.width, c.height, c.horizontal, c.vertical);
    EXPECT_EQ(mirrored, c.mirrored) << c.name << ": got" << Describe(mirrored);
  }
}

}  // namespace
}  // namespace kestrova
