// The real window on a real X server: what reaches the screen.
#include <gtest/gtest.h>

#include <signal.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/recovery_file.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "kestrova/version.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

TEST(WindowOnX11, GridOnScreenMatchesTheTile) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Color4PanelClick();
  for (auto [x, y] : {std::pair{0, 0}, {5, 7}, {15, 15}}) {
    QTest::mouseClick(form.DrawBox, Qt::LeftButton, {}, QPoint(8 * x + 4, 8 * y + 4));
  }
  form.Color2PanelClick();
  QTest::mouseClick(form.DrawBox, Qt::LeftButton, {}, QPoint(8 * 9 + 4, 8 * 3 + 4));
  const QImage expected = DrawBoxPicture(form.Tiles().TileAt(0), true);

  // Take the picture from the X server, as a screenshot would.
  const QPoint at = form.DrawBox->mapToGlobal(QPoint(0, 0));
  QImage shot;
  for (int attempt = 0; attempt < 50; ++attempt) {
    QTest::qWait(20);
    shot = form.screen()
               ->grabWindow(0, at.x(), at.y(), 129, 129)
               .toImage()
               .convertToFormat(QImage::Format_RGB32);
    if (shot == expected) break;
  }
  EXPECT_EQ(shot, expected);
  EXPECT_EQ(shot.pixelColor(8 * 5 + 3, 8 * 7 + 3), QColor(0, 0, 0));
  EXPECT_EQ(shot.pixelColor(8 * 9 + 3, 8 * 3 + 3), QColor(192, 192, 192));
  EXPECT_EQ(shot.pixelColor(8 * 2, 8 * 2 + 3), QColor(0, 0, 128));

  test::ModalAnswers answers;
  answers.AnswerBox(QMessageBox::No);
  form.close();
}

// The middle button pastes the X selection into the name box, through the
// same rule as typing.
TEST(WindowOnX11, NameBoxMiddleClickPastesTheSelectionFiltered) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
  TMainForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  VarNameEditBox* box = form.VarNameEdit;
  box->setText("ab");
  QGuiApplication::clipboard()->setText("9c_1", QClipboard::Selection);
  QTRY_COMPARE(QGuiApplication::clipboard()->text(QClipboard::Selection), QString("9c_1"));
  QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(box->width() - 3, box->height() / 2));
  EXPECT_EQ(form.VariableName(), "ab9c1");
  test::ModalAnswers answers;
  answers.AnswerBox(QMessageBox::No);
  form.close();
}

// Runs a program and gives its standard output.
QString Output(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(20000)) return QStringLiteral("(did not finish)");
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The names of the visible windows of one editor, sorted, one a line.
// How long an editor gets to show a window or write its copy, in ms: under
// the sanitizers, with other tests busy on both cores, that can take many
// seconds.
constexpr int kPatience = 30000;

std::string EditorWindows(const QProcess& editor) {
  QStringList names =
      Output(QStringLiteral("xdotool"),
             {"search", "--all", "--onlyvisible", "--pid", QString::number(editor.processId()),
              "--name", ".", "getwindowname", "%@"})
          .split('\n', Qt::SkipEmptyParts);
  names.sort();
  return names.join('\n').toStdString();
}

// The tiles of every recovery copy in the folder that reads whole (one being
// written may not yet).
std::vector<std::vector<Tile>> RecoveryCopies(const QDir& folder) {
  std::vector<std::vector<Tile>> copies;
  for (const QString& name : folder.entryList({"*.recovery"}, QDir::Files)) {
    try {
      copies.push_back(
          ReadRecoveryFile(QFile::encodeName(folder.filePath(name)).toStdString()).tiles);
    } catch (const std::exception&) {
    }
  }
  return copies;
}

// `kestrova FILE` opens FILE, and the caption names it as the desktop shows
// it; a file it cannot read gives Open's message over the start-up document.
// Qt's own options are Qt's, never FILE, and after "--" nothing is an option.
TEST(WindowOnX11, AFileOnTheCommandLineOpensAtStart) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  QTemporaryDir dir;
  const std::vector<Tile> tiles(3);
  for (const char* name : {"start.t16", "-reverse"}) {
    WriteTileFile(QFile::encodeName(dir.filePath(name)).toStdString(), "start", tiles);
  }
  QFile bad(dir.filePath("bad.t16"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("short");
  bad.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  environment.insert("XDG_DATA_HOME", dir.filePath("data"));
  const QString start = dir.filePath("start.t16");
  const std::string opened = "start.t16 \u2014 Kestrova";
  struct Case {
    QStringList arguments;
    std::string windows;  // the editor's windows once it has started
  };
  const Case cases[] = {
      {{start}, opened},
      {{dir.filePath("bad.t16")}, "Error \u2014 Kestrova\nKestrova"},
      {{"-platform", "xcb", "-style", "Fusion", start}, opened},
      {{"-style", "Fusion"}, "Kestrova"},
      {{"-reverse", "--", "-reverse"}, "-reverse \u2014 Kestrova"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.setWorkingDirectory(dir.path());
    editor.start(QStringLiteral(KESTROVA_APP_BINARY), c.arguments);
    ASSERT_TRUE(editor.waitForStarted());
    // Up to 30 seconds: under the sanitizers, on a machine busy with other
    // tests, the editor can take many seconds to show its window.
    std::string found;
    for (int i = 0; i < 600 && found != c.windows; ++i) {
      QTest::qWait(50);
      found = EditorWindows(editor);
    }
    // An error box would come up with the window; give it time to.
    if (found == c.windows) {
      QTest::qWait(1000);
      found = EditorWindows(editor);
    }
    EXPECT_EQ(found, c.windows);
    editor.kill();
    editor.waitForFinished();
  }

  // A picture opens as a new document of its cells, unsaved work that the
  // recovery copy holds within two seconds.
  QImage picture(16, 32, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgb(0, 0, 0));
  ASSERT_TRUE(picture.save(dir.filePath("start.png")));
  Tile black;
  black.fill(0xFF);
  QProcess editor;
  editor.setProcessEnvironment(environment);
  editor.start(QStringLiteral(KESTROVA_APP_BINARY), {dir.filePath("start.png")});
  ASSERT_TRUE(editor.waitForStarted());
  const QDir folder(dir.filePath("data/Kestrova/Kestrova/recovery"));
  const std::vector<std::vector<Tile>> work = {{black, Tile{}}};
  EXPECT_TRUE(QTest::qWaitFor([&] { return RecoveryCopies(folder) == work; }, kPatience))
      << "no recovery copy of the picture's tiles";
  editor.kill();
  editor.waitForFinished();
}

// Options it does not know and a second FILE are refused before any window.
TEST(WindowOnX11, MistakesOnTheCommandLineAreRefused) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  const std::pair<QStringList, QByteArray> cases[] = {
      {{"--bogus", "a.t16"}, "kestrova: Unknown option 'bogus'."},
      {{"-style", "Fusion", "a.t16", "b.t16"},
       "kestrova: Kestrova opens one FILE at a time, not 2."},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QProcess editor;
    editor.start(QStringLiteral(KESTROVA_APP_BINARY), arguments);
    ASSERT_TRUE(editor.waitForFinished(20000));
    EXPECT_EQ(editor.exitCode(), 2);
    const QByteArray error = editor.readAllStandardError();
    EXPECT_TRUE(error.contains(message + "\nTry 'kestrova --help'.\n")) << error.toStdString();
  }
}

// The ids of the visible windows whose name matches.
QStringList WindowIds(const QString& pattern) {
  return Output(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern})
      .split('\n', Qt::SkipEmptyParts);
}

// The ids of the visible windows of one process whose name matches.
QStringList WindowIdsOf(const QProcess& process, const QString& pattern) {
  return Output(QStringLiteral("xdotool"),
                {"search", "--all", "--onlyvisible", "--pid", QString::number(process.processId()),
                 "--name", pattern})
      .split('\n', Qt::SkipEmptyParts);
}

// Waits until `count` windows match; false when they never do.
bool WaitForWindows(const QString& pattern, int count, int ms = kPatience) {
  return QTest::qWaitFor([&] { return WindowIds(pattern).size() == count; }, ms);
}

// Killed at any moment, the editor loses at most the last two seconds of
// completed changes: started again, it offers them; Escape keeps them for the
// start after, and Return restores them. Two editors running never offer
// each other's work.
TEST(WindowOnX11, WorkSurvivesAKilledEditor) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  QTemporaryDir dir;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  environment.insert("XDG_DATA_HOME", dir.filePath("data"));
  const auto start = [&](QProcess& editor) {
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(KESTROVA_APP_BINARY), {});
    ASSERT_TRUE(editor.waitForStarted());
  };
  // Main windows and the question; a main window with unsaved work and no
  // file is "Untitled* \u2014 Kestrova", whose name xdotool reads only up to
  // the dash.
  const QString main = QStringLiteral("^(Kestrova$|Untitled\\*)");
  const QDir folder(dir.filePath("data/Kestrova/Kestrova/recovery"));
  Tile black;
  black.fill(0xFF);
  const std::vector<Tile> work = {black, black};

  // Work in the first editor: its tile inverted (all black), then duplicated.
  // It is killed once its recovery copy holds the work.
  QProcess first;
  start(first);
  ASSERT_TRUE(WaitForWindows(main, 1));
  const QString window = WindowIds(main).value(0);
  Output("xdotool", {"windowfocus", "--sync", window});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+i"});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+d"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return RecoveryCopies(folder) == std::vector<std::vector<Tile>>{work}; }, kPatience))
      << "no recovery copy of the work";
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished());

  // The next editor asks; Escape keeps the copy, and the editor, closed
  // normally, leaves it there.
  const QStringList left = folder.entryList({"*.recovery"}, QDir::Files);
  ASSERT_EQ(left.size(), 1);
  QProcess later;
  start(later);
  ASSERT_TRUE(WaitForWindows(main, 2)) << "no question";
  for (const QString& id : WindowIds(main)) {
    Output("xdotool", {"windowfocus", "--sync", id});
    Output("xdotool", {"key", "Escape"});
  }
  ASSERT_TRUE(WaitForWindows(main, 1)) << "the question stayed";
  Output("xdotool", {"windowfocus", "--sync", WindowIds(main).value(0)});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+x"});
  ASSERT_TRUE(later.waitForFinished(kPatience)) << "Exit did not end the editor";
  EXPECT_EQ(later.exitCode(), 0);
  EXPECT_EQ(folder.entryList({"*.recovery"}, QDir::Files), left);

  // The one after asks again; Return restores the work, which becomes its
  // own copy.
  QProcess second;
  start(second);
  ASSERT_TRUE(WaitForWindows(main, 2)) << "no question";
  for (const QString& id : WindowIds(main)) {
    Output("xdotool", {"windowfocus", "--sync", id});
    Output("xdotool", {"key", "Return"});
  }
  // The restored work is written as this editor's copy before the old one
  // goes.
  std::vector<std::vector<Tile>> copies;
  (void)QTest::qWaitFor(
      [&] {
        copies = RecoveryCopies(folder);
        return copies.size() == 1 && !copies[0].empty() &&
               folder.entryList({"*.recovery"}, QDir::Files) != left;
      },
      kPatience);
  EXPECT_EQ(copies, std::vector<std::vector<Tile>>{work});

  // A third editor beside the second offers nothing. Once its window shows,
  // it takes keys at once (no question stands in the way): a change makes
  // its own recovery copy, and the main windows are still two.
  QProcess third;
  start(third);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !WindowIdsOf(third, main).isEmpty(); }, kPatience))
      << "the third editor never showed";
  Output("xdotool", {"windowfocus", "--sync", WindowIdsOf(third, main).value(0)});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+i"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return RecoveryCopies(folder).size() == 2; }, kPatience))
      << "the third editor did not take its keys";
  EXPECT_EQ(WindowIds(main).size(), 2);
  for (QProcess* editor : {&second, &third}) {
    editor->kill();
    editor->waitForFinished();
  }
}

TEST(WindowOnX11, EditorSaysSoWhenThereIsNoDisplay) {
  QProcess editor;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  editor.setProcessEnvironment(environment);
  editor.start(QStringLiteral(KESTROVA_APP_BINARY), {});
  ASSERT_TRUE(editor.waitForFinished(20000));
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(editor.exitCode(), 1);
  EXPECT_TRUE(editor.readAllStandardError().contains("no display is available"));

  // Told which display to use, it goes on to read its command line.
  QProcess told;
  told.setProcessEnvironment(environment);
  told.start(QStringLiteral(KESTROVA_APP_BINARY),
             {"-display", QString::fromLocal8Bit(qgetenv("DISPLAY")), "--bogus"});
  ASSERT_TRUE(told.waitForFinished(20000));
  EXPECT_EQ(told.exitCode(), 2);
  EXPECT_TRUE(told.readAllStandardError().contains("Unknown option 'bogus'"));

  // --help and --version answer without one, Qt's options or not.
  const std::pair<QStringList, QByteArray> answers[] = {
      {{"--help"}, "Usage: kestrova [options] [FILE]\n"},
      {{"-style", "Fusion", "--version"}, QByteArray("kestrova ") + kVersion + "\n"},
      {{"--help-all"}, "--qwindowgeometry <geometry>"},
  };
  for (const auto& [arguments, expected] : answers) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QProcess answer;
    answer.setProcessEnvironment(environment);
    answer.start(QStringLiteral(KESTROVA_APP_BINARY), arguments);
    ASSERT_TRUE(answer.waitForFinished(20000));
    EXPECT_EQ(answer.exitCode(), 0);
    const QByteArray out = answer.readAllStandardOutput();
    EXPECT_TRUE(out.contains(expected)) << out.toStdString();
  }
}

}  // namespace
}  // namespace kestrova
