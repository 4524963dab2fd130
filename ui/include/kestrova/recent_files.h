// What the editor remembers between runs: the files opened or saved last and
// the folder its file dialogs were in.
#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

class RecentFiles {
 public:
  static constexpr int kMaxFiles = 8;

  // Newest first, at most kMaxFiles.
  QStringList Files() const;
  // Puts a file first, once.
  void Add(const QString& path);
  void Remove(const QString& path);
  void Clear();

  QString LastFolder() const;
  void SetLastFolder(const QString& folder);

 private:
  void Store(const QStringList& files);
};

}  // namespace kestrova
