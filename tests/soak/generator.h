// Making actions at random from a seed: the same seed gives the same actions.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "action.h"

namespace kestrova::soak {

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}
  Action Next();

 private:
  int Between(int low, int high) {  // inclusive
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  bool Chance(int percent) { return Between(0, 99) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }
  std::string Point(bool inside);
  std::string Text(int longest);
  Action Make();
  // The editing grid's tools, blocks, mirror, zoom and keys.
  Action MakeEditing(int roll);
  // A cell of the block, now and then one off the grid.
  std::string CellText(bool inside);
  // Canvas keys, comma separated: arrows (with *N for a run), Space+ and
  // Space- (down, up), Space, Shift+Space, I, Return, Esc, PgUp, PgDown, Del.
  std::string GridKeys(int longest, bool arrowsOnly);

  std::mt19937_64 random_;
};

}  // namespace kestrova::soak
