/*
 * Builds the folder a soak run works in and reports what is in it. MakeFixtures fills it with tile
 * files and pictures whose contents PatternTiles and NoisePicture compute from fixed seeds, so
 * they come out the same in each run. ListFolder takes the state of each file by relative path,
 * and comparing two such maps tells which files were added, changed or lost.
 */
#include "folder.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <random>
#include <stdexcept>

#include "kestrova/file_format.h"
#include "kestrova/tile_set.h"

namespace kestrova::soak {

const std::vector<std::string> kNames = {
    "a.t16",     "b.89z",         "c.9xz",         "d.v2y",      "e",           "f.png",
    "g.tsx",     "h.h",           "i.s",           "j.asm",      "pic16.png",   "pic40x33.png",
    "tiny.png",  "noise.bmp",     "junk.png",      "empty.t16",  "named.t16",   "calc.89z",
    "short.t16", "ro/locked.t16", "ro/locked.89z", "ro/pic.png", "nodir/x.t16", "ro",
    "",          "full.t16",
};

std::vector<Tile> PatternTiles(std::size_t count, unsigned seed) {
  std::vector<Tile> tiles(count);
  for (std::size_t k = 0; k < count; ++k) {
    for (std::size_t i = 0; i < kTileBytes; ++i) {
      // The cast keeps the low eight bits. With seed 7, byte 4 of tile 1 is (37 + 44 + 91) ^ (4 >>
      // 2) = 172 ^ 1 = 173.
      tiles[k][i] = static_cast<std::uint8_t>((k * 37 + i * 11 + seed * 13) ^ (i * k >> 2));
    }
  }
  return tiles;
}

QImage NoisePicture(int width, int height, unsigned seed, bool alpha) {
  std::mt19937 random(seed);
  QImage picture(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // One 32-bit draw makes a whole pixel: the lowest byte is red, then come green, blue and
      // alpha. Without alpha the top byte is dropped.
      const unsigned v = random();
      picture.setPixel(
          x, y,
          qRgba(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, alpha ? (v >> 24) & 0xFF : 0xFF));
    }
  }
  return picture;
}

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

}  // namespace

void MakeFixtures(const QString& root) {
  const auto at = [&](const char* name) { return QDir(root).filePath(QString::fromLatin1(name)); };
  const auto path = [&](const char* name) { return QFile::encodeName(at(name)).toStdString(); };
  NoisePicture(16, 16, 1, false).save(at("pic16.png"));
  NoisePicture(40, 33, 2, true).save(at("pic40x33.png"));
  NoisePicture(8, 8, 3, false).save(at("tiny.png"));
  NoisePicture(64, 48, 4, false).save(at("noise.bmp"));
  NoisePicture(330, 250, 6, false).save(at("big.png"));
  // The eight-byte PNG signature followed by 20 bytes of text: it begins like a picture but cannot
  // be decoded as one.
  WriteBytes(at("junk.png"), QByteArray("\x89PNG\r\n\x1a\nnot really a picture", 28));
  WriteBytes(at("empty.t16"), QByteArray());
  WriteDocument(path("named.t16"), FileFormat::TileFile, "odd name", PatternTiles(5, 7));
  WriteDocument(path("calc.89z"), FileFormat::TI89, "calc", PatternTiles(3, 9));
  // A set a few tiles short of the limit: pastes, imports and inserts into it
  // meet the limit soon.
  WriteDocument(path("full.t16"), FileFormat::TileFile, "full",
                PatternTiles(TileSet::kMaxTiles - 5, 13));
  QByteArray cut;
  {
    WriteDocument(path("short.t16"), FileFormat::TileFile, "short", PatternTiles(2, 3));
    QFile file(at("short.t16"));
    file.open(QIODevice::ReadOnly);
    cut = file.readAll();
  }
  // The document written above loses its last ten bytes, so it begins properly and ends too soon.
  WriteBytes(at("short.t16"), cut.left(cut.size() - 10));
  // The folder takes its three files before its mode becomes 0555, which stops ordinary users from
  // creating any in it.
  QDir(root).mkdir(QStringLiteral("ro"));
  WriteDocument(path("ro/locked.t16"), FileFormat::TileFile, "locked", PatternTiles(4, 5));
  WriteDocument(path("ro/locked.89z"), FileFormat::TI89, "locked", PatternTiles(2, 11));
  NoisePicture(32, 16, 5, false).save(at("ro/pic.png"));
  // Read-only files: refused by the editor itself, for root as for anyone.
  for (const char* name : {"ro/locked.t16", "ro/locked.89z", "ro/pic.png"}) {
    ::chmod(path(name).c_str(), 0444);
  }
  ::chmod(path("ro").c_str(), 0555);
}

std::map<QString, FileState> ListFolder(const QString& root) {
  std::map<QString, FileState> files;
  // Hidden entries are listed too, or a leftover dot file would go unseen.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    // This describes a link itself, not its target. A file gone since the listing is skipped.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) continue;
    // Time is held in nanoseconds: 2 s and 5 ns give 2000000005. The inode can show that a file
    // was replaced even when time and size agree.
    files[QDir(root).relativeFilePath(path)] = {
        st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
        static_cast<std::int64_t>(st.st_size)};
  }
  return files;
}

}  // namespace kestrova::soak
