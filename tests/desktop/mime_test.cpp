// The file types in desktop/kestrova-mime.xml, as a desktop sees them: the
// file is put into a private data folder, update-mime-database builds the
// database there, and Qt's QMimeDatabase (the one file managers on Qt use, and
// through the same shared-mime-info files GLib's too) names files that
// Kestrova wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kestrova/file_format.h"
#include "kestrova/tile.h"

namespace kestrova {
namespace {

constexpr char kTiles[] = "application/x-kestrova-tiles";
constexpr char kTi89[] = "application/x-ti89-variable";
constexpr char kTi92Plus[] = "application/x-ti92plus-variable";
constexpr char kVoyage200[] = "application/x-v200-variable";
constexpr char kUnknown[] = "application/octet-stream";

std::vector<Tile> SomeTiles() {
  std::vector<Tile> tiles(3);
  for (int i = 0; i < kTileSide; ++i) {
    SetPixel(tiles[0], i, i, 3);
    SetPixel(tiles[1], i, 0, 1);
    SetPixel(tiles[2], 0, i, 2);
  }
  return tiles;
}

class DesktopMimeTypes : public ::testing::Test {
 protected:
  // Done once, before anything asks Qt's database: Qt reads the folders when
  // it is first used.
  static void SetUpTestSuite() {
    data_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(data_->isValid());
    const QString packages = data_->filePath(QStringLiteral("mime/packages"));
    ASSERT_TRUE(QDir().mkpath(packages));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KESTROVA_DESKTOP_DIR "/kestrova-mime.xml"),
                            packages + QStringLiteral("/kestrova-mime.xml")));

    // The system's own types stay visible, so a clash with them would show;
    // the user's own folder is left out.
    const QByteArray dirs = data_->path().toLocal8Bit() + ":/usr/local/share:/usr/share";
    ::setenv("XDG_DATA_DIRS", dirs.constData(), 1);
    ::setenv("XDG_DATA_HOME", data_->filePath(QStringLiteral("home")).toLocal8Bit().constData(), 1);

    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {data_->filePath(QStringLiteral("mime"))});
    ASSERT_TRUE(update.waitForStarted())
        << "update-mime-database did not start (Debian package shared-mime-info)";
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();
    // It reports a file it cannot read on its error output and still
    // succeeds.
    ASSERT_EQ(update.readAllStandardError().toStdString(), "");

    files_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(files_->isValid());
  }
  static void TearDownTestSuite() {
    files_.reset();
    data_.reset();
  }

  static std::string Write(FileFormat format, const std::string& name) {
    const std::string path = files_->filePath(QString::fromStdString(name)).toStdString();
    WriteDocument(path, format, "tiles", SomeTiles());
    return path;
  }

  static std::string TypeOf(const std::string& path,
                            QMimeDatabase::MatchMode mode = QMimeDatabase::MatchDefault) {
    return QMimeDatabase().mimeTypeForFile(QString::fromStdString(path), mode).name().toStdString();
  }

  static inline std::unique_ptr<QTemporaryDir> data_;
  static inline std::unique_ptr<QTemporaryDir> files_;
};

struct FormatCase {
  FileFormat format;
  const char* byName;     // the type of the file under its own extension, by the name alone
  const char* byContent;  // the type of the file's bytes alone
};

// Each file Kestrova writes is named by its extension and, a calculator file,
// by its signature too. The Voyage 200 and the TI-92 Plus write the same bytes,
// so the content alone says TI-92 Plus, as Kestrova's Open does.
TEST_F(DesktopMimeTypes, FilesKestrovaWritesAreKnownByNameAndByContent) {
  const FormatCase cases[] = {
      {FileFormat::TileFile, kTiles, kUnknown},
      {FileFormat::TI89, kTi89, kTi89},
      {FileFormat::TI92Plus, kTi92Plus, kTi92Plus},
      {FileFormat::Voyage200, kVoyage200, kTi92Plus},
  };
  for (const FormatCase& c : cases) {
    const std::string extension(Extension(c.format));
    SCOPED_TRACE(extension);
    const std::string named = Write(c.format, "set." + extension);
    EXPECT_EQ(TypeOf(named, QMimeDatabase::MatchExtension), c.byName);
    EXPECT_EQ(TypeOf(named), c.byName);

    const std::string unnamed = Write(c.format, "set-" + extension + ".bin");
    EXPECT_EQ(TypeOf(unnamed, QMimeDatabase::MatchContent), c.byContent);
    EXPECT_EQ(TypeOf(unnamed), c.byContent);
  }
}

// The editor opens any letter case of the extensions, and so the desktop must
// offer it those files.
TEST_F(DesktopMimeTypes, ExtensionsMatchInAnyLetterCase) {
  EXPECT_EQ(TypeOf(Write(FileFormat::TileFile, "SET.T16")), kTiles);
  EXPECT_EQ(TypeOf(Write(FileFormat::TI89, "Set.89Z")), kTi89);
  EXPECT_EQ(TypeOf(Write(FileFormat::TI92Plus, "SET.9XZ")), kTi92Plus);
  EXPECT_EQ(TypeOf(Write(FileFormat::Voyage200, "SET.V2Y")), kVoyage200);
}

// Only the whole eight-byte signatures count: the plain TI-92 and the other
// calculators' files, which Kestrova refuses, are not offered to it.
TEST_F(DesktopMimeTypes, OtherCalculatorsSignaturesAreNotTaken) {
  for (const char* signature : {"**TI92**", "**TI92P", "**TI89*", "**TI83F*", "*TI89**"}) {
    SCOPED_TRACE(signature);
    const QString path = files_->filePath(QStringLiteral("other.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(signature);
    file.write(QByteArray(80, '\x01'));
    file.close();
    const std::string type = TypeOf(path.toStdString(), QMimeDatabase::MatchContent);
    EXPECT_NE(type, kTi89);
    EXPECT_NE(type, kTi92Plus);
  }
}

// The Voyage 200 type is a kind of TI-92 Plus file, and every type has a
// description for file managers to show.
TEST_F(DesktopMimeTypes, TypesAreDescribedAndRelated) {
  const QMimeDatabase db;
  for (const char* name : {kTiles, kTi89, kTi92Plus, kVoyage200}) {
    SCOPED_TRACE(name);
    const QMimeType type = db.mimeTypeForName(QString::fromLatin1(name));
    ASSERT_TRUE(type.isValid());
    EXPECT_FALSE(type.comment().isEmpty());
  }
  EXPECT_TRUE(
      db.mimeTypeForName(QString::fromLatin1(kVoyage200)).inherits(QString::fromLatin1(kTi92Plus)));
  EXPECT_FALSE(
      db.mimeTypeForName(QString::fromLatin1(kTi92Plus)).inherits(QString::fromLatin1(kVoyage200)));
}

}  // namespace
}  // namespace kestrova
