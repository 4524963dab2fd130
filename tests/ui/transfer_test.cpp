// Tiles in and out through the real window: Open reads calculator files by
// their content, Import Picture appends a picture's tiles as one step, and
// Export writes sheets, tilesets and source without touching the document.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "kestrova/main_form.h"
#include "kestrova/pictures.h"
#include "kestrova/source_export.h"
#include "kestrova/tile_file.h"
#include "kestrova/transfer_dialogs.h"
#include "kestrova/variable_file.h"
#include "ui_test_support.h"

namespace kestrova {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::EnterFileName;
using test::PickType;
using test::PressSave;

// An unopenable file gives the same empty result as an empty one. Comparing it with real encoded
// bytes still fails as it should, but a test that a file is absent has to use QFile::exists
// instead.
Bytes ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return Bytes(data.begin(), data.end());
}

// ASSERT_TRUE returns from this helper alone, so after a failed open the calling test carries on
// with its own checks. The QFile closes as it goes out of scope, which flushes the bytes before
// the caller has the form open the same path.
void WriteBytes(const QString& path, const Bytes& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Each byte is k * 37 + i * 11 + 5 cut to eight bits: tile 0 begins 5, 16, 27 and tile 1 begins
// 42, 53, 64. For the small counts used here no two tiles are equal and none is blank, so skip
// counts stay predictable. A shorter sample is a prefix of a longer one.
std::vector<Tile> SampleTiles(std::size_t count) {
  std::vector<Tile> tiles(count);
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t i = 0; i < kTileBytes; ++i) {
      tiles[k][i] = static_cast<std::uint8_t>(k * 37 + i * 11 + 5);
    }
  }
  return tiles;
}

// A picture of the tiles side by side, `extra` pixels wider and taller.
QImage PictureOf(const std::vector<Tile>& tiles, int extraWidth = 0, int extraHeight = 0) {
  // Three tiles with 5 and 4 extra pixels make a picture of 53 x 20, which still holds three whole
  // cells in one row.
  QImage picture(16 * static_cast<int>(tiles.size()) + extraWidth, 16 + extraHeight,
                 QImage::Format_RGB32);
  // QImage leaves new pixels uninitialised, and the loops below write only the tile cells, so the
  // extra strips at the right and bottom need this fill.
  picture.fill(Qt::black);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // The colours come straight from Palette, so an import can map each pixel back to its
        // value and the tests can compare tiles byte for byte.
        const Rgb c = Palette[GetPixel(tiles[t], x, y)];
        picture.setPixel(16 * static_cast<int>(t) + x, y, qRgb(c.r, c.g, c.b));
      }
    }
  }
  return picture;
}

// Each test gets its own form and temporary directory. Answers to modal dialogs are queued in
// `answers` before the menu action that raises them, because the trigger does not return until the
// dialog is done. The order of queueing is therefore the order in which dialogs and boxes are
// expected.
class TransferTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
    // The tests send real mouse clicks and keys and check which widget has the focus, so they wait
    // for the window to become active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    // Closing a modified form asks about the unsaved changes. The answer is queued only in that
    // case, since one left over would fail the check at the end.
    if (form->isVisible() && form->IsModified()) {
      answers.AnswerBox(QMessageBox::No);
      form->close();
    }
    // The form goes before the final check, so that the check covers closing and destruction too.
    form.reset();
    answers.ExpectAllAnswered();
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Each answers its dialog, and then the message boxes queued after it.
  void Open(const QString& path, const std::function<void()>& after = {}) {
    answers.Dialog([=, this](QFileDialog* dialog) {
      // The directory is set apart from the name, so the field receives a bare file name, as a
      // user would type it.
      dialog->setDirectory(QFileInfo(path).absolutePath());
      EnterFileName(dialog, QFileInfo(path).fileName());
      PressSave(dialog);
    });
    // Runs between queueing the dialog's answer and triggering the menu, so a box queued here is
    // met after the file dialog. An answer for a question that comes before the dialog must be
    // queued before calling Open.
    if (after) after();
    form->OpenMenu->trigger();
  }
  void Import(const QString& path, bool skipBlank = false, bool skipDuplicates = false,
              const std::function<void()>& after = {}) {
    answers.Dialog([=, this](QFileDialog* dialog) {
      // Both check boxes are set explicitly, even to false, so the result does not hang on what
      // the dialog starts with.
      auto* import = qobject_cast<ImportPictureDialog*>(dialog);
      // A failed ASSERT here leaves the callback, not the test that called Import.
      ASSERT_NE(import, nullptr);
      import->SkipBlank->setChecked(skipBlank);
      import->SkipDuplicates->setChecked(skipDuplicates);
      dialog->setDirectory(QFileInfo(path).absolutePath());
      EnterFileName(dialog, QFileInfo(path).fileName());
      PressSave(dialog);
    });
    if (after) after();
    form->ImportPictureMenu->trigger();
  }
  void Export(const QString& name, int type, int columns = 16, int scale = 1, int layout = 0,
              const std::function<void()>& after = {}) {
    answers.Dialog([=, this](QFileDialog* dialog) {
      auto* exporter = qobject_cast<ExportDialog*>(dialog);
      ASSERT_NE(exporter, nullptr);
      dialog->setDirectory(dir.path());
      // The type is an index into the dialog's file types: 0 is the PNG sheet, 1 the tileset, 2
      // the C header, 3 GNU assembly and 4 A68k assembly.
      PickType(dialog, type);
      exporter->Columns->setValue(columns);
      exporter->Scale->setValue(scale);
      // Index 0 is the separate layout and 1 the interleaved one. It matters for the source types
      // only.
      exporter->Layout->setCurrentIndex(layout);
      // Callers mostly give a name without a suffix and expect the dialog to add the one of the
      // chosen type: "sheet" with type 0 becomes sheet.png.
      EnterFileName(dialog, name);
      PressSave(dialog);
    });
    if (after) after();
    form->ExportMenu->trigger();
  }

  QTemporaryDir dir;
  test::ModalAnswers answers;
  std::unique_ptr<TMainForm> form;
};

TEST_F(TransferTest, OpenReadsCalculatorFilesByContentAndSaveWritesThemBack) {
  // The first dialog is inspected and then rejected, so nothing is opened before the cases below.
  answers.Dialog([&](QFileDialog* dialog) {
    EXPECT_EQ(
        dialog->nameFilters(),
        QStringList({"All tile files (*.t16 *.89z *.9xz *.v2y)", "16x16 Tile File (*.t16)",
                     "Voyage 200 File (*.v2y)", "TI 92+ File (*.9xz)", "TI 89 File (*.89z)",
                     "Pictures (*.png *.bmp *.gif *.jpg *.jpeg *.ppm *.pgm *.pbm *.ico *.xpm)",
                     "All files (*)"}));
    EXPECT_EQ(dialog->selectedNameFilter(), "All tile files (*.t16 *.89z *.9xz *.v2y)");
    dialog->reject();
  });
  form->OpenMenu->trigger();
  answers.ExpectAllAnswered();

  // The signature and the file name together give the format. The .9xz and .v2y cases share one
  // signature, so there the name has to tell them apart, while a TI 89 signature wins over the
  // name ending in .t16.
  struct Case {
    const char* file;
    std::string_view signature;
    FileFormat format;
  };
  const Case cases[] = {
      {"game.89z", kSignatureTI89, FileFormat::TI89},
      {"named.t16", kSignatureTI89, FileFormat::TI89},  // the content decides
      {"game.9xz", kSignatureTI92Plus, FileFormat::TI92Plus},
      {"game.v2y", kSignatureTI92Plus, FileFormat::Voyage200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<Tile> tiles = SampleTiles(3);
    WriteBytes(Path(c.file), EncodeVariableFile(c.signature, "level2", tiles));
    Open(Path(c.file));
    answers.ExpectAllAnswered();
    EXPECT_EQ(form->Tiles().Tiles(), tiles);
    EXPECT_EQ(form->VariableName(), "level2");
    EXPECT_EQ(form->DocumentPath(), Path(c.file));
    EXPECT_EQ(form->DocumentFormat(), c.format);
    EXPECT_FALSE(form->IsModified());
    // Save writes it back in the same form.
    form->Color4PanelClick();
    // A click at (4, 4) of the drawing box falls in the tile's top left pixel. The fourth colour
    // panel stands for pixel value 3, as values count from 0.
    QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
    std::vector<Tile> painted = tiles;
    SetPixel(painted[0], 0, 0, 3);
    // No dialog is queued: Save writes straight to the path that was opened. It also leaves the
    // document unmodified, so the next case's Open raises no question about unsaved changes.
    form->SaveMenu->trigger();
    answers.ExpectAllAnswered();
    // Comparing the whole file shows that the signature and the variable name survive along with
    // the painted pixel.
    EXPECT_EQ(ReadBytes(Path(c.file)), EncodeVariableFile(c.signature, "level2", painted));
  }
}

TEST_F(TransferTest, DamagedCalculatorFilesAreRefusedAndChangeNothing) {
  Bytes good = EncodeVariableFile(kSignatureTI89, "tiles", SampleTiles(2));
  // Each damaged copy differs from the good file in one way: a changed byte at offset 72, the last
  // 10 bytes gone, or a flipped bit in the last byte.
  Bytes otherType = good;
  otherType[72] = 0x0C;
  Bytes cut(good.begin(), good.end() - 10);
  Bytes badSum = good;
  // XOR with a nonzero value is certain to change the byte, whatever the checksum happened to be.
  badSum.back() ^= 0x40;
  const Bytes cases[] = {otherType, cut, badSum};
  // The added tile makes the document differ from a fresh one, so a refused file that reset the
  // set would show up in the comparison with `before`.
  form->AddTileClick();
  const std::vector<Tile> before = form->Tiles().Tiles();
  int row = 0;
  for (const Bytes& bytes : cases) {
    SCOPED_TRACE(row);
    const QString path = Path(QString("bad%1.89z").arg(row++));
    WriteBytes(path, bytes);
    // Queued ahead of Open because this question comes before the file dialog. Each refusal leaves
    // the document modified, so the question returns in every round.
    answers.AnswerBox(QMessageBox::No);  // the unsaved "+"
    // The box is handed back when its answer is queued and filled in once it appears, so its
    // fields are read only after Open has returned.
    std::shared_ptr<test::SeenBox> box;
    Open(path, [&] { box = answers.AnswerBox(QMessageBox::Ok); });
    answers.ExpectAllAnswered();
    EXPECT_EQ(box->title, "Error");
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_TRUE(box->text.startsWith("Could not open \"" + path + "\": "))
        << box->text.toStdString();
    EXPECT_EQ(form->Tiles().Tiles(), before);
    EXPECT_TRUE(form->DocumentPath().isEmpty());
  }
}

TEST_F(TransferTest, ImportAppendsWholeCellsAsOneStep) {
  const std::vector<Tile> tiles = SampleTiles(3);
  ASSERT_TRUE(PictureOf(tiles, 5, 4).save(Path("odd.png")));
  std::shared_ptr<test::SeenBox> told;
  Import(Path("odd.png"), false, false, [&] { told = answers.AnswerBox(QMessageBox::Ok); });
  answers.ExpectAllAnswered();
  EXPECT_EQ(told->title, "Kestrova");
  EXPECT_EQ(told->icon, QMessageBox::Information);
  EXPECT_TRUE(told->text.contains("5 columns and 4 rows")) << told->text.toStdString();
  // A new document holds one blank tile. The import keeps it and appends, giving four tiles.
  std::vector<Tile> expected = {Tile{}};
  expected.insert(expected.end(), tiles.begin(), tiles.end());
  EXPECT_EQ(form->Tiles().Tiles(), expected);
  EXPECT_EQ(form->Tiles().Current(), 1u);  // the first imported tile
  EXPECT_FALSE(form->Tiles().Saved());
  EXPECT_TRUE(form->DocumentPath().isEmpty());
  EXPECT_EQ(form->UndoMenu->text(), "&Undo Import Picture");
  // A single undo takes back all three tiles, and the set counts as saved again because it is back
  // at its starting state.
  form->UndoMenu->trigger();
  EXPECT_EQ(form->Tiles().Tiles(), std::vector<Tile>{Tile{}});
  EXPECT_TRUE(form->Tiles().Saved());
}

// Skipping blank tiles and tiles the set already holds (or the picture held
// before): the import says how many of each kind it asked for it skipped, in
// a sentence of their own, after what else it left out.
TEST_F(TransferTest, ImportSaysHowManyTilesItSkipped) {
  // The form hands out a const reference. Casting that away lets each case load its starting set
  // directly, without a file or a dialog.
  TileSet& document = const_cast<TileSet&>(form->Tiles());
  const std::vector<Tile> t = SampleTiles(3);
  const Tile blank{};
  struct Case {
    const char* name;
    std::vector<Tile> picture;
    int extra;  // pixels more at the right
    bool skipBlank, skipDuplicates;
    std::vector<Tile> added;
    QString told;
  };
  // In "both" the set holds t[2] and the picture is t[0], blank, t[0], t[1]. The second cell is
  // skipped as blank and the third as a repeat of the first, leaving t[0] and t[1]. In
  // "everything" the second blank counts as blank and not as a duplicate, hence 2 and 1.
  const Case cases[] = {
      {"both",
       {t[0], blank, t[0], t[1]},
       0,
       true,
       true,
       {t[0], t[1]},
       "1 blank tile was skipped. 1 duplicate tile was skipped."},
      {"blank only",
       {blank, t[0], blank, t[0], blank},
       0,
       true,
       false,
       {t[0], t[0]},
       "3 blank tiles were skipped."},
      // The set holds t[2] already.
      {"duplicates only",
       {t[0], t[0], t[2], blank},
       0,
       false,
       true,
       {t[0], blank},
       "2 duplicate tiles were skipped."},
      {"nothing to skip",
       {t[0], t[1]},
       0,
       true,
       true,
       {t[0], t[1]},
       "No blank tile was skipped. No duplicate tile was skipped."},
      {"with pixels left out",
       {blank, t[1]},
       3,
       true,
       false,
       {t[1]},
       "Only whole 16 x 16 tiles were imported: 3 columns and 0 rows of pixels at the right and "
       "bottom of the picture were left out. 1 blank tile was skipped."},
      {"everything",
       {blank, t[2], blank},
       0,
       true,
       true,
       {},
       "Every tile of the picture was skipped. 2 blank tiles were skipped. 1 duplicate tile was "
       "skipped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the set, so tiles imported by an earlier case cannot count as duplicates in this
    // one.
    document.Load({t[2]});
    ASSERT_TRUE(PictureOf(c.picture, c.extra).save(Path("cells.png")));
    std::shared_ptr<test::SeenBox> told;
    Import(Path("cells.png"), c.skipBlank, c.skipDuplicates,
           [&] { told = answers.AnswerBox(QMessageBox::Ok); });
    answers.ExpectAllAnswered();
    EXPECT_EQ(told->text, c.told);
    // An import that adds nothing is reported with a warning icon, although it is no error.
    EXPECT_EQ(told->icon, c.added.empty() ? QMessageBox::Warning : QMessageBox::Information);
    std::vector<Tile> expected = {t[2]};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(form->Tiles().Tiles(), expected);
  }
}

TEST_F(TransferTest, ImportThatWouldOverfillTheSetIsRefusedWhole) {
  TileSet& document = const_cast<TileSet&>(form->Tiles());
  // Room is left for two tiles and the picture brings three. The import must add none of them, not
  // the two that would fit.
  document.Load(std::vector<Tile>(TileSet::kMaxTiles - 2, Tile{}));
  ASSERT_TRUE(PictureOf(SampleTiles(3)).save(Path("three.png")));
  std::shared_ptr<test::SeenBox> box;
  Import(Path("three.png"), false, false, [&] { box = answers.AnswerBox(QMessageBox::Ok); });
  answers.ExpectAllAnswered();
  EXPECT_EQ(box->title, "Error");
  EXPECT_TRUE(box->text.contains("holds 3 tiles")) << box->text.toStdString();
  EXPECT_TRUE(box->text.contains("only 2 more fit")) << box->text.toStdString();
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles - 2);
  EXPECT_TRUE(form->Tiles().Saved());

  // Not a picture at all.
  WriteBytes(Path("text.png"), Bytes(100, 'x'));
  std::shared_ptr<test::SeenBox> refusal;
  // The file has a picture's name but a hundred letters inside, so the refusal has to come from
  // reading the content.
  Import(Path("text.png"), false, false, [&] { refusal = answers.AnswerBox(QMessageBox::Ok); });
  answers.ExpectAllAnswered();
  EXPECT_TRUE(refusal->text.startsWith("Could not import \"" + Path("text.png") + "\": "));
  EXPECT_EQ(form->Tiles().Count(), TileSet::kMaxTiles - 2);
}

TEST_F(TransferTest, ExportWritesEachKindAndLeavesTheDocumentAlone) {
  const std::vector<Tile> tiles = SampleTiles(5);
  // The path goes through encodeName because WriteTileFile takes a narrow string in the file
  // system's encoding.
  WriteTileFile(QFile::encodeName(Path("doc.t16")).toStdString(), "sprites", tiles);
  Open(Path("doc.t16"));
  answers.ExpectAllAnswered();
  form->Color4PanelClick();
  QTest::mouseClick(form->DrawBox, Qt::LeftButton, {}, QPoint(4, 4));
  // Taken after painting, so these tiles differ from doc.t16. The exports are compared with them
  // and must therefore use the edited document, not the file on disk.
  const std::vector<Tile> painted = form->Tiles().Tiles();

  // Five tiles in 2 columns need three rows, the last one half filled, so this also covers a sheet
  // that does not come out even.
  Export("sheet", 0, 2, 3);
  Export("set", 1, 4);
  Export("code", 2, 16, 1, 1);
  Export("gnu", 3);
  Export("mri", 4);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("sheet.png")), EncodeSheetPng(painted, 2, 3));
  EXPECT_EQ(ReadBytes(Path("set.png")), EncodeSheetPng(painted, 4, 1));
  // A tileset export writes two files. The picture is compared exactly, the .tsx only for having
  // content.
  EXPECT_FALSE(ReadBytes(Path("set.tsx")).empty());
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  EXPECT_EQ(ReadBytes(Path("code.h")),
            text(EncodeSource(SourceKind::CHeader, "sprites", painted, SourceLayout::Interleaved)));
  EXPECT_EQ(ReadBytes(Path("gnu.s")), text(EncodeSource(SourceKind::GnuAssembly, "sprites", painted,
                                                        SourceLayout::Separate)));
  EXPECT_EQ(ReadBytes(Path("mri.asm")), text(EncodeSource(SourceKind::A68kAssembly, "sprites",
                                                          painted, SourceLayout::Separate)));
  // The document is still the tile file, unsaved.
  EXPECT_EQ(form->DocumentPath(), Path("doc.t16"));
  EXPECT_EQ(form->DocumentFormat(), FileFormat::TileFile);
  EXPECT_FALSE(form->Tiles().Saved());
}

// Source takes the symbol typed in the dialog, by default the variable name,
// checked for the kind chosen: a register name is a good C name but no label
// for the assemblers. A refused symbol keeps the dialog open with its
// choices, says why, and writes nothing.
TEST_F(TransferTest, ExportTakesTheSymbolItsKindAccepts) {
  const std::vector<Tile> tiles = SampleTiles(3);
  WriteTileFile(QFile::encodeName(Path("doc.t16")).toStdString(), "a5", tiles);
  Open(Path("doc.t16"));
  answers.ExpectAllAnswered();
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };

  // The field: named, labelled, on for source only, the variable name first.
  answers.Dialog([&](QFileDialog* dialog) {
    auto* exporter = qobject_cast<ExportDialog*>(dialog);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->Symbol->accessibleName(), "Symbol");
    bool labelled = false;
    // The label is found through its buddy, the link that makes its mnemonic move the focus to the
    // field. Without such a label `labelled` stays false.
    for (QLabel* label : exporter->findChildren<QLabel*>()) {
      if (label->buddy() == exporter->Symbol) labelled = label->text() == "Sy&mbol:";
    }
    EXPECT_TRUE(labelled);
    EXPECT_EQ(exporter->Symbol->text(), "a5");
    for (int type = 0; type < 5; ++type) {
      PickType(dialog, type);
      // Types 2 to 4 are source and use a symbol; the two picture types do not.
      EXPECT_EQ(exporter->Symbol->isEnabled(), type >= 2) << type;
    }
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  form->ExportMenu->trigger();
  answers.ExpectAllAnswered();

  // "a5" makes a C header; for GNU as it is refused, and a symbol of one's
  // own goes through.
  Export("regs", 2);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("regs.h")),
            text(EncodeSource(SourceKind::CHeader, "a5", tiles, SourceLayout::Separate)));
  std::shared_ptr<test::SeenBox> refusal;
  answers.Dialog([&](QFileDialog* dialog) {
    auto* exporter = qobject_cast<ExportDialog*>(dialog);
    ASSERT_NE(exporter, nullptr);
    dialog->setDirectory(dir.path());
    PickType(dialog, 3);
    exporter->Layout->setCurrentIndex(1);
    EnterFileName(dialog, "regs");
    // Queued from inside the dialog's callback, since the refusal appears while the export dialog
    // is still open.
    refusal = answers.AnswerBox(QMessageBox::Ok);
    // The box is raised and answered within this key click, so the lines below see the dialog as
    // the refusal left it.
    QTest::keyClick(test::FileNameBox(dialog), Qt::Key_Return);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->focusWidget(), exporter->Symbol);
    EXPECT_EQ(exporter->Kind(), ExportKind::GnuAssembly);
    EXPECT_EQ(exporter->Layout->currentIndex(), 1);
    EXPECT_EQ(test::FileNameBox(dialog)->text(), "regs");
    EXPECT_FALSE(QFile::exists(Path("regs.s")));
    // Nothing clears the field first, yet the export below must carry "walls" alone. The refusal
    // therefore has to leave the old text selected, so that typing replaces it.
    QTest::keyClicks(exporter->Symbol, "walls");
    test::FileNameBox(dialog)->setFocus();
    PressSave(dialog);
  });
  form->ExportMenu->trigger();
  answers.ExpectAllAnswered();
  // Checked before the other fields, which mean something only once the box has appeared.
  ASSERT_TRUE(refusal->shown);
  EXPECT_EQ(refusal->title, "Error");
  EXPECT_EQ(refusal->icon, QMessageBox::Warning);
  // SymbolProblem returns an optional; dereferencing it relies on "a5" being a problem for GNU
  // assembly.
  EXPECT_EQ(refusal->text.toStdString(), *SymbolProblem("a5", SourceKind::GnuAssembly));
  EXPECT_EQ(ReadBytes(Path("regs.s")),
            text(EncodeSource(SourceKind::GnuAssembly, "walls", tiles, SourceLayout::Interleaved)));

  // The symbol typed stays for the next export, even when the name changes;
  // one emptied goes back to the name. A keyword is refused for every kind.
  form->VarNameEdit->setText("int");
  answers.Dialog([&](QFileDialog* dialog) {
    auto* exporter = qobject_cast<ExportDialog*>(dialog);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->Symbol->text(), "walls");
    // Clearing the field and then pressing Escape exports nothing, but the empty field is still
    // remembered: the next dialog shows "int", the current variable name.
    exporter->Symbol->clear();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  form->ExportMenu->trigger();
  answers.ExpectAllAnswered();
  // Type 2 is C and type 4 an assembler, so the keyword rule is seen to hold beyond the C header.
  for (int type : {2, 4}) {
    SCOPED_TRACE(type);
    std::shared_ptr<test::SeenBox> keyword;
    answers.Dialog([&](QFileDialog* dialog) {
      auto* exporter = qobject_cast<ExportDialog*>(dialog);
      ASSERT_NE(exporter, nullptr);
      EXPECT_EQ(exporter->Symbol->text(), "int");
      dialog->setDirectory(dir.path());
      PickType(dialog, type);
      EnterFileName(dialog, "kw");
      keyword = answers.AnswerBox(QMessageBox::Ok);
      QTest::keyClick(test::FileNameBox(dialog), Qt::Key_Return);
      EXPECT_TRUE(dialog->isVisible());
      // The refused dialog is still open, and the menu trigger returns only once it is dismissed.
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form->ExportMenu->trigger();
    answers.ExpectAllAnswered();
    EXPECT_EQ(keyword->text, "The symbol \"int\" is a C keyword.");
  }
  // The full listing shows that neither refusal left a kw file behind, not even an empty one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"doc.t16", "regs.h", "regs.s"}));
}

// A tileset's picture sheet replaces a file of its name (the artist's own
// drawing, say) only when the user says so: the question names that file, No
// abandons the export and leaves everything as it was, Yes writes both. No
// question comes when there is nothing to replace.
TEST_F(TransferTest, TilesetAsksBeforeItsSheetReplacesAFile) {
  const std::vector<Tile> tiles = SampleTiles(3);
  WriteTileFile(QFile::encodeName(Path("doc.t16")).toStdString(), "sprites", tiles);
  Open(Path("doc.t16"));
  // The existing art.png shows two tiles and the document has three, so replacing it is sure to
  // change its bytes.
  ASSERT_TRUE(PictureOf(SampleTiles(2)).save(Path("art.png")));
  const Bytes art = ReadBytes(Path("art.png"));

  std::shared_ptr<test::SeenBox> box;
  Export("art.tsx", 1, 16, 1, 0, [&] { box = answers.AnswerBox(QMessageBox::No); });
  answers.ExpectAllAnswered();
  EXPECT_EQ(box->icon, QMessageBox::Question);
  EXPECT_EQ(box->buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box->text, "The tileset's picture sheet is written beside it as \"" + Path("art.png") +
                           "\", which already exists. Do you want to replace it?");
  EXPECT_EQ(ReadBytes(Path("art.png")), art);
  // The question must be settled before anything is written, or a No would leave a tileset beside
  // a picture that is not its own.
  EXPECT_FALSE(QFile::exists(Path("art.tsx")));

  Export("art.tsx", 1, 16, 1, 0, [&] { answers.AnswerBox(QMessageBox::Yes); });
  answers.ExpectAllAnswered();
  // Sixteen columns were asked for, but with three tiles the sheet is expected to be only 3
  // columns wide.
  EXPECT_EQ(ReadBytes(Path("art.png")), EncodeSheetPng(tiles, 3, 1));
  EXPECT_TRUE(QFile::exists(Path("art.tsx")));

  Export("new.tsx", 1);
  answers.ExpectAllAnswered();
  EXPECT_EQ(ReadBytes(Path("new.png")), EncodeSheetPng(tiles, 3, 1));
}

}  // namespace
}  // namespace kestrova
