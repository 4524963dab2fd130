// The document's file as other programs see it: its changes by another
// program (offered for reloading, or asked about before Save writes over
// them) and the other editors that have it open. Reaches the window only
// through what it is given: the parent of its questions and a few callbacks.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace kestrova {

class DocumentFileWatch;

class FileChangeController : public QObject {
  Q_OBJECT

 public:
  struct Window {
    QWidget* parent;                        // of the questions
    std::function<QString()> documentPath;  // the document's file, or empty
    std::function<bool()> hasUnsavedWork;
    std::function<bool()> busy;                  // a gesture is in progress
    std::function<void(const QString&)> reload;  // opens the file again
  };
  // lockFolder: as DocumentFileWatch's.
  explicit FileChangeController(Window window, const QString& lockFolder = {});

  // The document's file was just read or written (empty: it has none).
  void Track(const QString& path);
  // The document's file is path, however it came to be (a restored copy).
  void Follow(const QString& path);

  // Asked before Save writes the document's file: what to do when another
  // program changed it since it was opened or saved here.
  enum class SaveAnswer : unsigned char { Write, SaveAs, Cancel };
  SaveAnswer BeforeSave();
  // Asked before a file is opened: true unless another editor has it open
  // and the user chose not to open it too.
  bool MayOpen(const QString& path);
  // The window became active: the file is looked at again, and a change
  // not yet shown is shown.
  void WindowActivated();

 private:
  void ChangedOnDisk();
  void ShowChange();

  Window window_;
  DocumentFileWatch* watch_;
  bool pending_ = false;  // a change of the file not yet shown
};

}  // namespace kestrova
