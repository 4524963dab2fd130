// Runs a window test program: one QApplication for all its tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <map>
#include <string_view>

namespace {

// The program's texts with a number are written in the plural ("%n blank
// tiles were skipped."); its English translation gives them their singular
// forms, which the tests expect: the same forms here.
class EnglishPlurals : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int n) const override {
    static const std::map<std::string_view, const char*> singulars = {
        {"%n blank tiles were skipped.", "%n blank tile was skipped."},
        {"%n duplicate tiles were skipped.", "%n duplicate tile was skipped."},
        {"Only whole 16 x 16 tiles were taken from the picture: %n columns and 1 row of pixels "
         "at the right and bottom of the picture were left out.",
         "Only whole 16 x 16 tiles were taken from the picture: %n column and 1 row of pixels at "
         "the right and bottom of the picture were left out."},
        {"Only whole 16 x 16 tiles were taken from the picture: %n columns and %L1 rows of pixels "
         "at the right and bottom of the picture were left out.",
         "Only whole 16 x 16 tiles were taken from the picture: %n column and %L1 rows of pixels "
         "at the right and bottom of the picture were left out."},
        {"Only whole 16 x 16 tiles were imported: %n columns and 1 row of pixels at the right "
         "and bottom of the picture were left out.",
         "Only whole 16 x 16 tiles were imported: %n column and 1 row of pixels at the right and "
         "bottom of the picture were left out."},
        {"Only whole 16 x 16 tiles were imported: %n columns and %L1 rows of pixels at the right "
         "and bottom of the picture were left out.",
         "Only whole 16 x 16 tiles were imported: %n column and %L1 rows of pixels at the right "
         "and bottom of the picture were left out."},
        {"The picture holds 1 tile, but only %n more fit in the set (a tile set holds at most "
         "%L1 tiles).",
         "The picture holds 1 tile, but only %n more fits in the set (a tile set holds at most "
         "%L1 tiles)."},
        {"The picture holds %L1 tiles, but only %n more fit in the set (a tile set holds at "
         "most %L2 tiles).",
         "The picture holds %L1 tiles, but only %n more fits in the set (a tile set holds at "
         "most %L2 tiles)."},
    };
    if (n != 1 || !source) return {};
    const auto found = singulars.find(source);
    return found == singulars.end() ? QString() : QString::fromUtf8(found->second);
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  // Qt wants a private runtime folder; give it one when the session has none.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime =
        QDir::temp().filePath(QStringLiteral("kestrova-tests-%1").arg(getuid()));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  // Listing the tests needs no display; each test names its platform, and
  // tests that want an X server skip themselves when there is none.
  const bool noX = qgetenv("QT_QPA_PLATFORM") == "xcb" && qEnvironmentVariableIsEmpty("DISPLAY");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || noX) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Settings and data go to a folder of this run's own, never the user's.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrova"));
  // Numbers in the messages are written as the C locale writes them, whatever
  // this machine's locale ("65535", not "65,535").
  QLocale::setDefault(QLocale::c());
  EnglishPlurals plurals;
  QApplication::installTranslator(&plurals);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
