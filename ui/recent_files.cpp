/*
 * Keeps a list of file paths, newest first, and one folder in QSettings; adding or removing a path
 * reads the list, edits it and writes it back whole.
 */
#include "kestrova/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kestrova {
namespace {

const char kFilesKey[] = "recentFiles";
const char kFolderKey[] = "lastFolder";

// Gives Add and Remove one spelling to match by: /a/./b and /a/b are the same entry.
QString Absolute(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

QStringList RecentFiles::Files() const {
  QStringList files = QSettings().value(QLatin1String(kFilesKey)).toStringList();
  // Cleaned before the cut, so that blanks and repeats use up no places.
  files.removeAll(QString());
  files.removeDuplicates();
  return files.mid(0, kMaxFiles);
}

void RecentFiles::Store(const QStringList& files) {
  QSettings().setValue(QLatin1String(kFilesKey), files.mid(0, kMaxFiles));
}

void RecentFiles::Add(const QString& path) {
  const QString file = Absolute(path);
  QStringList files = Files();
  // Adding b to a, b, c gives b, a, c; Store then cuts from the old end.
  files.removeAll(file);
  files.prepend(file);
  Store(files);
}

void RecentFiles::Remove(const QString& path) {
  QStringList files = Files();
  files.removeAll(Absolute(path));
  Store(files);
}

void RecentFiles::Clear() {
  Store({});
}

QString RecentFiles::LastFolder() const {
  return QSettings().value(QLatin1String(kFolderKey)).toString();
}

void RecentFiles::SetLastFolder(const QString& folder) {
  // An empty folder leaves the stored one unchanged.
  if (!folder.isEmpty()) QSettings().setValue(QLatin1String(kFolderKey), folder);
}

}  // namespace kestrova
