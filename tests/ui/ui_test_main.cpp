// Runs a window test program: one QApplication for all its tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>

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
  // The editors the tests start, and this program, speak English whatever
  // the session's language. They have no D-Bus session (an address that
  // refuses at once): without one, D-Bus would start a session bus through
  // the X server, and an editor a test kills while it does so leaves the
  // next one waiting for that bus for good.
  qputenv("LANGUAGE", "");
  qputenv("LC_ALL", "C.UTF-8");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrova-tests-bus");
  // Settings and data go to a folder of this run's own, never the user's.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrova"));
  // Numbers in the messages are written as the C locale writes them, whatever
  // this machine's locale ("65535", not "65,535").
  QLocale::setDefault(QLocale::c());
  // The program's texts with a count are written in the plural ("%n blank
  // tiles were skipped."); its English translation gives their singular
  // forms, as it does in the editor.
  QTranslator plurals;
  if (!plurals.load(QStringLiteral("kestrova_en"), QStringLiteral(KESTROVA_TRANSLATIONS_DIR))) {
    std::fprintf(stderr, "No kestrova_en.qm in %s\n", KESTROVA_TRANSLATIONS_DIR);
    return 1;
  }
  QApplication::installTranslator(&plurals);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
