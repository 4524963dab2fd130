// Kestrova: starts the application, shows the main window and runs the event
// loop until the window is closed. `kestrova FILE` opens FILE at start.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/translations.h"
#include "kestrova/version.h"

namespace {

// What the command line asks for before Qt has seen it.
struct CommandLine {
  // argv[0] to argv[qtEnd - 1] go to Qt, which takes its own options
  // (-style Fusion, -platform xcb, -reverse...) out of them; what follows a
  // "--" is never an option, even when it looks like one of Qt's.
  int qtEnd = 0;
  // --help, --help-all or --version: answered without any display.
  bool answer = false;
  // -platform or -display says where the window goes.
  bool displayNamed = false;
};

CommandLine ScanCommandLine(int argc, char** argv) {
  CommandLine line;
  line.qtEnd = argc;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      line.qtEnd = i;
      break;
    }
    // Qt and the parser below both read "--help" as "-help".
    if (arg.starts_with("--")) arg.remove_prefix(1);
    if (arg == "-h" || arg == "-?" || arg == "-help" || arg == "-help-all" || arg == "-v" ||
        arg == "-version") {
      line.answer = true;
    }
    if ((arg == "-platform" || arg == "-display") && i + 1 < argc) line.displayNamed = true;
  }
  return line;
}

// Without any display Qt would abort with a terse message; say what to do.
bool DisplayAvailable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  return set("DISPLAY") ||          // no-tr: environment variable
         set("WAYLAND_DISPLAY") ||  // no-tr: environment variable
         set("QT_QPA_PLATFORM");    // no-tr: environment variable
#else
  return true;
#endif
}

// The options and the argument, as --help shows them.
void Describe(QCommandLineParser& parser) {
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  //: Lines of at most 79 characters. FILE, the extensions and the options
  //: (-style NAME, -stylesheet PATH, --help-all) stay as they are.
  parser.setApplicationDescription(QCoreApplication::translate(
      "kestrova",
      "Starts the Kestrova tile editor, opening FILE when one is given: a tile\n"
      "file (.t16), a calculator file (.89z, .9xz, .v2y) or a picture (PNG, BMP,\n"
      "GIF, JPEG...), whose tiles become a new document.\n"
      "Qt's own options may come before FILE: -style NAME, -stylesheet PATH\n"
      "and those that --help-all lists."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("FILE"),  // no-tr: argument name, kept in every language
      QCoreApplication::translate("kestrova", "The file to open."),
      QStringLiteral("[FILE]"));  // no-tr: argument syntax
}

int UsageError(const QString& message) {
  std::fprintf(stderr, "kestrova: %s\n%s\n", qPrintable(message),  // no-tr: program name prefix
               qPrintable(QCoreApplication::translate("kestrova", "Try 'kestrova --help'.")));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ScanCommandLine(argc, argv);
  if (!line.answer && !line.displayNamed && !DisplayAvailable()) {
    // Said in the user's language, which needs an application without any
    // display.
    int coreArgc = 1;
    const QCoreApplication core(coreArgc, argv);
    kestrova::InstallTranslations();
    //: DISPLAY, WAYLAND_DISPLAY and xvfb-run stay as they are.
    std::fprintf(stderr, "kestrova: %s\n",  // no-tr: program name prefix
                 qPrintable(QCoreApplication::translate(
                     "kestrova",
                     "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start Kestrova from a desktop session, or under a virtual display with "
                     "xvfb-run.")));
    return 1;
  }
  std::vector<char*> qtArgv(argv, argv + line.qtEnd);
  char name[] = "kestrova";
  char platform[] = "-platform";
  char offscreen[] = "offscreen";
  if (line.answer) {
    // The answers show no window, so they need no display; the help names
    // the program as one types it, whatever path started it.
    qtArgv[0] = name;
    qtArgv.insert(qtArgv.end(), {platform, offscreen});
    // Qt's remarks on the session (a missing runtime folder...) would only
    // clutter the answer.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  }
  int qtArgc = static_cast<int>(qtArgv.size());
  qtArgv.push_back(nullptr);
  QApplication application(qtArgc, qtArgv.data());
  // The help, the refusals and the window in the user's language.
  kestrova::InstallTranslations();

  // What Qt left, and everything from the "--" on.
  QStringList arguments = QApplication::arguments();
  for (int i = line.qtEnd; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));
  QCommandLineParser parser;
  Describe(parser);
  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (line.answer) {
    // --version reads "kestrova 1.00".
    QApplication::setApplicationName(QStringLiteral("kestrova"));
    QApplication::setApplicationVersion(QString::fromLatin1(kestrova::kVersion));
    parser.process(arguments);  // answers and exits
    parser.showHelp();          // a value Qt took, such as -qwindowtitle -h: help all the same
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    //: %1 is the number of files given, 2 or more.
    return UsageError(
        QCoreApplication::translate("kestrova", "Kestrova opens one FILE at a time, not %1.")
            .arg(files.size()));
  }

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
  if (!files.isEmpty()) {
    mainForm.Run([&] {
      if (!mainForm.MaybeSave()) return;
      mainForm.OpenFile(files.front());
    });
  }
  return QApplication::exec();
}
