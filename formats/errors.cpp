#include "kestrova/errors.h"

#include <system_error>

namespace kestrova {

IoError::IoError(std::string path, int code)
    : std::runtime_error(std::generic_category().message(code)),
      path_(std::move(path)),
      code_(code) {}

TooManyTiles::TooManyTiles(std::size_t count)
    : std::runtime_error("A calculator variable holds at most 1023 tiles; this set has " +
                         std::to_string(count) + ".") {}

}  // namespace kestrova
