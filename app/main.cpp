// Kestrova: starts the application, shows the main window and runs the event
// loop until the window is closed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "kestrova/main_form.h"

namespace {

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
  if (!DisplayAvailable()) {
    std::fputs(
        "kestrova: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start Kestrova from a desktop session, or under a virtual display with xvfb-run.\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(kestrova::kAppTitle));
  QApplication::setWindowIcon(kestrova::ApplicationIcon());
  kestrova::TMainForm mainForm;
  mainForm.show();
  return QApplication::exec();
}
