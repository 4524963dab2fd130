// A folder of the editor's own that only the user may change, such as the
// one of the recovery copies or of the window slots' locks. What is made or
// removed in it goes through the descriptor that was checked, by name
// within it, so that the folder cannot be swapped for another meanwhile.
#pragma once

#include <QString>
#include <string>

namespace kestrova {

class PrivateFolder {
 public:
  explicit PrivateFolder(QString path);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Opens the folder, first making it (readable by the user only, 0700) and
  // the folders above it when `make` and it is missing. It is used only when
  // it is a folder, not a symbolic link, the user's own (the effective user)
  // and not writable by the group or others; otherwise false, and Error()
  // says why in the user's language. Calling it again once it succeeded does
  // nothing.
  bool Open(bool make = true);
  bool IsOpen() const { return fd_ >= 0; }
  // Whether the open folder is still the one at its path: false once it was
  // removed, moved or replaced since Open.
  bool IsCurrent() const;
  // The open folder's descriptor; -1 until Open succeeds.
  int Fd() const { return fd_; }
  const QString& Path() const { return path_; }
  // The path of a file in it.
  QString FilePath(const QString& name) const;
  // Why Open failed last, as a sentence without its final stop ("Not a
  // directory", "Other users may change this folder").
  QString Error() const { return error_; }
  // Whether Open failed because the folder is missing (and was not made).
  bool Missing() const { return missing_; }

  // The file name of a file in it as the system spells it.
  static std::string Name(const QString& name);

 private:
  QString path_;
  int fd_ = -1;
  QString error_;
  bool missing_ = false;
};

}  // namespace kestrova
