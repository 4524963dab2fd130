// The File commands on the real window: New, Open, Save and Save As with
// their real message boxes and file dialogs, the question before unsaved
// work is let go, and the variable name box. Files live in a temporary folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/render.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"
#include "ui_test_support.h"

// While set, flushing a folder fails with EIO, as on a failing disk: a file
// renamed into place there is written, but not known to be on disk.
std::atomic<bool> folderFlushFails{false};

extern "C" int fsync(int fd) {
  struct stat st {};
  if (folderFlushFails.load() && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

// Shows QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;

const char kPrompt[] = "Do you want to save your work before continuing?";
const char kNameError[] = "The variable's name must be at least one char";

// The save dialog's types, in their order.
enum Type { kTileFileType = 0, kVoyage200Type = 1, kTI92PlusType = 2, kTI89Type = 3 };

Bytes ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

void WriteBytes(const QString& path, const Bytes& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

std::string Native(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Tiles whose every byte differs from its neighbours, so that an order or
// offset mistake shows.
std::vector<Tile> SampleTiles(std::size_t count) {
  std::vector<Tile> tiles(count);
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t i = 0; i < kTileBytes; ++i) {
      tiles[k][i] = static_cast<std::uint8_t>(k * 37 + i * 11 + 5);
    }
  }
  return tiles;
}

// The bytes a save of the given type writes.
Bytes Expected(Type type, std::string_view name, const std::vector<Tile>& tiles) {
  switch (type) {
    case kTileFileType:
      return EncodeTileFile(name, tiles);
    case kVoyage200Type:
    case kTI92PlusType:
      return EncodeVariableFile(kSignatureTI92Plus, name, tiles);
    case kTI89Type:
      break;
  }
  return EncodeVariableFile(kSignatureTI89, name, tiles);
}

// A picture of the tiles in `columns` columns, in the palette's colours, with
// `extra` more columns and rows of black pixels at the right and bottom.
QImage PictureOf(const std::vector<Tile>& tiles, int columns, int extra = 0) {
  const int rows = static_cast<int>((tiles.size() + columns - 1) / columns);
  QImage picture(columns * 16 + extra, rows * 16 + extra, QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const int left = static_cast<int>(t % columns) * 16, top = static_cast<int>(t / columns) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        picture.setPixel(left + x, top + y, PaletteColor(GetPixel(tiles[t], x, y)).rgb());
  }
  return picture;
}

FileFormat FormatOf(Type type) {
  return kAllFormats[static_cast<std::size_t>(type)];
}

using Answers = test::ModalAnswers;

using test::EnterFileName;
using test::FileNameBox;
using test::PickType;
using test::PressSave;
using test::Settle;
using test::TypeList;
using test::WaitFor;

class FileCommandsTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Start();
  }
  void TearDown() override { Stop(); }

  void Start() {
    form = std::make_unique<TMainForm>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // Lets the window go without saving.
  void Stop() {
    if (!form) return;
    if (form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    form.reset();
    answers.ExpectAllAnswered();
  }
  void Restart() {
    Stop();
    Start();
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // The save dialog, answered: the folder, the type from the list, the name
  // typed, then Save.
  void AnswerSaveDialog(const QString& name, std::optional<Type> type = std::nullopt,
                        const QString& folder = {}) {
    const QString where = folder.isEmpty() ? dir.path() : folder;
    answers.Dialog([=](QFileDialog* dialog) {
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
      dialog->setDirectory(where);
      if (type) PickType(dialog, *type);
      EnterFileName(dialog, name);
      PressSave(dialog);
    });
  }

  void AnswerOpenDialog(const QString& path) {
    answers.Dialog([=](QFileDialog* dialog) {
      EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
      const QFileInfo info(path);
      dialog->setDirectory(info.absolutePath());
      EnterFileName(dialog, info.fileName());
      PressSave(dialog);
    });
  }

  void SaveAs(const QString& name, std::optional<Type> type = std::nullopt) {
    AnswerSaveDialog(name, type);
    form->SaveAsMenu->trigger();
    answers.ExpectAllAnswered();
  }

  void Open(const QString& path) {
    AnswerOpenDialog(path);
    PressCtrl(Qt::Key_O);
    answers.ExpectAllAnswered();
  }

  // A shortcut reaches the window when it is active. After a dialog, the
  // desktop's window manager activates it again; the offscreen platform
  // leaves that to us.
  void PressCtrl(Qt::Key key) {
    Activate();
    QTest::keyClick(form.get(), key, Qt::ControlModifier);
  }

  // Paints one cell of the selected tile with the current colour.
  // Paints a pixel of the selected tile in the drawing colour, or, when it
  // has that colour, black (white when it is black): a change either way.
  void Paint(int x, int y) {
    const ColorIndex pixel = GetPixel(form->Tiles().CurrentTileData(), x, y);
    if (pixel == form->Tiles().CurrentColor()) {
      pixel == 3 ? form->Color1PanelClick() : form->Color4PanelClick();
    }
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(8 * x + 4, 8 * y + 4));
  }

  // Types into the name box; '<' is Backspace, '^' Home, '$' End and '*'
  // selects everything (Ctrl+A).
  void TypeName(const QString& keys) {
    QLineEdit* box = form->VarNameEdit;
    box->setFocus(Qt::MouseFocusReason);
    for (const QChar c : keys) {
      switch (c.unicode()) {
        case '<':
          QTest::keyClick(box, Qt::Key_Backspace);
          break;
        case '^':
          QTest::keyClick(box, Qt::Key_Home);
          break;
        case '$':
          QTest::keyClick(box, Qt::Key_End);
          break;
        case '*':
          QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
          break;
        default:
          if (c.unicode() < 0x80) {
            QTest::keyClicks(box, QString(c));
          } else {
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
          }
      }
    }
  }

  // Replaces the name as a person would, keeping the focus in the box.
  void RenameTo(const QString& name) { TypeName("*<" + name); }

  // Every entry of a folder with its bytes; folders show as "<folder>".
  static std::map<QString, Bytes> Snapshot(const QString& folder) {
    std::map<QString, Bytes> entries;
    const QDir listing(folder);
    for (const QFileInfo& info : listing.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot)) {
      entries[info.fileName()] =
          info.isDir() ? Bytes{'<', 'f', 'o', 'l', 'd', 'e', 'r', '>'} : ReadBytes(info.filePath());
    }
    return entries;
  }

  void Activate() {
    if (QApplication::activeWindow() != form.get()) form->activateWindow();
    EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == form.get(); }));
  }

  // The control that has the focus within the window.
  QWidget* Focused() const { return form->focusWidget(); }

  QTemporaryDir dir;
  Answers answers;
  std::unique_ptr<TMainForm> form;
};

// What a command must leave alone when it is abandoned.
struct DocumentState {
  std::vector<Tile> tiles;
  std::size_t current;
  QString name;
  QString path;
  FileFormat format;
  bool saved;

  static DocumentState Of(const TMainForm& form) {
    return {form.Tiles().Tiles(), form.Tiles().Current(), form.VariableName(),
            form.DocumentPath(),  form.DocumentFormat(),  form.Tiles().Saved()};
  }
  friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

void ExpectPrompt(const test::SeenBox& box) {
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.text, kPrompt);
  EXPECT_EQ(box.title, "Kestrova");
  EXPECT_EQ(box.icon, QMessageBox::Question);
  EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void ExpectWarning(const test::SeenBox& box, const QString& text) {
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.title, "Error");
  EXPECT_EQ(box.icon, QMessageBox::Warning);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void ExpectErrorBox(const test::SeenBox& box, const QString& text) {
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.title, "Kestrova");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// ---------------------------------------------------------------------------
// The question before unsaved work is let go

// A command that asks first; it reports whether the window closed.
struct Command {
  const char* name;
  std::function<bool(FileCommandsTest&)> run;
};

TEST_F(FileCommandsTest, CancelInThePromptChangesNothing) {
  RenameTo("abc");
  Paint(1, 1);
  form->AddTileClick();
  SaveAs("doc", kTI89Type);
  Paint(2, 2);
  const DocumentState before = DocumentState::Of(*form);
  const Bytes onDisk = ReadBytes(Path("doc.89z"));

  const std::function<void()> commands[] = {
      [&] { form->NewMenu->trigger(); },    [&] { PressCtrl(Qt::Key_N); },
      [&] { form->OpenMenu->trigger(); },   [&] { PressCtrl(Qt::Key_O); },
      [&] { EXPECT_FALSE(form->close()); }, [&] { PressCtrl(Qt::Key_X); },
  };
  int index = 0;
  for (const auto& command : commands) {
    SCOPED_TRACE(index++);
    const auto prompt = answers.AnswerBox(QMessageBox::Cancel);
    command();
    answers.ExpectAllAnswered();
    ExpectPrompt(*prompt);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(DocumentState::Of(*form), before);
    EXPECT_EQ(form->TileList->model()->rowCount(), 2);
    EXPECT_EQ(ReadBytes(Path("doc.89z")), onDisk);
  }
}

TEST_F(FileCommandsTest, SavedDocumentNeverAsks) {
  // Untouched: New and Open (cancelled) go on without a question.
  PressCtrl(Qt::Key_N);
  answers.CancelDialog();
  PressCtrl(Qt::Key_O);
  answers.ExpectAllAnswered();

  // Saved after changes: no question either, and the window closes at once.
  Paint(0, 0);
  SaveAs("saved");
  answers.CancelDialog();
  form->OpenMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
}

TEST_F(FileCommandsTest, NoGoesOnWithoutSaving) {
  RenameTo("keepme");
  form->Color3PanelClick();
  SaveAs("doc", kTI89Type);
  const Bytes onDisk = ReadBytes(Path("doc.89z"));
  Paint(3, 3);
  form->AddTileClick();
  Paint(4, 4);

  // New: one blank tile, selected, saved; the name, the format and the colour stay.
  auto prompt = answers.AnswerBox(QMessageBox::No);
  PressCtrl(Qt::Key_N);
  answers.ExpectAllAnswered();
  ExpectPrompt(*prompt);
  EXPECT_EQ(form->Tiles().Tiles(), std::vector<Tile>{Tile{}});
  EXPECT_EQ(form->Tiles().Current(), 0u);
  EXPECT_EQ(form->TileList->model()->rowCount(), 1);
  EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(0, {}));
  EXPECT_TRUE(form->Tiles().Saved());
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
  EXPECT_EQ(form->VariableName(), "keepme");
  EXPECT_EQ(form->Tiles().CurrentColor(), 2);
  EXPECT_EQ(ReadBytes(Path("doc.89z")), onDisk);

  // Open: the chosen file replaces the unsaved work.
  const std::vector<Tile> tiles = SampleTiles(2);
  WriteTileFile(Native(Path("in.t16")), "in", tiles);
  Paint(5, 5);
  prompt = answers.AnswerBox(QMessageBox::No);
  AnswerOpenDialog(Path("in.t16"));
  form->OpenMenu->trigger();
  answers.ExpectAllAnswered();
  ExpectPrompt(*prompt);
  EXPECT_EQ(form->Tiles().Tiles(), tiles);
  EXPECT_TRUE(form->Tiles().Saved());

  // Closing: the window closes and nothing is written.
  Paint(6, 6);
  prompt = answers.AnswerBox(QMessageBox::No);
  EXPECT_TRUE(form->close());
  answers.ExpectAllAnswered();
  ExpectPrompt(*prompt);
  EXPECT_EQ(ReadBytes(Path("in.t16")), EncodeTileFile("in", tiles));
  EXPECT_EQ(ReadBytes(Path("doc.89z")), onDisk);
}

TEST_F(FileCommandsTest, YesSavesBeforeGoingOn) {
  // A document with a path is saved there in its format, then New goes on.
  RenameTo("yes");
  SaveAs("doc", kVoyage200Type);
  Paint(1, 0);
  std::vector<Tile> painted = form->Tiles().Tiles();
  answers.AnswerBox(QMessageBox::Yes);
  PressCtrl(Qt::Key_N);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("doc.v2y")), Expected(kVoyage200Type, "yes", painted));
  EXPECT_EQ(form->Tiles().Count(), 1u);
  EXPECT_TRUE(form->DocumentPath().isEmpty());

  // Without a path the save dialog comes first, then the open dialog.
  Paint(2, 0);
  painted = form->Tiles().Tiles();
  const std::vector<Tile> tiles = SampleTiles(3);
  WriteTileFile(Native(Path("in.t16")), "in", tiles);
  answers.AnswerBox(QMessageBox::Yes);
  AnswerSaveDialog("first", kTI92PlusType);
  AnswerOpenDialog(Path("in.t16"));
  PressCtrl(Qt::Key_O);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("first.9xz")), Expected(kTI92PlusType, "yes", painted));
  EXPECT_EQ(form->Tiles().Tiles(), tiles);
  EXPECT_EQ(form->DocumentPath(), Path("in.t16"));

  // Closing saves to the opened file, then the window closes.
  Paint(3, 0);
  painted = form->Tiles().Tiles();
  answers.AnswerBox(QMessageBox::Yes);
  EXPECT_TRUE(form->close());
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("in.t16")), EncodeTileFile("in", painted));
}

// "Yes" asks to keep the work: when the save does not happen, whatever the
// reason, the command that asked is abandoned like with Cancel.
TEST_F(FileCommandsTest, YesWithoutASaveAbandonsTheCommand) {
  struct Failure {
    const char* name;
    std::function<void(FileCommandsTest&)> prepare;  // leaves an unsaved document
    bool dialogCancelled;
    QString message;  // the box that follows the "Yes", if any
    QMessageBox::Icon icon;
  };
  const Failure failures[] = {
      {"save dialog cancelled",
       [](FileCommandsTest& t) { t.Paint(1, 1); },
       true,
       {},
       QMessageBox::NoIcon},
      {"empty name, never saved",
       [](FileCommandsTest& t) {
         t.Paint(1, 1);
         t.RenameTo("");
       },
       false, kNameError, QMessageBox::Warning},
      {"empty name with a path",
       [](FileCommandsTest& t) {
         QFile::remove(t.Path("named.t16"));
         t.SaveAs("named.t16", kTileFileType);
         t.Paint(1, 1);
         t.RenameTo("");
       },
       false, kNameError, QMessageBox::Warning},
      {"write fails",
       [](FileCommandsTest& t) {
         ASSERT_TRUE(QDir(t.dir.path()).mkpath("gone"));
         t.SaveAs("gone/doc.t16", kTileFileType);
         ASSERT_TRUE(QDir(t.Path("gone")).removeRecursively());
         t.Paint(1, 1);
       },
       false, "Could not save \"" + Path("gone/doc.t16") + "\": No such file or directory.",
       QMessageBox::Critical},
  };
  const Command commands[] = {
      {"New",
       [](FileCommandsTest& t) {
         t.PressCtrl(Qt::Key_N);
         return false;
       }},
      {"Open",
       [](FileCommandsTest& t) {
         t.form->OpenMenu->trigger();
         return false;
       }},
      {"Close", [](FileCommandsTest& t) { return t.form->close(); }},
  };
  for (const Failure& failure : failures) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(failure.name) + " / " + command.name);
      Restart();
      failure.prepare(*this);
      answers.ExpectAllAnswered();
      const DocumentState before = DocumentState::Of(*this->form);
      const auto snapshot = Snapshot(dir.path());
      ASSERT_FALSE(before.saved);

      const auto prompt = answers.AnswerBox(QMessageBox::Yes);
      if (failure.dialogCancelled) answers.CancelDialog();
      std::shared_ptr<test::SeenBox> box;
      if (!failure.message.isEmpty()) box = answers.AnswerBox(QMessageBox::Ok);
      EXPECT_FALSE(command.run(*this));
      answers.ExpectAllAnswered();
      ExpectPrompt(*prompt);
      if (box && failure.icon == QMessageBox::Warning) ExpectWarning(*box, failure.message);
      if (box && failure.icon == QMessageBox::Critical) ExpectErrorBox(*box, failure.message);
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(DocumentState::Of(*form), before);
      EXPECT_EQ(Snapshot(dir.path()), snapshot);
    }
  }
}

// ---------------------------------------------------------------------------
// Save and Save As

TEST_F(FileCommandsTest, EachTypeWritesItsFileAndSaveRepeatsIt) {
  const std::vector<Tile> tiles = SampleTiles(3);
  WriteTileFile(Native(Path("src.t16")), "src", tiles);
  Open(Path("src.t16"));

  struct Case {
    Type type;
    QString name;
    QString file;
  };
  const Case cases[] = {
      {kTileFileType, "tileset1", "out0.t16"},  // 8 characters: no zero byte
      {kVoyage200Type, "v", "out1.v2y"},
      {kTI92PlusType, "ti92p", "out2.9xz"},
      {kTI89Type, "b89", "out3.89z"},
  };
  std::vector<Tile> expected = tiles;
  int cell = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    RenameTo(c.name);
    const std::string name = c.name.toStdString();
    SaveAs(QFileInfo(c.file).completeBaseName(), c.type);
    EXPECT_EQ(ReadBytes(Path(c.file)), Expected(c.type, name, expected));
    EXPECT_EQ(form->DocumentPath(), Path(c.file));
    EXPECT_EQ(form->DocumentFormat(), FormatOf(c.type));
    EXPECT_TRUE(form->Tiles().Saved());

    // Save writes the same file in the same format, without any dialog.
    form->Color4PanelClick();
    Paint(cell, cell);
    SetPixel(expected[0], cell, cell, 3);
    ++cell;
    ASSERT_FALSE(form->Tiles().Saved());
    const auto before = Snapshot(dir.path());
    PressCtrl(Qt::Key_S);
    answers.ExpectAllAnswered();
    EXPECT_EQ(ReadBytes(Path(c.file)), Expected(c.type, name, expected));
    EXPECT_TRUE(form->Tiles().Saved());
    EXPECT_EQ(form->DocumentPath(), Path(c.file));
    EXPECT_EQ(form->DocumentFormat(), FormatOf(c.type));
    auto after = Snapshot(dir.path());
    after[c.file] = before.at(c.file);
    EXPECT_EQ(after, before) << "Save wrote or left another file";
  }
}

TEST_F(FileCommandsTest, SavedFilesMatchTheKnownBytesAndTheConverter) {
  // One blank tile named "tiles", as the window starts.
  SaveAs("blank", kTileFileType);
  const Bytes tileFile = ReadBytes(Path("blank.t16"));
  ASSERT_EQ(tileFile.size(), 74u);
  EXPECT_EQ(Bytes(tileFile.begin(), tileFile.begin() + 10),
            (Bytes{0x74, 0x69, 0x6C, 0x65, 0x73, 0, 0, 0, 0x01, 0x00}));
  SaveAs("blank", kTI89Type);
  const Bytes ti89 = ReadBytes(Path("blank.89z"));
  ASSERT_EQ(ti89.size(), 163u);
  EXPECT_EQ(Bytes(ti89.begin(), ti89.begin() + 8), (Bytes{'*', '*', 'T', 'I', '8', '9', '*', '*'}));
  EXPECT_EQ(Bytes(ti89.begin() + 84, ti89.begin() + 90), (Bytes{0, 0, 0, 0x49, 0, 1}));
  EXPECT_EQ(Bytes(ti89.begin() + 154, ti89.end()),
            (Bytes{0x00, 0x54, 0x49, 0x4C, 0x45, 0x00, 0xF8, 0x70, 0x02}));

  // The editor and kestrova-convert write the same bytes for the same tiles.
  WriteTileFile(Native(Path("src.t16")), "conv", SampleTiles(5));
  Open(Path("src.t16"));
  const Type types[] = {kTileFileType, kVoyage200Type, kTI92PlusType, kTI89Type};
  for (Type type : types) {
    const QString extension = QString::fromLatin1(Extension(FormatOf(type)));
    SCOPED_TRACE(extension.toStdString());
    SaveAs("editor", type);
    QProcess convert;
    convert.start(QStringLiteral(KESTROVA_CONVERT_BINARY),
                  {Path("src.t16"), Path("converted." + extension)});
    ASSERT_TRUE(convert.waitForFinished());
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    const Bytes converted = ReadBytes(Path("converted." + extension));
    EXPECT_FALSE(converted.empty());
    EXPECT_EQ(ReadBytes(Path("editor." + extension)), converted);
  }
}

TEST_F(FileCommandsTest, TheNameDecidesTheTypeWhenItEndsInOneElseTheChosenTypeDoes) {
  RenameTo("typed");
  const std::vector<Tile> tiles = form->Tiles().Tiles();
  struct Case {
    Type chosen;
    QString typed;
    QString file;
    Type written;
  };
  const Case cases[] = {
      // The extension of another offered type wins over the type list.
      {kTI89Type, "odd.t16", "odd.t16", kTileFileType},
      {kTileFileType, "plain.89z", "plain.89z", kTI89Type},
      {kTileFileType, "LOUD.V2Y", "LOUD.V2Y", kVoyage200Type},
      {kTI89Type, "other.9xz", "other.9xz", kTI92PlusType},
      // Otherwise the chosen type decides, and its extension is added.
      {kTI89Type, "foo", "foo.89z", kTI89Type},
      {kVoyage200Type, "foo", "foo.v2y", kVoyage200Type},
      {kTI92PlusType, "foo", "foo.9xz", kTI92PlusType},
      {kTileFileType, "foo", "foo.t16", kTileFileType},
      {kTileFileType, "pic.png", "pic.png.t16", kTileFileType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    SaveAs(c.typed, c.chosen);
    EXPECT_EQ(ReadBytes(Path(c.file)), Expected(c.written, "typed", tiles));
    EXPECT_EQ(form->DocumentPath(), Path(c.file));
    EXPECT_EQ(form->DocumentFormat(), FormatOf(c.written));
  }
  EXPECT_FALSE(QFileInfo::exists(Path("pic.png")));

  // The name the extension was added to is a file already: asked first.
  const Bytes old(300, 0xAB);
  WriteBytes(Path("taken.v2y"), old);
  AnswerSaveDialog("taken", kVoyage200Type);
  answers.AnswerBox(QMessageBox::Yes);
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("taken.v2y")), Expected(kVoyage200Type, "typed", tiles));
  WriteBytes(Path("pic.png.89z"), old);
  AnswerSaveDialog("pic.png", kTI89Type);
  const auto replace = answers.AnswerBox(QMessageBox::No);
  const DocumentState before = DocumentState::Of(*form);
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_TRUE(replace->text.contains("pic.png.89z")) << replace->text.toStdString();
  EXPECT_EQ(ReadBytes(Path("pic.png.89z")), old);
  EXPECT_EQ(DocumentState::Of(*form), before);
}

TEST_F(FileCommandsTest, PickingATypeChangesTheSuffixAndTheName) {
  RenameTo("abc");
  answers.Dialog([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->defaultSuffix(), "t16");
    EXPECT_EQ(dialog->nameFilters(),
              QStringList({"16x16 Tile File (*.t16)", "Voyage 200 File (*.v2y)",
                           "TI 92+ File (*.9xz)", "TI 89 File (*.89z)"}));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    dialog->setDirectory(dir.path());
    struct Step {
      QString typed;
      Type type;
      QString shown;
    };
    const Step steps[] = {
        {"abc.t16", kTI89Type, "abc.89z"},
        {"abc", kVoyage200Type, "abc.v2y"},
        {"abc.89z", kTileFileType, "abc.t16"},
        {"", kTI92PlusType, ""},
        {"sub/abc.t16", kVoyage200Type, "sub/abc.v2y"},  // the folder stays
        {"x.y.z", kTI89Type, "x.y.89z"},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.typed.toStdString());
      EnterFileName(dialog, step.typed);
      PickType(dialog, step.type);
      EXPECT_EQ(dialog->defaultSuffix(), QString::fromLatin1(Extension(FormatOf(step.type))));
      EXPECT_EQ(FileNameBox(dialog)->text(), step.shown);
    }
    PressSave(dialog);
  });
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("x.y.89z")), Expected(kTI89Type, "abc", {Tile{}}));
  EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);

  // Shown again, the dialog keeps the folder, the name and the type.
  answers.Dialog([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->directory().path(), QDir(dir.path()).path());
    EXPECT_EQ(FileNameBox(dialog)->text(), "x.y.89z");
    EXPECT_EQ(dialog->selectedNameFilter(), "TI 89 File (*.89z)");
    EXPECT_EQ(dialog->defaultSuffix(), "89z");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();

  // The open dialog offers tile files, then pictures and every file, and
  // keeps its folder and name.
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  WriteTileFile(Native(Path("sub/in.t16")), "in", SampleTiles(1));
  Open(Path("sub/in.t16"));
  answers.Dialog([&](QFileDialog* dialog) {
    EXPECT_EQ(
        dialog->nameFilters(),
        QStringList({"All tile files (*.t16 *.89z *.9xz *.v2y)", "16x16 Tile File (*.t16)",
                     "Voyage 200 File (*.v2y)", "TI 92+ File (*.9xz)", "TI 89 File (*.89z)",
                     "Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)",
                     "All files (*)"}));
    EXPECT_EQ(dialog->directory().path(), QDir(Path("sub")).path());
    EXPECT_EQ(FileNameBox(dialog)->text(), "in.t16");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  PressCtrl(Qt::Key_O);
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->DocumentPath(), Path("sub/in.t16"));
}

TEST_F(FileCommandsTest, EmptyNameStopsSaveAndSaveAs) {
  // Never saved: Save As, and Save through it, warn; nothing is written.
  Paint(0, 0);
  RenameTo("");
  for (auto command : {std::function<void()>([&] { form->SaveAsMenu->trigger(); }),
                       std::function<void()>([&] { PressCtrl(Qt::Key_S); })}) {
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    command();
    Settle();
    answers.ExpectAllAnswered();
    ExpectWarning(*box, kNameError);
    EXPECT_EQ(Focused(), form->VarNameEdit);
  }
  EXPECT_TRUE(Snapshot(dir.path()).empty());
  EXPECT_FALSE(form->Tiles().Saved());

  // A file whose stored name is empty leaves the box empty while the focus
  // is elsewhere. Save As then warns and moves the focus to the box...
  WriteTileFile(Native(Path("noname.t16")), "", SampleTiles(2));
  const auto openNameless = [&] {
    Restart();
    form->TileList->setFocus(Qt::OtherFocusReason);
    Open(Path("noname.t16"));
    EXPECT_EQ(form->VariableName(), "");
    Paint(1, 1);
    // The click took the focus to the grid.
    ASSERT_EQ(Focused(), form->DrawBox);
  };
  openNameless();
  const auto box = answers.AnswerBox(QMessageBox::Ok);
  form->SaveAsMenu->trigger();
  Settle();
  answers.ExpectAllAnswered();
  ExpectWarning(*box, kNameError);
  EXPECT_TRUE(WaitFor([&] { return Focused() == form->VarNameEdit; }));

  // ...and so does Save with the path known.
  openNameless();
  const auto before = Snapshot(dir.path());
  const auto again = answers.AnswerBox(QMessageBox::Ok);
  PressCtrl(Qt::Key_S);
  Settle();
  answers.ExpectAllAnswered();
  ExpectWarning(*again, kNameError);
  EXPECT_TRUE(WaitFor([&] { return Focused() == form->VarNameEdit; }));
  EXPECT_EQ(Snapshot(dir.path()), before);
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_EQ(form->DocumentPath(), Path("noname.t16"));
}

TEST_F(FileCommandsTest, CalculatorFileOfMoreThan1023TilesIsRefused) {
  const std::vector<Tile> tiles = SampleTiles(1024);
  WriteTileFile(Native(Path("big.t16")), "big", tiles);
  Open(Path("big.t16"));
  const auto refuse = [&](bool saved) {
    for (Type type : {kTI89Type, kVoyage200Type, kTI92PlusType}) {
      SCOPED_TRACE(type);
      const DocumentState before = DocumentState::Of(*form);
      const auto snapshot = Snapshot(dir.path());
      AnswerSaveDialog("big", type);
      const auto box = answers.AnswerBox(QMessageBox::Ok);
      form->SaveAsMenu->trigger();
      answers.ExpectAllAnswered();
      ExpectWarning(*box, "A calculator variable holds at most 1023 tiles; this set has " +
                              QString::number(form->Tiles().Count()) + ".");
      EXPECT_EQ(DocumentState::Of(*form), before);
      EXPECT_EQ(form->Tiles().Saved(), saved);
      EXPECT_EQ(Snapshot(dir.path()), snapshot);
    }
  };
  refuse(true);
  Paint(0, 0);
  refuse(false);
  // A calculator file's name with the tile file's type chosen is a
  // calculator file, with its limit.
  {
    const auto snapshot = Snapshot(dir.path());
    AnswerSaveDialog("game.89z", kTileFileType);
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    form->SaveAsMenu->trigger();
    answers.ExpectAllAnswered();
    ExpectWarning(*box, "A calculator variable holds at most 1023 tiles; this set has 1024.");
    EXPECT_EQ(Snapshot(dir.path()), snapshot);
  }
  const std::vector<Tile> painted = form->Tiles().Tiles();
  SaveAs("copy", kTileFileType);
  EXPECT_EQ(ReadBytes(Path("copy.t16")), EncodeTileFile("big", painted));
  EXPECT_TRUE(form->Tiles().Saved());
}

// A restriction on the size of the files this process writes; writes past it
// fail with EFBIG instead of killing the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  sighandler_t previous_;
};

TEST_F(FileCommandsTest, FailedSaveLeavesDocumentAndFilesAsTheyWere) {
  struct Case {
    const char* name;
    bool refusedToRoot;  // root may write anywhere
    std::function<void(const QString& folder)> breakIt;
    QString saveAs;        // the name typed in Save As; none: Save (Ctrl+S)
    rlim_t sizeLimit = 0;  // a limit on the size of written files; 0: none
    QString message;
    // Another program replaced the file: Save asks first, and is told to
    // overwrite it.
    bool fileReplaced = false;
  };
  const auto nothing = [](const QString&) {};
  const Case cases[] = {
      {"folder does not exist", false, nothing, "nosuch/x.t16", 0, "No such file or directory"},
      {"target is a folder",
       false,
       [](const QString& folder) {
         ASSERT_TRUE(QFile::remove(folder + "/keep.89z"));
         ASSERT_TRUE(QDir(folder).mkdir("keep.89z"));
       },
       {},
       0,
       "Is a directory",
       true},
      {"file system full", false, nothing, {}, 100, "File too large"},
      {"file made read-only",
       false,
       [](const QString& folder) {
         ASSERT_TRUE(QFile::setPermissions(folder + "/keep.89z",
                                           QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
       },
       {},
       0,
       "The file is read-only"},
      {"folder not writable",
       true,
       [](const QString& folder) {
         ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
       },
       {},
       0,
       "Permission denied"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refusedToRoot && geteuid() == 0) continue;
    const QString folder = Path(QString::number(row++));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(folder).fileName()));
    Restart();
    RenameTo("kept");
    AnswerSaveDialog("keep", kTI89Type, folder);
    form->SaveAsMenu->trigger();
    answers.ExpectAllAnswered();
    ASSERT_EQ(form->DocumentPath(), folder + "/keep.89z");
    form->AddTileClick();
    Paint(2, 2);
    c.breakIt(folder);
    const DocumentState before = DocumentState::Of(*form);
    const auto snapshot = Snapshot(folder);

    if (c.fileReplaced && c.saveAs.isEmpty()) answers.AnswerBoxButton("&Overwrite");
    if (!c.saveAs.isEmpty()) AnswerSaveDialog(c.saveAs, kTileFileType, folder);
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    {
      std::optional<FileSizeLimit> limit;
      if (c.sizeLimit != 0) limit.emplace(c.sizeLimit);
      if (c.saveAs.isEmpty()) {
        PressCtrl(Qt::Key_S);
      } else {
        form->SaveAsMenu->trigger();
      }
    }
    answers.ExpectAllAnswered();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString target = folder + "/" + (c.saveAs.isEmpty() ? "keep.89z" : c.saveAs);
    ExpectErrorBox(*box, "Could not save \"" + target + "\": " + c.message + ".");
    EXPECT_EQ(DocumentState::Of(*form), before);
    EXPECT_FALSE(form->Tiles().Saved());
    EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
    EXPECT_EQ(Snapshot(folder), snapshot) << "a file was changed or left behind";
    EXPECT_TRUE(form->isVisible());
  }
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAFile) {
  RenameTo("typed");
  const Bytes old(500, 0xEE);
  WriteBytes(Path("exists.9xz"), old);
  // No goes back to the dialog, which is then cancelled: nothing written.
  std::shared_ptr<test::SeenBox> question;
  answers.Dialog([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    PickType(dialog, kTI92PlusType);
    EnterFileName(dialog, "exists.9xz");
    question = answers.AnswerBox(QMessageBox::No);
    QTest::keyClick(FileNameBox(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(form->SaveAsMenuClick());
  answers.ExpectAllAnswered();
  ASSERT_TRUE(question && question->shown);
  EXPECT_TRUE(question->text.contains("exists.9xz")) << question->text.toStdString();
  EXPECT_EQ(ReadBytes(Path("exists.9xz")), old);
  EXPECT_TRUE(form->DocumentPath().isEmpty());

  // Yes replaces it; Save to the document's own file then asks nothing.
  AnswerSaveDialog("exists.9xz", kTI92PlusType);
  answers.AnswerBox(QMessageBox::Yes);
  form->SaveAsMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("exists.9xz")), Expected(kTI92PlusType, "typed", {Tile{}}));
  Paint(0, 0);
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_TRUE(form->Tiles().Saved());
}

// A file whose folder cannot be flushed after the rename is in place: the
// document is saved, and the window says only that the system could not
// confirm that it is on disk.
TEST_F(FileCommandsTest, ASaveTheSystemCannotConfirmIsStillASave) {
  for (const bool saveAs : {true, false}) {
    SCOPED_TRACE(saveAs ? "Save As" : "Save");
    Restart();
    const QString path = Path("sure.89z");
    QFile::remove(path);
    RenameTo("unsure");
    Paint(3, 4);
    if (saveAs) {
      AnswerSaveDialog("sure", kTI89Type);
    } else {
      SaveAs("sure", kTI89Type);
      Paint(5, 6);
    }
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    folderFlushFails = true;
    saveAs ? form->SaveAsMenu->trigger() : PressCtrl(Qt::Key_S);
    folderFlushFails = false;
    answers.ExpectAllAnswered();

    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->text, "\"" + path +
                             "\" was saved, but the system could not confirm that it is on disk: "
                             "Input/output error.");
    EXPECT_EQ(box->title, "Kestrova");
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(ReadBytes(path), Expected(kTI89Type, "unsure", form->Tiles().Tiles()));
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->DocumentPath(), path);
    EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
    EXPECT_EQ(form->windowFilePath(), path);
    EXPECT_FALSE(form->isWindowModified());
    emit form->RecentMenu->aboutToShow();
    ASSERT_GE(form->RecentMenu->actions().size(), 1);
    EXPECT_EQ(form->RecentMenu->actions().front()->text(), "&1 " + path);
    // Nothing is left to save: New asks nothing.
    form->NewMenu->trigger();
    answers.ExpectAllAnswered();
  }
}

// A name no calculator takes is refused when a calculator file is written,
// however it came into the box; the tile file keeps any name byte for byte.
TEST_F(FileCommandsTest, CalculatorNamesAreCheckedWhereTheyAreWritten) {
  struct Case {
    const char* what;
    std::function<void(FileCommandsTest&)> name;
    QString message;
  };
  const Case cases[] = {
      {"first letter deleted",
       [](FileCommandsTest& t) {
         t.RenameTo("a1b");
         t.TypeName("^");
         QTest::keyClick(t.form->VarNameEdit, Qt::Key_Delete);
         ASSERT_EQ(t.form->VariableName(), "1b");
       },
       "The variable name \"1b\" must start with a letter."},
      {"a digit first, read from a file",
       [](FileCommandsTest& t) {
         WriteTileFile(Native(t.Path("digit.t16")), "9lives", SampleTiles(1));
         t.Open(t.Path("digit.t16"));
       },
       "The variable name \"9lives\" must start with a letter."},
      {"an underscore read from a file",
       [](FileCommandsTest& t) {
         WriteTileFile(Native(t.Path("under.t16")), "a_b", SampleTiles(1));
         t.Open(t.Path("under.t16"));
       },
       "The variable name \"a_b\" may hold only letters and digits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    c.name(*this);
    answers.ExpectAllAnswered();
    const std::string stored = form->VariableName().toLatin1().toStdString();
    for (Type type : {kTI89Type, kTI92PlusType, kVoyage200Type}) {
      const DocumentState before = DocumentState::Of(*form);
      const auto snapshot = Snapshot(dir.path());
      form->TileList->setFocus(Qt::OtherFocusReason);
      AnswerSaveDialog("calc", type);
      const auto box = answers.AnswerBox(QMessageBox::Ok);
      form->SaveAsMenu->trigger();
      answers.ExpectAllAnswered();
      ExpectWarning(*box, c.message);
      EXPECT_EQ(DocumentState::Of(*form), before);
      EXPECT_EQ(Snapshot(dir.path()), snapshot);
      EXPECT_TRUE(WaitFor([&] { return Focused() == form->VarNameEdit; }));
    }
    QFile::remove(Path("kept.t16"));
    SaveAs("kept", kTileFileType);
    EXPECT_EQ(ReadBytes(Path("kept.t16")), EncodeTileFile(stored, form->Tiles().Tiles()));
  }
}

TEST_F(FileCommandsTest, RenamingCountsAsUnsavedWork) {
  RenameTo("other");
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->Tiles().Saved());
  // The question protects the new name, and Cancel keeps it.
  const auto prompt = answers.AnswerBox(QMessageBox::Cancel);
  PressCtrl(Qt::Key_N);
  answers.ExpectAllAnswered();
  ExpectPrompt(*prompt);
  EXPECT_EQ(form->VariableName(), "other");

  // Back to the name it had: nothing to save any more.
  RenameTo("tiles");
  EXPECT_FALSE(form->IsModified());
  PressCtrl(Qt::Key_N);
  answers.ExpectAllAnswered();

  // Saved under the new name, then opened elsewhere: each time the name
  // it has is the saved one.
  RenameTo("fresh");
  SaveAs("fresh", kTileFileType);
  EXPECT_FALSE(form->IsModified());
  WriteTileFile(Native(Path("in.t16")), "inname", SampleTiles(1));
  Open(Path("in.t16"));
  EXPECT_FALSE(form->IsModified());
  RenameTo("changed");
  answers.AnswerBox(QMessageBox::Yes);
  EXPECT_TRUE(form->close());
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("in.t16")), EncodeTileFile("changed", SampleTiles(1)));
}

// ---------------------------------------------------------------------------
// Open

TEST_F(FileCommandsTest, OpenInstallsTheFileAsItWasRead) {
  form->AddTileClick();
  form->AddTileClick();
  form->TileListClick(1);
  SaveAs("prev", kTI89Type);
  const Bytes exported = ReadBytes(Path("prev.89z"));

  // A name typing would refuse, with bytes past ASCII, and extra bytes at the end.
  const Bytes name = {'9', '_', 0xE9, 0x80, 0xFF, ' ', 'z', 'Z'};
  const std::vector<Tile> tiles = SampleTiles(3);
  const std::string stored(name.begin(), name.end());
  Bytes file = EncodeTileFile(stored, tiles);
  file.insert(file.end(), {1, 2, 3, 4, 5});
  WriteBytes(Path("in.t16"), file);
  Open(Path("in.t16"));

  EXPECT_EQ(form->Tiles().Tiles(), tiles);
  EXPECT_EQ(form->Tiles().Current(), 0u);
  EXPECT_EQ(form->TileList->model()->rowCount(), 3);
  EXPECT_EQ(form->TileList->currentIndex().row(), 0);
  EXPECT_TRUE(form->TileList->selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ(form->VariableName(), QString::fromLatin1(stored.data(), 8));
  EXPECT_EQ(form->DocumentPath(), Path("in.t16"));
  EXPECT_EQ(form->DocumentFormat(), FileFormat::TileFile);
  EXPECT_TRUE(form->Tiles().Saved());

  // Save writes a tile file back to the opened path, the name byte for byte;
  // the export is left alone.
  form->Color2PanelClick();
  Paint(7, 7);
  std::vector<Tile> painted = tiles;
  SetPixel(painted[0], 7, 7, 1);
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("in.t16")), EncodeTileFile(stored, painted));
  EXPECT_EQ(ReadBytes(Path("prev.89z")), exported);
  EXPECT_TRUE(form->Tiles().Saved());
}

// A picture opens as a new document: its whole cells, in reading order, as
// Import Picture cuts them; no file, so Save asks where; unsaved, also after
// an undo; named after the picture's file where that makes a name.
TEST_F(FileCommandsTest, OpenMakesAPictureANewUnsavedDocument) {
  RenameTo("keep");
  SaveAs("keep", kTI89Type);
  const std::vector<Tile> tiles = SampleTiles(3);
  const QString picture = Path("My hero-2.png");
  ASSERT_TRUE(PictureOf(tiles, 2, 6).save(picture));
  // The black fourth cell is a tile like any other.
  Tile black;
  black.fill(0xFF);
  std::vector<Tile> cells = tiles;
  cells.push_back(black);

  AnswerOpenDialog(picture);
  const auto info = answers.AnswerBox(QMessageBox::Ok);
  PressCtrl(Qt::Key_O);
  answers.ExpectAllAnswered();
  EXPECT_EQ(info->text,
            "Only whole 16 x 16 tiles were taken from the picture: 6 columns and 6 rows of pixels "
            "at the right and bottom of the picture were left out.");
  EXPECT_EQ(info->icon, QMessageBox::Information);
  EXPECT_EQ(form->Tiles().Tiles(), cells);
  EXPECT_EQ(form->Tiles().Current(), 0u);
  EXPECT_EQ(form->TileList->model()->rowCount(), 4);
  EXPECT_EQ(form->VariableName(), "Myhero2");
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  EXPECT_EQ(form->DocumentFormat(), FileFormat::TI89);
  EXPECT_TRUE(form->IsModified());
  EXPECT_FALSE(form->UndoMenu->isEnabled());
  // No undo makes it saved.
  void (TMainForm::*const colours[])() = {
      &TMainForm::Color1PanelClick, &TMainForm::Color2PanelClick, &TMainForm::Color3PanelClick,
      &TMainForm::Color4PanelClick};
  (form.get()->*colours[(GetPixel(cells[0], 0, 0) + 1) % 4])();
  Paint(0, 0);
  ASSERT_TRUE(form->UndoMenu->isEnabled());
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().Tiles(), cells);
  EXPECT_TRUE(form->IsModified());

  // Save asks where; the picture stays as it was.
  const Bytes pictureBytes = ReadBytes(picture);
  AnswerSaveDialog("hero", kTileFileType);
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("hero.t16")), EncodeTileFile("Myhero2", cells));
  EXPECT_EQ(ReadBytes(picture), pictureBytes);
  EXPECT_FALSE(form->IsModified());

  // A file name that gives no name leaves the name as it is.
  ASSERT_TRUE(PictureOf(tiles, 3).save(Path("16.png")));
  Open(Path("16.png"));
  EXPECT_EQ(form->Tiles().Tiles(), tiles);
  EXPECT_EQ(form->VariableName(), "Myhero2");
}

TEST_F(FileCommandsTest, OpenRefusalsLeaveTheDocumentAlone) {
  struct Case {
    const char* name;
    std::function<void(const QString& path)> make;
    QString message;
    bool ioError;
  };
  Bytes zeroCount = EncodeTileFile("zero", SampleTiles(1));
  zeroCount[8] = 0;
  const Bytes short1 = [] {
    Bytes bytes = EncodeTileFile("short", SampleTiles(2));
    bytes.pop_back();
    return bytes;
  }();
  // %1 stands for the file's path.
  const QString badSize = "Bad file size: \"%1\".";
  const Case cases[] = {
      {"empty file", [](const QString& p) { WriteBytes(p, {}); }, badSize, false},
      {"header only",
       [](const QString& p) {
         WriteBytes(p, Bytes{'a', 'b', 0, 0, 0, 0, 0, 0, 3});
       },
       badSize, false},
      // A file of no kind Kestrova reads: a Tiled tileset.
      {"text",
       [](const QString& p) {
         const std::string xml = "<?xml version=\"1.0\"?>\n<tileset name=\"t\"/>\n";
         WriteBytes(p, Bytes(xml.begin(), xml.end()));
       },
       "Could not open \"%1\": The file is not a tile file, a calculator file or a picture "
       "Kestrova reads.",
       false},
      {"count 0", [&](const QString& p) { WriteBytes(p, zeroCount); }, badSize, false},
      {"one byte short", [&](const QString& p) { WriteBytes(p, short1); }, badSize, false},
      {"missing", [](const QString&) {}, "Could not open \"%1\": No such file or directory.", true},
      // Reading a pipe would wait for a writer that never comes.
      {"pipe",
       [](const QString& p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       "Could not open \"%1\": Not a regular file.", true},
      // Pictures, refused as Import Picture refuses them.
      {"a picture smaller than a tile",
       [](const QString& p) {
         ASSERT_TRUE(PictureOf(SampleTiles(1), 1).copy(0, 0, 15, 40).save(p, "png"));
       },
       "Could not open \"%1\": The picture is smaller than one tile (16 x 16 pixels).", false},
      {"a picture cut short",
       [](const QString& p) {
         ASSERT_TRUE(PictureOf(SampleTiles(2), 2).save(p, "bmp"));
         Bytes bytes = ReadBytes(p);
         bytes.resize(bytes.size() - 100);
         WriteBytes(p, bytes);
       },
       "Could not open \"%1\": The BMP picture is damaged: the file ends before its last row of "
       "pixels.",
       false},
      {"a picture of more tiles than a set holds",
       [](const QString& p) {
         QImage picture(16384, 1024, QImage::Format_Mono);
         picture.fill(0);
         ASSERT_TRUE(picture.save(p, "png"));
       },
       "The picture holds 65536 tiles, but a tile set holds at most 65535 tiles.", false},
  };
  RenameTo("keep");
  form->AddTileClick();
  SaveAs("keep", kTileFileType);
  Paint(1, 2);
  const DocumentState before = DocumentState::Of(*form);
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QString("bad%1.t16").arg(row++));
    c.make(path);
    answers.AnswerBox(QMessageBox::No);
    AnswerOpenDialog(path);
    const auto box = answers.AnswerBox(QMessageBox::Ok);
    PressCtrl(Qt::Key_O);
    answers.ExpectAllAnswered();
    if (c.ioError) {
      ExpectErrorBox(*box, c.message.arg(path));
    } else {
      ExpectWarning(*box, c.message.arg(path));
    }
    EXPECT_EQ(DocumentState::Of(*form), before);
    EXPECT_EQ(form->TileList->model()->rowCount(), 2);
  }

  // A folder, as a dialog may hand one back, cannot be read either.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.t16"));
  answers.AnswerBox(QMessageBox::No);
  answers.Dialog([&](QFileDialog* dialog) {
    dialog->setDirectory(dir.path());
    EnterFileName(dialog, "folder.t16");
    dialog->QDialog::accept();
  });
  const auto box = answers.AnswerBox(QMessageBox::Ok);
  form->OpenMenu->trigger();
  answers.ExpectAllAnswered();
  EXPECT_TRUE(box->text.startsWith("Could not open \"" + Path("folder.t16") + "\": "))
      << box->text.toStdString();
  EXPECT_EQ(box->icon, QMessageBox::Critical);
  EXPECT_EQ(DocumentState::Of(*form), before);
}

// ---------------------------------------------------------------------------
// The variable name box

TEST_F(FileCommandsTest, NameBoxTypingRules) {
  struct Case {
    QString start;
    QString keys;
    QString name;
  };
  const Case cases[] = {
      {"", "9abc", "abc"},
      {"", "a9", "a9"},
      {"", "a_b c", "abc"},
      {"", "-.!é", ""},
      {"", "Z0", "Z0"},
      {"", "abcdefghij", "abcdefgh"},
      {"abcdefgh", "<9", "abcdefg9"},
      {"abc", "^9", "abc"},  // a digit never goes first
      {"abc", "^x", "xabc"},
      {"abc", "<<d", "ad"},
      {"ab", "^$12", "ab12"},
      {"ab9", "*1", "ab9"},  // the selection starts at the beginning
      {"ab9", "*q", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.start + " + " + c.keys).toStdString());
    form->VarNameEdit->setText(c.start);
    TypeName(c.keys);
    EXPECT_EQ(form->VariableName(), c.name);
  }
  TypeName("*<ok");
  EXPECT_TRUE(form->Tiles().Saved());  // editing the name is no change to the tiles
}

TEST_F(FileCommandsTest, NameBoxFiltersPastedDroppedAndComposedText) {
  VarNameEditBox* box = form->VarNameEdit;
  const auto atStart = [box] { box->setCursorPosition(0); };
  const auto atEnd = [box] { box->end(false); };
  struct Gesture {
    const char* name;
    std::function<void(const QString& text, bool start)> give;
  };
  const Gesture gestures[] = {
      {"Shift+Insert",
       [&](const QString& text, bool start) {
         QApplication::clipboard()->setText(text);
         start ? atStart() : atEnd();
         QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
       }},
      {"context menu Paste",
       [&](const QString& text, bool start) {
         QApplication::clipboard()->setText(text);
         start ? atStart() : atEnd();
         bool pasted = false;
         QTimer poll;
         poll.setInterval(5);
         QObject::connect(&poll, &QTimer::timeout, [&] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           if (!menu) return;
           poll.stop();
           for (QAction* action : menu->actions()) {
             // The item labelled Paste (its shortcut follows a tab).
             if (action->text().section('\t', 0, 0) != QLineEdit::tr("&Paste")) continue;
             EXPECT_TRUE(action->isEnabled());
             menu->setActiveAction(action);
             QTest::keyClick(menu, Qt::Key_Return);
             pasted = true;
           }
           if (!pasted) menu->close();
         });
         poll.start();
         QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(),
                                 box->mapToGlobal(box->rect().center()));
         QApplication::sendEvent(box, &event);
         EXPECT_TRUE(pasted);
       }},
      {"drop",
       [&](const QString& text, bool start) {
         QMimeData data;
         data.setText(text);
         const QPointF at(start ? 1 : box->width() - 3, box->height() / 2);
         const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
         QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, {});
         QApplication::sendEvent(box, &enter);
         ASSERT_TRUE(enter.isAccepted());
         QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, {});
         QApplication::sendEvent(box, &move);
         QDropEvent drop(at, actions, &data, Qt::LeftButton, {});
         QApplication::sendEvent(box, &drop);
         EXPECT_TRUE(drop.isAccepted());
       }},
      {"input method",
       [&](const QString& text, bool start) {
         start ? atStart() : atEnd();
         QInputMethodEvent event;
         event.setCommitString(text);
         QApplication::sendEvent(box, &event);
       }},
  };
  struct Case {
    QString start;
    QString text;
    bool atStart;
    QString name;
  };
  const Case cases[] = {
      {"", "9x_y 12345678", false, "xy123456"},
      {"ab", "1-2", false, "ab12"},
      {"ab", "3c", true, "cab"},
      {"abcdefg", "éh9", false, "abcdefgh"},
  };
  box->setFocus(Qt::MouseFocusReason);
  for (const Gesture& gesture : gestures) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(gesture.name) + ": " + c.start.toStdString() + " + " +
                   c.text.toStdString());
      box->setText(c.start);
      gesture.give(c.text, c.atStart);
      EXPECT_EQ(form->VariableName(), c.name);
    }
  }
  EXPECT_TRUE(form->Tiles().Saved());
}

// Taking down a shown window (the application quitting) moves the focus out
// of the name box while the window is being destroyed; nothing of the window
// may run then.
TEST_F(FileCommandsTest, ShownWindowGoesAwayWithTheFocusInTheNameBox) {
  for (const char* name : {"", "kept"}) {
    SCOPED_TRACE(name);
    Activate();
    RenameTo(name);
    ASSERT_EQ(QApplication::focusWidget(), form->VarNameEdit);
    form.reset();
    Settle();
    answers.ExpectAllAnswered();
    Start();
  }
}

TEST_F(FileCommandsTest, LeavingTheNameBoxEmptyWarnsOnce) {
  VarNameEditBox* box = form->VarNameEdit;
  const auto expectOneWarning = [&](const std::function<void()>& leave) {
    Activate();
    RenameTo("");
    const auto warning = answers.AnswerBox(QMessageBox::Ok);
    leave();
    EXPECT_TRUE(WaitFor([&] { return warning->shown; }));
    Settle();
    answers.ExpectAllAnswered();
    ExpectWarning(*warning, kNameError);
    EXPECT_TRUE(WaitFor([&] { return Focused() == box; }));
  };
  {
    SCOPED_TRACE("Tab");
    expectOneWarning([&] { QTest::keyClick(box, Qt::Key_Tab); });
  }
  {
    SCOPED_TRACE("click on the tile list");
    const QRect first = form->TileList->visualRect(form->TileList->model()->index(0, 0));
    expectOneWarning(
        [&] { QTest::mouseClick(form->TileList->viewport(), Qt::LeftButton, {}, first.center()); });
  }
  {
    SCOPED_TRACE("Save As");
    expectOneWarning([&] { form->SaveAsMenu->trigger(); });
  }

  // Another window taking the focus, or a dialog, is not leaving the box.
  {
    SCOPED_TRACE("another window");
    RenameTo("");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    Settle();
    other.close();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Settle();
    answers.ExpectAllAnswered();
    EXPECT_EQ(Focused(), box);
  }
  {
    SCOPED_TRACE("open dialog");
    answers.AnswerBox(QMessageBox::No);  // the emptied name is unsaved work
    answers.CancelDialog();
    PressCtrl(Qt::Key_O);
    Settle();
    answers.ExpectAllAnswered();
    EXPECT_TRUE(WaitFor([&] { return Focused() == box; }));
  }

  // A name again: the focus moves on in peace.
  TypeName("n");
  QTest::keyClick(box, Qt::Key_Tab);
  Settle();
  answers.ExpectAllAnswered();
  EXPECT_NE(Focused(), box);
  EXPECT_TRUE(form->Tiles().Saved());
}

// ---------------------------------------------------------------------------
// Files that other programs change

// Save never writes over another program's change without asking; the
// same bytes written again, or a touch, are no change.
TEST_F(FileCommandsTest, SaveAsksBeforeWritingOverAnotherProgramsChange) {
  const std::vector<Tile> mine = SampleTiles(2);
  WriteTileFile(Native(Path("shared.t16")), "mine", mine);
  Open(Path("shared.t16"));
  WriteBytes(Path("shared.t16"), EncodeTileFile("mine", mine));
  Paint(0, 0);
  Settle();
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_TRUE(form->Tiles().Saved());

  // With unsaved work, the window says once that the file changed.
  Paint(1, 1);
  const Bytes theirs = EncodeTileFile("theirs", SampleTiles(5));
  const auto note = answers.AnswerBox(QMessageBox::Ok);
  WriteBytes(Path("shared.t16"), theirs);
  form->activateWindow();  // back from the other program
  ASSERT_TRUE(WaitFor([&] { return note->shown; }));
  EXPECT_EQ(note->text, "\"" + Path("shared.t16") +
                            "\" was changed by another program. Your unsaved work stays as it "
                            "is; Save will ask before it replaces the file.");
  Activate();
  Settle();
  answers.ExpectAllAnswered();

  const auto ask = [&](const QString& button, const QString& saveAsName = {}) {
    const auto box = answers.AnswerBoxButton(button);
    if (!saveAsName.isEmpty()) AnswerSaveDialog(saveAsName, kTileFileType);
    PressCtrl(Qt::Key_S);
    answers.ExpectAllAnswered();
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(box->text,
              "\"" + Path("shared.t16") + "\" was changed by another program since you opened it.");
    EXPECT_EQ(box->icon, QMessageBox::Warning);
  };
  // Cancel (Escape) writes nothing.
  ask({});
  EXPECT_EQ(ReadBytes(Path("shared.t16")), theirs);
  EXPECT_FALSE(form->Tiles().Saved());
  // Save As... writes elsewhere and leaves their file alone.
  ask("Save &As...", "mine-too");
  EXPECT_EQ(ReadBytes(Path("shared.t16")), theirs);
  EXPECT_EQ(ReadBytes(Path("mine-too.t16")), EncodeTileFile("mine", form->Tiles().Tiles()));
  EXPECT_EQ(form->DocumentPath(), Path("mine-too.t16"));
  EXPECT_TRUE(form->Tiles().Saved());

  // Overwrite writes; the next Save asks nothing.
  Open(Path("shared.t16"));
  Paint(2, 2);
  const auto second = answers.AnswerBox(QMessageBox::Ok);
  WriteBytes(Path("shared.t16"), EncodeTileFile("third", SampleTiles(1)));
  form->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return second->shown; }));
  answers.ExpectAllAnswered();
  ask("&Overwrite");
  EXPECT_EQ(ReadBytes(Path("shared.t16")), EncodeTileFile("theirs", form->Tiles().Tiles()));
  EXPECT_TRUE(form->Tiles().Saved());
  Paint(3, 3);
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_TRUE(form->Tiles().Saved());

  // A file gone since is simply written again.
  QFile::remove(Path("shared.t16"));
  Paint(4, 4);
  Settle();
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("shared.t16")), EncodeTileFile("theirs", form->Tiles().Tiles()));
}

// Without unsaved work, a change of the file is offered for reloading; Yes
// reads it, No keeps the window's version (and Save then asks).
TEST_F(FileCommandsTest, AChangedFileIsOfferedForReloading) {
  WriteBytes(Path("level.89z"), Expected(kTI89Type, "level", SampleTiles(3)));
  Open(Path("level.89z"));
  const std::vector<Tile> theirs = SampleTiles(7);
  const auto reload = answers.AnswerBox(QMessageBox::Yes);
  // As another program saves: a new file renamed over the old one.
  WriteBytes(Path("new.tmp"), Expected(kTI89Type, "newer", theirs));
  ASSERT_TRUE(QFile::remove(Path("level.89z")) &&
              QFile::rename(Path("new.tmp"), Path("level.89z")));
  form->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return reload->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(reload->text, "\"" + Path("level.89z") +
                              "\" was changed by another program. Do you want to reload it?");
  EXPECT_TRUE(WaitFor([&] { return form->Tiles().Tiles() == theirs; }));
  EXPECT_EQ(form->VariableName(), "newer");
  EXPECT_TRUE(form->Tiles().Saved());

  // The replaced file is still watched.
  const auto keep = answers.AnswerBox(QMessageBox::No);
  WriteBytes(Path("level.89z"), Expected(kTI89Type, "other", SampleTiles(1)));
  form->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return keep->shown; }));
  answers.ExpectAllAnswered();
  EXPECT_EQ(form->Tiles().Tiles(), theirs);
  Paint(0, 0);
  const auto ask = answers.AnswerBoxButton("&Overwrite");
  PressCtrl(Qt::Key_S);
  answers.ExpectAllAnswered();
  EXPECT_TRUE(ask->shown);
  EXPECT_EQ(ReadBytes(Path("level.89z")), Expected(kTI89Type, "newer", form->Tiles().Tiles()));
}

// A file open in another editor: opening it says so; a crashed editor's
// mark does not count.
TEST_F(FileCommandsTest, OpeningAFileOpenInAnotherEditorAsksFirst) {
  SaveAs("both", kTileFileType);
  TMainForm other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  auto question = answers.AnswerBoxButton({});
  EXPECT_FALSE(other.OpenFile(Path("both.t16")));
  answers.ExpectAllAnswered();
  EXPECT_EQ(question->text,
            "\"" + Path("both.t16") + "\" is already open in another Kestrova window.");
  EXPECT_TRUE(other.DocumentPath().isEmpty());
  question = answers.AnswerBoxButton("&Open Anyway");
  EXPECT_TRUE(other.OpenFile(Path("both.t16")));
  answers.ExpectAllAnswered();
  EXPECT_EQ(other.DocumentPath(), Path("both.t16"));
  // The window that has it open opens it again without asking.
  EXPECT_TRUE(form->OpenFile(Path("both.t16")));
  answers.ExpectAllAnswered();

  // The first editor crashes, leaving its mark with a process that is gone.
  const QString marks =
      QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath("open");
  const QStringList before = QDir(marks).entryList({"*.lock"}, QDir::Files);
  ASSERT_EQ(before.size(), 1);
  QFile mark(QDir(marks).filePath(before.first()));
  ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = mark.readAll().split('\n');
  mark.close();
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  lines[0] = QByteArray::number(gone);
  form->NewMenuClick();  // lets the mark go
  ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
  mark.write(lines.join('\n'));
  mark.close();
  TMainForm third;
  EXPECT_TRUE(third.OpenFile(Path("both.t16")));
  answers.ExpectAllAnswered();
  other.close();
}

}  // namespace
}  // namespace kestrova
