#include "kestrova/shapes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace kestrova {
namespace {

int Sign(int value) {
  return value < 0 ? -1 : 1;
}

// The box with corners a and b: its top left cell and its size.
struct Box {
  int left, top, width, height;
};

Box BoxOf(Cell a, Cell b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
}

// ---------------------------------------------------------------------------
// The ellipse
//
// The outline is built for the top right quarter as a line of cells from the
// top middle to the right middle, then mirrored. With the box's width w and
// height h, the quarter starts at (cx, 0) and ends at (w - 1, cy), where
// cx = w / 2 (the right one of the two middle columns when w is even) and
// cy = (h - 1) / 2 (the upper one of the two middle rows when h is even).
//
// Positions are measured from the middle of the box in half cells, so that
// even sizes, whose middle lies between cells, need no fractions: the cell
// (x, y) is at u = 2x + 1 - w, v = 2y + 1 - h. The ideal ellipse passes
// through the middles of the box's outermost cells, so its half axes are
// A = w - 1 and B = h - 1 and a point (u, v) lies inside it or on it when
// F(u, v) = u^2 B^2 + v^2 A^2 - A^2 B^2 <= 0.
//
// Each step of the quarter goes right (R), down (D) or both (RD). Where the
// ellipse is flat (near the top) the line moves one column at a time and
// asks whether the ellipse crosses the next column above or below the point
// halfway between two rows; where it is steep (near the side) it moves one
// row at a time the same way. Both ends are walked from their own axis
// inwards, so the rule is the same at the top and at the side, and a circle
// comes out the same across its diagonals; the two walks are joined by a
// straight line.
//
// A line of cells is thin (every cell touches exactly its two neighbours in
// the line) when no R step is next to a D step: R then D (or D then R) makes
// an L whose corner cell touches three others. Each such pair becomes one RD
// step, which drops the corner cell. At the joins with the mirrored quarters
// the first step must not be D and the last must not be R, or the mirrored
// lines would meet in a spike or a two by two square; the nearest RD step is
// moved there instead.

enum class Step : std::uint8_t { R, D, RD };

class Quarter {
 public:
  Quarter(int width, int height)
      : w_(width),
        h_(height),
        a_(width - 1),
        b_(height - 1),
        cx_(width / 2),
        cy_((height - 1) / 2) {}

  // The cells of the quarter from (cx, 0) to (w - 1, cy). w and h must be at
  // least 3.
  std::vector<Cell> Cells() const {
    std::vector<Cell> top = WalkFromTop();
    std::vector<Cell> side = WalkFromSide();
    // The walks end before they cross; should rounding let them overlap,
    // they give up cells until the top's last cell comes before the side's.
    while (top.back().x > side.back().x || top.back().y > side.back().y) {
      const std::size_t t = top.size(), s = side.size();
      if (t >= s && t > 1) top.pop_back();
      if (s >= t && s > 1) side.pop_back();
    }
    std::vector<Cell> cells = top;
    const std::vector<Cell> join = Line(top.back(), side.back());
    cells.insert(cells.end(), join.begin() + 1, join.end());
    for (std::size_t i = side.size() - 1; i-- > 0;) cells.push_back(side[i]);

    std::vector<Step> steps = ToSteps(cells);
    Thin(steps);
    return FromSteps(cells.front(), steps);
  }

 private:
  std::int64_t U(int x) const { return 2 * x + 1 - w_; }
  std::int64_t V(int y) const { return 2 * y + 1 - h_; }
  bool Inside(std::int64_t u, std::int64_t v) const {
    const std::int64_t a2 = std::int64_t{a_} * a_, b2 = std::int64_t{b_} * b_;
    return u * u * b2 + v * v * a2 <= a2 * b2;
  }
  // Where the ellipse through the cell would run less (more) steeply than 45
  // degrees. In the top right quarter v <= 0, so -v is the distance above
  // the middle.
  bool Flat(Cell c) const { return U(c.x) * b_ * b_ < -V(c.y) * a_ * a_; }
  bool Steep(Cell c) const { return U(c.x) * b_ * b_ > -V(c.y) * a_ * a_; }

  // From the top middle to the right while the ellipse is flat: the next
  // column's cell stays in the row when the point half a row below it is
  // inside, otherwise it goes one row down.
  std::vector<Cell> WalkFromTop() const {
    std::vector<Cell> cells{{cx_, 0}};
    for (;;) {
      const Cell c = cells.back();
      if (c.x == w_ - 1 || c.y == cy_) break;
      const bool stay = Inside(U(c.x) + 2, V(c.y) + 1);
      const Cell next{c.x + 1, stay ? c.y : c.y + 1};
      if (!Flat(next)) break;
      cells.push_back(next);
    }
    return cells;
  }

  // The same from the right middle upwards while the ellipse is steep: the
  // next row's cell stays in the column when the point half a column to its
  // left is inside, otherwise it goes one column left.
  std::vector<Cell> WalkFromSide() const {
    std::vector<Cell> cells{{w_ - 1, cy_}};
    for (;;) {
      const Cell c = cells.back();
      if (c.x == cx_ || c.y == 0) break;
      const bool stay = Inside(U(c.x) - 1, V(c.y) - 2);
      const Cell next{stay ? c.x : c.x - 1, c.y - 1};
      if (!Steep(next)) break;
      cells.push_back(next);
    }
    return cells;
  }

  static std::vector<Step> ToSteps(const std::vector<Cell>& cells) {
    std::vector<Step> steps;
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const int dx = cells[i].x - cells[i - 1].x;
      const int dy = cells[i].y - cells[i - 1].y;
      steps.push_back(dx != 0 && dy != 0 ? Step::RD : dx != 0 ? Step::R : Step::D);
    }
    return steps;
  }

  static std::vector<Cell> FromSteps(Cell start, const std::vector<Step>& steps) {
    std::vector<Cell> cells{start};
    for (Step s : steps) {
      Cell c = cells.back();
      if (s != Step::D) ++c.x;
      if (s != Step::R) ++c.y;
      cells.push_back(c);
    }
    return cells;
  }

  // Removes every L and the spikes at both ends; see above. Every merge
  // shortens the line. Moving an RD step to one end spoils the other end only
  // when it was the only RD step, and then the R and D steps left meet and
  // merge. So the loop ends.
  static void Thin(std::vector<Step>& steps) {
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t i = 0; i + 1 < steps.size();) {
        const bool pair = (steps[i] == Step::R && steps[i + 1] == Step::D) ||
                          (steps[i] == Step::D && steps[i + 1] == Step::R);
        if (!pair) {
          ++i;
          continue;
        }
        steps[i] = Step::RD;
        steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        changed = true;
        if (i > 0) --i;
      }
      if (!steps.empty() && steps.front() == Step::D) {
        const auto rd = std::find(steps.begin(), steps.end(), Step::RD);
        if (rd != steps.end()) {
          std::rotate(steps.begin(), rd, rd + 1);
          changed = true;
        }
      }
      if (!steps.empty() && steps.back() == Step::R) {
        const auto rd = std::find(steps.rbegin(), steps.rend(), Step::RD);
        if (rd != steps.rend()) {
          std::rotate(steps.rbegin(), rd, rd + 1);
          changed = true;
        }
      }
    }
  }

  int w_, h_;
  int a_, b_;
  int cx_, cy_;
};

}  // namespace

std::vector<Cell> Line(Cell a, Cell b) {
  // Bresenham's line with one error term for both axes, which can step
  // along both at once.
  std::vector<Cell> cells{a};
  int x = a.x;
  int y = a.y;
  const int dx = std::abs(b.x - x);
  const int dy = -std::abs(b.y - y);
  const int stepX = x < b.x ? 1 : -1;
  const int stepY = y < b.y ? 1 : -1;
  int error = dx + dy;
  cells.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
  while (x != b.x || y != b.y) {
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
    cells.push_back({x, y});
  }
  return cells;
}

Cell SnapLineEnd(Cell a, Cell b) {
  const std::int64_t ax = std::abs(b.x - a.x);
  const std::int64_t ay = std::abs(b.y - a.y);
  // The angle from the horizontal is below 22.5 degrees when
  // ay < ax tan(22.5) = ax (sqrt(2) - 1), that is (ax + ay)^2 < 2 ax^2.
  if ((ax + ay) * (ax + ay) < 2 * ax * ax) return {b.x, a.y};
  if ((ax + ay) * (ax + ay) < 2 * ay * ay) return {a.x, b.y};
  const int far = static_cast<int>(std::max(ax, ay));
  return {a.x + Sign(b.x - a.x) * far, a.y + Sign(b.y - a.y) * far};
}

Cell ConstrainSquare(Cell a, Cell b) {
  const int far = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  return {a.x + Sign(b.x - a.x) * far, a.y + Sign(b.y - a.y) * far};
}

std::vector<Cell> Rectangle(Cell a, Cell b, bool filled) {
  const Box box = BoxOf(a, b);
  const int right = box.left + box.width - 1;
  const int bottom = box.top + box.height - 1;
  std::vector<Cell> cells;
  for (int y = box.top; y <= bottom; ++y) {
    if (filled || y == box.top || y == bottom) {
      for (int x = box.left; x <= right; ++x) cells.push_back({x, y});
    } else {
      cells.push_back({box.left, y});
      if (right != box.left) cells.push_back({right, y});
    }
  }
  return cells;
}

std::vector<Cell> Ellipse(Cell a, Cell b, bool filled) {
  const Box box = BoxOf(a, b);
  if (box.width <= 2 || box.height <= 2) return Rectangle(a, b, true);

  // The quarter's cells in each row of the top half: one run, since it moves
  // down and to the right.
  const std::vector<Cell> quarter = Quarter(box.width, box.height).Cells();
  struct Run {
    int first, last;
  };
  std::vector<Run> runs(static_cast<std::size_t>(quarter.back().y) + 1);
  for (std::size_t i = 0; i < quarter.size(); ++i) {
    const Cell c = quarter[i];
    Run& run = runs[static_cast<std::size_t>(c.y)];
    if (i == 0 || quarter[i - 1].y != c.y) run.first = c.x;
    run.last = c.x;
  }

  std::vector<Cell> cells;
  const int mirrorX = box.width - 1;
  const int mirrorY = box.height - 1;
  const auto put = [&](int from, int to, int y) {
    for (int x = from; x <= to; ++x) cells.push_back({box.left + x, box.top + y});
  };
  for (int y = 0; y < box.height; ++y) {
    const Run run = runs[static_cast<std::size_t>(std::min(y, mirrorY - y))];
    if (filled) {
      put(mirrorX - run.last, run.last, y);
    } else {
      // The run and its mirror image, which share the middle column when
      // the width is odd and the run starts there.
      put(mirrorX - run.last, mirrorX - run.first, y);
      put(std::max(run.first, mirrorX - run.first + 1), run.last, y);
    }
  }
  return cells;
}

std::vector<Cell> Mirror(const std::vector<Cell>& cells, int width, int height, bool horizontal,
                         bool vertical) {
  std::vector<Cell> out;
  if (width <= 0 || height <= 0) return out;
  out.reserve(cells.size() * (horizontal ? 2u : 1u) * (vertical ? 2u : 1u));
  std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const auto add = [&](int x, int y) {
    const std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (seen[at]) return;
    seen[at] = true;
    out.push_back({x, y});
  };
  for (const Cell c : cells) {
    if (c.x < 0 || c.x >= width || c.y < 0 || c.y >= height) continue;
    const int mx = width - 1 - c.x;
    const int my = height - 1 - c.y;
    add(c.x, c.y);
    if (horizontal) add(mx, c.y);
    if (vertical) add(c.x, my);
    if (horizontal && vertical) add(mx, my);
  }
  return out;
}

}  // namespace kestrova
