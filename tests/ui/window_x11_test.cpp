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
#include <string_view>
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
  const QImage expected = DrawBoxPicture(form.Document().TileAt(0), true);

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

// The names of the top-level windows on the X server whose name matches.
QString WindowsNamed(const QString& pattern) {
  return Output(QStringLiteral("xdotool"),
                {"search", "--onlyvisible", "--name", pattern, "getwindowname", "%@"});
}

// `kestrova FILE` opens FILE, and the caption names it as the desktop shows
// it; a file it cannot read gives Open's message over the start-up document.
TEST(WindowOnX11, AFileOnTheCommandLineOpensAtStart) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server";
  QTemporaryDir dir;
  const std::vector<Tile> tiles(3);
  WriteTileFile(QFile::encodeName(dir.filePath("start.t16")).toStdString(), "start", tiles);
  QFile bad(dir.filePath("bad.t16"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("short");
  bad.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  environment.insert("XDG_DATA_HOME", dir.filePath("data"));
  struct Case {
    QString file;
    QString pattern;  // a window whose name matches must show up...
    QString name;     // ...with this name
  };
  const Case cases[] = {
      {dir.filePath("start.t16"), "^start\\.t16", QString::fromUtf8("start.t16 \u2014 Kestrova")},
      {dir.filePath("bad.t16"), "^Error", QString::fromUtf8("Error \u2014 Kestrova")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(KESTROVA_APP_BINARY), {c.file});
    ASSERT_TRUE(editor.waitForStarted());
    QString found;
    for (int i = 0; i < 200 && found.isEmpty(); ++i) {
      QTest::qWait(50);
      found = WindowsNamed(c.pattern);
    }
    EXPECT_EQ(found, c.name);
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
  std::vector<Tile> opened;
  for (int waited = 0; waited < 10000 && opened.empty(); waited += 100) {
    QTest::qWait(100);
    const QStringList copies = folder.entryList({"*.recovery"}, QDir::Files);
    if (copies.size() != 1) continue;
    try {
      opened = ReadRecoveryFile(QFile::encodeName(folder.filePath(copies[0])).toStdString()).tiles;
    } catch (const std::exception&) {
    }
  }
  EXPECT_EQ(opened, (std::vector<Tile>{black, Tile{}}));
  editor.kill();
  editor.waitForFinished();
}

// The ids of the visible windows whose name matches.
QStringList WindowIds(const QString& pattern) {
  return Output(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", pattern})
      .split('\n', Qt::SkipEmptyParts);
}

// Waits until `count` windows match; false when they never do.
bool WaitForWindows(const QString& pattern, int count, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 100) {
    if (WindowIds(pattern).size() == count) return true;
    QTest::qWait(100);
  }
  return false;
}

// Killed at any moment, the editor loses at most the last two seconds of
// completed changes: started again, it offers them, and Yes brings them
// back. Two editors running never offer each other's work.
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
  const QString main = QStringLiteral("^Kestrova$");  // main windows and the question

  // Work in the first editor: its tile inverted (all black), then duplicated.
  QProcess first;
  start(first);
  ASSERT_TRUE(WaitForWindows(main, 1));
  const QString window = WindowIds(main).value(0);
  Output("xdotool", {"windowfocus", "--sync", window});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+i"});
  Output("xdotool", {"key", "--clearmodifiers", "ctrl+d"});
  QTest::qWait(3000);
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished());

  // The next editor asks; Yes restores the work, which becomes its own copy.
  QProcess second;
  start(second);
  ASSERT_TRUE(WaitForWindows(main, 2)) << "no question";
  for (const QString& id : WindowIds(main)) {
    Output("xdotool", {"windowfocus", "--sync", id});
    Output("xdotool", {"key", "Return"});
  }
  const QDir folder(dir.filePath("data/Kestrova/Kestrova/recovery"));
  std::vector<Tile> restored;
  for (int waited = 0; waited < 10000 && restored.empty(); waited += 100) {
    QTest::qWait(100);
    const QStringList copies = folder.entryList({"*.recovery"}, QDir::Files);
    if (copies.size() != 1) continue;
    try {
      restored =
          ReadRecoveryFile(QFile::encodeName(folder.filePath(copies[0])).toStdString()).tiles;
    } catch (const std::exception&) {
    }
  }
  Tile black;
  black.fill(0xFF);
  EXPECT_EQ(restored, (std::vector<Tile>{black, black}));

  // A third editor beside the second offers nothing: only two main windows.
  QProcess third;
  start(third);
  QTest::qWait(3000);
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

  // --help and --version answer without one.
  for (const char* option : {"--help", "--version"}) {
    QProcess answer;
    answer.setProcessEnvironment(environment);
    answer.start(QStringLiteral(KESTROVA_APP_BINARY), {QString::fromLatin1(option)});
    ASSERT_TRUE(answer.waitForFinished(20000));
    EXPECT_EQ(answer.exitCode(), 0) << option;
    const QByteArray out = answer.readAllStandardOutput();
    const QByteArray expected = std::string_view(option) == "--help"
                                    ? QByteArray("Usage: kestrova [FILE]")
                                    : QByteArray("kestrova ") + kVersion + "\n";
    EXPECT_TRUE(out.startsWith(expected)) << out.toStdString();
  }
}

}  // namespace
}  // namespace kestrova
