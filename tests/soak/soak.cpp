// A seeded random-input soak of the whole editor: the real main window on
// Qt's offscreen platform, driven through thousands of user actions chosen at
// random (the grid, the swatches, the list, its buttons, every menu item and
// key, the name box, the clipboard, files in a folder of its own, and the
// grid's tools, selections, keys, block sizes, mirror painting, zoom and Go
// to Tile), with every dialog and message box answered at random. After each
// action it checks that the views show the document (the grid, the list and
// the preview the block being edited, the menus the grid's tool, block size
// and mirror), that unsaved work is marked so, that saved files read back as
// the document was, that undoing everything and redoing everything comes
// back to the same tiles, that the folder holds only what was saved or
// exported, that a saved file is the type its name says, that another
// program's change to the open file is written over only when the user says
// so, and that the editor closes only with its work saved or let go. A
// drag of a tool or a moved selection must change exactly what the core's
// shapes, fill and selection rules make of the tiles before it, as one step.
//
//   soak [--seed N] [--actions N] [--seconds S] [--replay FILE] [--check-every N]
//        [--log FILE] [--transcript]
//
// Each action is one line of text; the same seed and count give the same
// lines, and --replay runs lines read from a file (the log of a run, or a
// shortened copy of it).
//
// This file is the driver: the command line, the seed, the loop over the
// actions, the report, and the shrinking of a failed replay.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "action.h"
#include "disk_fault.h"
#include "folder.h"
#include "generator.h"
#include "soak.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define KESTROVA_SOAK_SANITIZER 1
#endif

namespace kestrova::soak {

std::vector<std::string> qtWarnings;

Soak::Soak(const Options& options) : options_(options) {
  root_ = QDir(folder_.path()).absolutePath();
  MakeFixtures(root_);
  diskFault.folder = QFile::encodeName(root_).toStdString() + '/';
  known_ = ListFolder(root_);
  if (!options_.logPath.empty()) log_.open(options_.logPath, std::ios::trunc);
  answerTimer_.setInterval(0);
  QObject::connect(&answerTimer_, &QTimer::timeout, [this] { Poll(); });
  answerTimer_.start();
  StartEditor();
}

Soak::~Soak() {
  answerTimer_.stop();
  if (form_) {
    // Let it go without the unsaved-work question.
    answering_ = false;
    StopEditor();
  }
  ::chmod(QFile::encodeName(QDir(root_).filePath(QStringLiteral("ro"))).constData(), 0755);
}

std::optional<Broken> Soak::Run(const std::function<std::optional<Action>()>& next) {
  QElapsedTimer clock;
  clock.start();
  try {
    for (;;) {
      if (options_.actions >= 0 && static_cast<long>(done_.size()) >= options_.actions) break;
      if (options_.seconds > 0 && clock.elapsed() >= options_.seconds * 1000) break;
      std::optional<Action> action = next();
      if (!action) break;
      Do(*action);
      const long count = static_cast<long>(done_.size());
      // The pixels shown ten times as often as the whole history.
      if (options_.checkEvery > 0 && count % options_.checkEvery == 0) {
        CheckUndoRedo();
      } else if (count % std::max(1, options_.checkEvery / 10) == 0) {
        CheckShown();
      }
    }
    CheckShown();
    CheckUndoRedo();
  } catch (const Broken& broken) {
    return broken;
  }
  elapsedMs_ = clock.elapsed();
  return std::nullopt;
}

void Soak::PrintActions(std::ostream& out) const {
  for (std::size_t i = 0; i < done_.size(); ++i) {
    out << i + 1 << ": " << done_[i].line << '\n';
    for (const std::string& note : done_[i].notes) out << "      -> " << note << '\n';
  }
}

std::string Soak::Transcript() const {
  std::ostringstream out;
  PrintActions(out);
  return out.str();
}

namespace {

Soak* current = nullptr;

void MessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) return;
  // What the offscreen platform says about what it cannot do is no fault of
  // the editor.
  static const char* const kPlatform[] = {
      "This plugin does not support",
      "QFont::setPixelSize",
  };
  for (const char* known : kPlatform) {
    if (message.contains(QLatin1String(known))) return;
  }
  qtWarnings.push_back(message.toStdString());
  std::fprintf(stderr, "Qt: %s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) std::abort();
}

#if KESTROVA_SOAK_SANITIZER
void PrintOnDeath() {
  if (!current) return;
  const std::string text = "\nActions up to the crash:\n" + current->Transcript();
  ::syscall(SYS_write, 2, text.data(), text.size());
}
#endif

void Usage() {
  std::cerr << "usage: soak [--seed N] [--actions N] [--seconds S] [--replay FILE] "
               "[--check-every N] [--log FILE] [--transcript]\n"
               "       soak --shrink FILE\n";
}

// What a failed replay says went wrong: the broken rule, or how the process
// ended when it died. Empty when the replay passed.
std::string FailureOf(const std::vector<std::string>& actions) {
  char input[] = "/tmp/kestrova-shrink-XXXXXX";
  char output[] = "/tmp/kestrova-shrink-out-XXXXXX";
  const int in = ::mkstemp(input), out = ::mkstemp(output);
  if (in < 0 || out < 0) {
    std::cerr << "soak: cannot make a temporary file\n";
    std::exit(2);
  }
  {
    std::ofstream list(input);
    for (const std::string& action : actions) list << action << '\n';
  }
  ::close(in);
  std::string self = "/proc/self/exe", replay = "--replay";
  char* argv[] = {self.data(), replay.data(), input, nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out, 1);
  posix_spawn_file_actions_adddup2(&files, out, 2);
  pid_t pid = 0;
  std::string failure;
  if (posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv, environ) != 0) {
    std::cerr << "soak: cannot start a replay\n";
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ::close(out);
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    std::ifstream said(output);
    for (std::string text; std::getline(said, text);) {
      if (text.starts_with("broken rule: ")) failure = text;
      if (failure.empty() && (text.find("ERROR: AddressSanitizer") != std::string::npos ||
                              text.find("runtime error:") != std::string::npos)) {
        failure = text.substr(text.find(':') + 1);
      }
    }
    if (failure.empty()) {
      failure = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                    : "exit " + std::to_string(WEXITSTATUS(status));
    }
  }
  ::unlink(input);
  ::unlink(output);
  return failure;
}

// Takes away actions, in ever smaller runs, as long as the replay still fails
// the same way, and prints what is left.
int Shrink(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "soak: cannot read " << path << '\n';
    return 2;
  }
  std::vector<std::string> actions;
  for (std::string text; std::getline(in, text);) {
    if (std::optional<Action> action = Action::Parse(text)) actions.push_back(action->Text());
  }
  const std::string failure = FailureOf(actions);
  if (failure.empty()) {
    std::cout << "soak: the " << actions.size() << " actions pass; nothing to shrink\n";
    return 1;
  }
  std::cout << "soak: " << actions.size() << " actions fail: " << failure << std::endl;
  for (std::size_t run = std::max<std::size_t>(actions.size() / 2, 1);; run /= 2) {
    for (std::size_t at = 0; at < actions.size() && actions.size() > 1;) {
      std::vector<std::string> fewer = actions;
      fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                  fewer.begin() + static_cast<std::ptrdiff_t>(std::min(at + run, fewer.size())));
      if (!fewer.empty() && FailureOf(fewer) == failure) {
        actions = std::move(fewer);
        std::cout << "soak: " << actions.size() << " actions still fail" << std::endl;
      } else {
        at += run;
      }
    }
    if (run == 1) break;
  }
  std::cout << "soak: the shortest sequence found (" << actions.size() << " actions):\n";
  for (const std::string& action : actions) std::cout << action << '\n';
  return 0;
}

}  // namespace
}  // namespace kestrova::soak

int main(int argc, char** argv) {
  using namespace kestrova::soak;
  Soak::Options options;
  options.seed = std::random_device{}();
  options.seed = (options.seed << 32) ^ std::random_device{}();
  options.seed &= 0xFFFFFFFFFFFFull;
  std::string replay;
  bool actionsGiven = false;
  bool transcript = false;
  if (argc == 3 && std::string_view(argv[1]) == "--shrink") return Shrink(argv[2]);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--seed") {
      options.seed = std::stoull(value(), nullptr, 0);
    } else if (arg == "--actions") {
      options.actions = std::stol(value());
      actionsGiven = true;
    } else if (arg == "--seconds") {
      options.seconds = std::stod(value());
    } else if (arg == "--replay") {
      replay = value();
    } else if (arg == "--check-every") {
      options.checkEvery = std::stoi(value());
    } else if (arg == "--transcript") {
      transcript = true;
    } else if (arg == "--log") {
      options.logPath = value();
    } else {
      Usage();
      return 2;
    }
  }
  if (!replay.empty() && !actionsGiven) options.actions = -1;

  // The editor's settings and recovery copies go to folders of this run's own.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestrova"));
  qInstallMessageHandler(MessageHandler);
#if KESTROVA_SOAK_SANITIZER
  __sanitizer_set_death_callback(PrintOnDeath);
#endif

  std::function<std::optional<Action>()> next;
  Generator generator(options.seed);
  std::vector<Action> lines;
  std::size_t line = 0;
  if (replay.empty()) {
    std::cout << "soak: seed " << options.seed << std::endl;
    next = [&] { return std::optional<Action>(generator.Next()); };
  } else {
    std::ifstream in(replay);
    if (!in) {
      std::cerr << "soak: cannot read " << replay << '\n';
      return 2;
    }
    for (std::string text; std::getline(in, text);) {
      if (std::optional<Action> action = Action::Parse(text)) lines.push_back(*action);
    }
    std::cout << "soak: replaying " << lines.size() << " actions from " << replay << std::endl;
    next = [&]() -> std::optional<Action> {
      if (line >= lines.size()) return std::nullopt;
      return lines[line++];
    };
  }

  auto soak = std::make_unique<Soak>(options);
  current = soak.get();
  const std::optional<Broken> broken = soak->Run(next);
  if (broken) {
    std::cout << "soak: FAILED after " << soak->Count() << " actions";
    if (replay.empty()) std::cout << " (seed " << options.seed << ")";
    std::cout << "\nbroken rule: " << broken->rule << "\n  " << broken->detail << "\nactions:\n";
    soak->PrintActions(std::cout);
    std::cout << "soak: FAILED: " << broken->rule << " (";
    if (replay.empty()) {
      std::cout << "--seed " << options.seed << " --actions " << soak->Count();
    } else {
      std::cout << "--replay " << replay;
    }
    std::cout << ")" << std::endl;
    current = nullptr;
    soak.reset();
    return 1;
  }
  if (transcript) soak->PrintActions(std::cout);
  const double seconds = std::max<qint64>(soak->ElapsedMs(), 1) / 1000.0;
  std::cout << "soak: " << soak->Count() << " actions passed in " << seconds << " s ("
            << static_cast<int>(soak->Count() / seconds) << " actions/s)" << std::endl;
  current = nullptr;
  soak.reset();
  return 0;
}
