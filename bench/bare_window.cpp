// The yardstick for the editor's start-up: a bare Qt main window with a menu
// bar and nothing else, started and shown the way the editor is, with Qt's
// own texts in the user's language as any translated Qt program has them.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QTranslator>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTranslator qt;
  if (qt.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt);
  }
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New"));
  file->addAction(QStringLiteral("&Open..."));
  file->addAction(QStringLiteral("E&xit"));
  window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&About"));
  window.setCentralWidget(new QWidget);
  window.resize(400, 300);
  window.show();
  return QApplication::exec();
}
