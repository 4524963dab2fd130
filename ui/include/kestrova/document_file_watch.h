// Watches the file of the window's document for changes made by other
// programs, and marks the file as open in this editor so that another
// Kestrova opening it can say so.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "kestrova/file_stamp.h"

class QFileSystemWatcher;

namespace kestrova {

class PrivateLock;

class DocumentFileWatch : public QObject {
  Q_OBJECT

 public:
  // lockFolder: where the marks of open files are kept; empty: the "open"
  // folder in QStandardPaths' AppLocalDataLocation.
  explicit DocumentFileWatch(QObject* parent = nullptr, const QString& lockFolder = {});
  ~DocumentFileWatch() override;

  // The document's file is now path (absolute), which holds what was just
  // read or written; empty: the document has no file. Remembers what the
  // file is now, watches it and marks it as open here.
  void Track(const QString& path);
  // Track(path) unless path is the file already tracked.
  void Follow(const QString& path);
  const QString& Path() const { return path_; }

  // What the file is now, against what it was when it was last tracked:
  // Same also when nothing is tracked or the file could not be looked at
  // then.
  DiskState State() const;

  // Looks at the file again; emits changedOnDisk() once for each content
  // another program gives it.
  void Check();

  // Whether another running editor has path open (the mark of an editor
  // that crashed does not count).
  bool OpenElsewhere(const QString& path) const;

 signals:
  // The file holds something else than when it was tracked, not reported
  // before.
  void changedOnDisk();

 private:
  QString LockPathFor(const QString& path) const;
  void Watch();

  QString lockFolder_;
  QString path_;
  std::optional<FileStamp> stamp_;
  std::optional<FileStamp> reported_;  // the last content changedOnDisk() was emitted for
  QFileSystemWatcher* watcher_ = nullptr;
  std::unique_ptr<PrivateLock> lock_;
  QString lockPath_;
};

}  // namespace kestrova
