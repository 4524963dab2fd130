/*
 * Builds the exceptions' messages. Those about a particular file go through FileError, which keeps
 * the path apart from the text, so what() does not name the file unless the description does; the
 * rest derive from std::runtime_error directly and carry no path.
 */
#include "kestrova/errors.h"

#include <system_error>
#include <utility>

namespace kestrova {

FileError::FileError(std::string path, const std::string& description)
    : std::runtime_error(description), path_(std::move(path)) {}

// The text comes from the errno value, and the number is kept as well so that a caller can act on
// it, as the group write does when undoing its renames.
IoError::IoError(std::string path, int code)
    : FileError(std::move(path), std::generic_category().message(code)), code_(code) {}

NotRegularFile::NotRegularFile(std::string path)
    : FileError(std::move(path), "Not a regular file") {}

ReadOnlyFile::ReadOnlyFile(std::string path)
    : FileError(std::move(path), "The file is read-only") {}

BadFileSize::BadFileSize(std::string path) : FileError(std::move(path), "Bad file size") {}

CalculatorFile::CalculatorFile(std::string path)
    : FileError(std::move(path), "This is a calculator variable file, not a tile file") {}

BadCalculatorFile::BadCalculatorFile(std::string path, const std::string& why)
    : FileError(std::move(path), why) {}

BadRecoveryFile::BadRecoveryFile(std::string path, const std::string& why)
    : FileError(std::move(path), why) {}

// With 300, 256 and "A file" this reads "A file holds at most 256 tiles; this set has 300."
TooManyTiles::TooManyTiles(std::size_t count, std::size_t limit, std::string_view holder)
    : std::runtime_error(std::string(holder) + " holds at most " + std::to_string(limit) +
                         " tiles; this set has " + std::to_string(count) + ".") {}

BadVariableName::BadVariableName(const std::string& message) : std::runtime_error(message) {}

BadSymbol::BadSymbol(const std::string& message) : std::runtime_error(message) {}

NoTiles::NoTiles() : std::runtime_error("There are no tiles to export.") {}

}  // namespace kestrova
