// Kestrova: starts the application, shows the main window and runs the event
// loop until the window is closed. `kestrova FILE` opens FILE at start.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "kestrova/main_form.h"
#include "kestrova/version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: kestrova [FILE]\n"
    "\n"
    "Starts the Kestrova tile editor, opening FILE when one is given: a tile\n"
    "file (.t16), a calculator file (.89z, .9xz, .v2y) or a picture (PNG, BMP,\n"
    "GIF, JPEG...), whose tiles become a new document.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Without any display Qt would abort with a terse message; say what to do.
bool DisplayAvailable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // The answers that need no window come before Qt looks for a display.
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage.data(), stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("kestrova %s\n", kestrova::kVersion);
      return 0;
    }
    if (arg == "--") {
      if (i + 1 < argc && !file) file = argv[i + 1];
      break;
    }
    if (!file && (arg.empty() || arg[0] != '-' || arg == "-")) file = argv[i];
  }
  if (!DisplayAvailable()) {
    std::fputs(
        "kestrova: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start Kestrova from a desktop session, or under a virtual display with xvfb-run.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kestrova::kAppTitle));
  // Captions read "tiles.t16 — Kestrova", each desktop its own way.
  QApplication::setApplicationDisplayName(QString::fromLatin1(kestrova::kAppTitle));
  QApplication::setOrganizationName(QString::fromLatin1(kestrova::kAppTitle));
  // Lets the desktop match the window with its menu entry.
  QApplication::setDesktopFileName(QStringLiteral("kestrova"));
  QApplication::setWindowIcon(kestrova::ApplicationIcon());
  kestrova::TMainForm mainForm;
  mainForm.show();
  // A file that cannot be read says so as Open does, and the window keeps
  // its start-up document.
  // Work that an editor which did not close properly left behind is offered
  // first.
  mainForm.Run([&] { mainForm.OfferRecovery(); });
  if (file) {
    mainForm.Run([&] {
      if (!mainForm.MaybeSave()) return;
      mainForm.OpenFile(QFile::decodeName(file));
    });
  }
  return QApplication::exec();
}
