// What the readers and writers throw. None of them shows anything: what() is
// a description for the caller to put into its own message.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrova {

// Everything a reader or writer throws about one file: what() is the
// description alone (no path), Path() the file it concerns (empty for the
// pure decoders and encoders, which see bytes only).
class FileError : public std::runtime_error {
 public:
  FileError(std::string path, const std::string& description);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A failure of the operating system while reading or writing a file. what()
// is the system's own description ("No such file or directory").
class IoError : public FileError {
 public:
  IoError(std::string path, int code);
  int Code() const { return code_; }

 private:
  int code_;
};

// A write that is complete, whose folder the system then could not flush
// (fsync failed on it): the new file is in place and reads back, but it is
// not known to survive a power cut. No failure of the write itself. what()
// and Code() are the system's, as for IoError.
class UnconfirmedWrite : public IoError {
 public:
  using IoError::IoError;
};

// A FIFO, a device, a socket: something that is not a plain file, which is
// neither read nor replaced. what(): "Not a regular file".
class NotRegularFile : public FileError {
 public:
  explicit NotRegularFile(std::string path);
};

// An existing file the user may not write, which is therefore not replaced
// either. what(): "The file is read-only".
class ReadOnlyFile : public FileError {
 public:
  explicit ReadOnlyFile(std::string path);
};

// A tile file whose size does not fit its tile count (or that has none).
// what(): "Bad file size".
class BadFileSize : public FileError {
 public:
  explicit BadFileSize(std::string path = {});
};

// A calculator's variable file offered as a tile file. what(): "This is a
// calculator variable file, not a tile file".
class CalculatorFile : public FileError {
 public:
  explicit CalculatorFile(std::string path = {});
};

// A calculator variable file that does not hold one tile set Kestrova can
// read: another calculator's file, another kind of variable, a damaged or cut
// short file. what() is a sentence naming the fault, without a final full
// stop, as in "The checksum does not match".
class BadCalculatorFile : public FileError {
 public:
  BadCalculatorFile(std::string path, const std::string& why);
};

// A recovery copy that cannot be restored: not one, of another version, cut
// short or damaged. what() is a sentence naming the fault, without a final
// full stop, as in "The checksum does not match".
class BadRecoveryFile : public FileError {
 public:
  BadRecoveryFile(std::string path, const std::string& why);
};

// A set too large for the format, refused before anything is written.
// what(): "<holder> holds at most <limit> tiles; this set has <count>.", as in
// "A tile file holds at most 65535 tiles; this set has 65536."
class TooManyTiles : public std::runtime_error {
 public:
  TooManyTiles(std::size_t count, std::size_t limit, std::string_view holder);
};

// A variable name no calculator takes; what() is the whole sentence saying
// why (see VariableNameProblem).
class BadVariableName : public std::runtime_error {
 public:
  explicit BadVariableName(const std::string& message);
};

// A symbol that cannot name exported arrays or labels; what() is the whole
// sentence saying why (see SymbolProblem).
class BadSymbol : public std::runtime_error {
 public:
  explicit BadSymbol(const std::string& message);
};

// A set with no tiles offered to a writer whose file needs at least one.
// what(): "There are no tiles to export."
class NoTiles : public std::runtime_error {
 public:
  NoTiles();
};

}  // namespace kestrova
