// Tilesets for the Tiled map editor, checked with Tiled itself: tiled loads
// each tileset and writes it out again as JSON, and tmxrasterizer draws a map
// made of its tiles.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/errors.h"
#include "kestrova/pictures.h"
#include "picture_helpers.h"

namespace kestrova {
namespace {

using testing::PatternTiles;
using testing::TempDir;

// Runs one of Tiled's programs without a display, keeping its settings and
// runtime files in a folder of the test's own.
testing::ProgramRun RunTiled(const std::vector<std::string>& args, const TempDir& home) {
  const testing::ProgramRun run =
      testing::RunProgram(args, {"QT_QPA_PLATFORM=offscreen", "HOME=" + home.Dir(),
                                 "XDG_CONFIG_HOME=" + home.Dir(), "XDG_RUNTIME_DIR=" + home.Dir()});
  EXPECT_EQ(run.exitCode, 0) << testing::Joined(args) << "\n" << run.err;
  return run;
}

QJsonObject ReadJson(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(
      reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  return document.object();
}

// Tiled reads back the name (escaped in the file), the tile size, the columns
// and the picture beside the .tsx; the picture is the sheet at scale 1, a set
// smaller than a row in a row of just its tiles. The file's tilecount is the
// number of tiles; Tiled itself counts the cells of the picture it could
// load (and none of one it could not), so its count shows the picture was
// found.
TEST(TiledTileset, TiledReadsItBack) {
  ASSERT_PROGRAM(TILED_PROGRAM, "tiled");
  struct Case {
    const char* file;
    const char* png;
    std::string name;
    std::size_t tiles;
    int columns;
    int sheetColumns, cells, width, height;
  };
  const Case cases[] = {
      {"set.tsx", "set.png", "tiles", 7, 3, 3, 9, 48, 48},
      {"my tiles & more #1.tsx", "my tiles & more #1.png", "a & b <c> \"d\" 'e' > f", 4, 4, 4, 4,
       64, 16},
      {"grüße", "grüße.png", "Grüße ✓\ttab\nline\r", 1, 1, 1, 1, 16, 16},
      {"wide.tsx", "wide.png", "", 3, 16, 3, 3, 48, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    const std::vector<Tile> tiles = PatternTiles(c.tiles, 3);
    const std::string tsx = dir.Path(c.file);
    WriteTiledTileset(tsx, c.name, tiles, c.columns);
    EXPECT_EQ(TiledSheetPath(tsx), dir.Path(c.png));
    EXPECT_EQ(testing::ReadBytes(dir.Path(c.png)), EncodeSheetPng(tiles, c.sheetColumns, 1));
    const std::vector<std::uint8_t> xml = testing::ReadBytes(tsx);
    EXPECT_NE(
        std::string(xml.begin(), xml.end()).find(" tilecount=\"" + std::to_string(c.tiles) + "\" "),
        std::string::npos);

    const std::string json = dir.Path("out.json");
    RunTiled({TILED_PROGRAM, "--export-tileset", "json", tsx, json}, dir);
    const QJsonObject tileset = ReadJson(json);
    EXPECT_EQ(tileset.value("name").toString().toStdString(), c.name);
    EXPECT_EQ(tileset.value("tilewidth").toInt(), 16);
    EXPECT_EQ(tileset.value("tileheight").toInt(), 16);
    EXPECT_EQ(tileset.value("tilecount").toInt(), c.cells);
    EXPECT_EQ(tileset.value("columns").toInt(), c.sheetColumns);
    EXPECT_EQ(tileset.value("image").toString().toStdString(), c.png);
    EXPECT_EQ(tileset.value("imagewidth").toInt(), c.width);
    EXPECT_EQ(tileset.value("imageheight").toInt(), c.height);
    EXPECT_EQ(tileset.value("margin").toInt(), 0);
    EXPECT_EQ(tileset.value("spacing").toInt(), 0);
  }
}

// A map of the tileset's tiles, some twice, and empty cells: tmxrasterizer
// draws each tile pixel for pixel in the palette colours.
TEST(TiledTileset, TmxRasterizerDrawsAMapOfItsTiles) {
  ASSERT_PROGRAM(TMXRASTERIZER_PROGRAM, "tiled");
  TempDir dir;
  const std::vector<Tile> tiles = PatternTiles(7, 11);
  WriteTiledTileset(dir.Path("tiles.tsx"), "tiles", tiles, 3);

  // Global ids: 0 is an empty cell, n the tileset's tile n - 1.
  constexpr int kWidth = 5, kHeight = 3;
  const int gids[kHeight][kWidth] = {{1, 2, 3, 4, 5}, {6, 7, 0, 7, 1}, {3, 0, 5, 5, 2}};
  std::string csv;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      csv += std::to_string(gids[y][x]);
      if (x + 1 < kWidth || y + 1 < kHeight) csv += ",";
    }
    csv += "\n";
  }
  {
    std::ofstream map(dir.Path("map.tmx"));
    map << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
        << kWidth << "\" height=\"" << kHeight
        << "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" "
           "nextobjectid=\"1\">\n"
           " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n"
           " <layer id=\"1\" name=\"Tiles\" width=\""
        << kWidth << "\" height=\"" << kHeight << "\">\n  <data encoding=\"csv\">\n"
        << csv << "</data>\n </layer>\n</map>\n";
  }
  const std::string drawn = dir.Path("map.png");
  RunTiled({TMXRASTERIZER_PROGRAM, dir.Path("map.tmx"), drawn}, dir);

  const QImage image = QImage(QString::fromStdString(drawn)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(16 * kWidth, 16 * kHeight));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int gid = gids[y / 16][x / 16];
      const QRgb got = image.pixel(x, y);
      if (gid == 0) {
        ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
        continue;
      }
      const Rgb rgb = Palette[GetPixel(tiles[static_cast<std::size_t>(gid - 1)], x % 16, y % 16)];
      ASSERT_EQ(got, qRgb(rgb.r, rgb.g, rgb.b)) << x << "," << y << " of tile " << gid - 1;
    }
  }
}

// What XML cannot hold is refused, and so is a tile count the picture does
// not fit: more tiles than cells, or a last row with none.
TEST(TiledTileset, EncoderRefusesWhatTiledWouldReadOtherwise) {
  EXPECT_NO_THROW(EncodeTiledTileset("ok", 6, 3, "ok.png", 48, 32));
  EXPECT_NO_THROW(EncodeTiledTileset("ok", 4, 3, "ok.png", 48, 32));
  for (const char* name : {"\xff", "a\xc0\xaf", "\xed\xa0\x80", "\xe2\x9c", "\x01", "bell\a",
                           "\xef\xbf\xbe", "\xf4\x90\x80\x80"}) {
    EXPECT_THROW(EncodeTiledTileset(name, 6, 3, "ok.png", 48, 32), std::invalid_argument)
        << ::testing::PrintToString(std::string(name));
    EXPECT_THROW(EncodeTiledTileset("ok", 6, 3, std::string(name) + ".png", 48, 32),
                 std::invalid_argument);
  }
  struct Size {
    std::size_t tiles;
    int columns, width, height;
  };
  for (const Size& s :
       {Size{3, 3, 48, 32}, Size{7, 3, 48, 32}, Size{6, 3, 32, 32}, Size{6, 3, 48, 40},
        Size{6, 0, 48, 32}, Size{0, 3, 0, 0}, Size{6, 3, 48, 0}}) {
    EXPECT_THROW(EncodeTiledTileset("ok", s.tiles, s.columns, "ok.png", s.width, s.height),
                 std::invalid_argument)
        << s.tiles << " tiles, " << s.columns << " columns, " << s.width << " x " << s.height;
  }
}

// A refused tileset writes nothing; the picture goes first, so a tileset that
// could not get its picture is not written either.
TEST(TiledTileset, WritesNothingWhenRefused) {
  TempDir dir;
  const std::vector<Tile> tiles = PatternTiles(4);
  EXPECT_THROW(WriteTiledTileset(dir.Path("sheet.png"), "tiles", tiles, 2), std::invalid_argument);
  EXPECT_THROW(WriteTiledTileset(dir.Path("set.tsx"), "tiles", tiles, 0), std::invalid_argument);
  EXPECT_THROW(WriteTiledTileset(dir.Path("set.tsx"), "tiles", {}, 2), std::invalid_argument);
  EXPECT_THROW(WriteTiledTileset(dir.Path("set.tsx"), "\x02", tiles, 2), std::invalid_argument);
  EXPECT_THROW(WriteTiledTileset(dir.Path("set.tsx"), "tiles", PatternTiles(1025), 1),
               std::invalid_argument);
  EXPECT_TRUE(testing::ListDir(dir.Dir()).empty());
}

// The picture and the tileset are written both or neither: when either
// cannot be written, neither is, and a picture already there stays as it was.
TEST(TiledTileset, WritesBothFilesOrNeither) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    const char* failing;  // the file the error names
    const char* message;
  };
  const auto old = [](const TempDir& d, const char* name) {
    testing::WriteBytes(d.Path(name), std::vector<std::uint8_t>{'o', 'l', 'd'});
  };
  const Case cases[] = {
      {"a folder named like the picture",
       [](const TempDir& d) { ::mkdir(d.Path("set.png").c_str(), 0755); }, "set.png",
       "Is a directory"},
      {"a folder named like the tileset",
       [](const TempDir& d) { ::mkdir(d.Path("set.tsx").c_str(), 0755); }, "set.tsx",
       "Is a directory"},
      {"a read-only tileset",
       [&](const TempDir& d) {
         old(d, "set.tsx");
         ::chmod(d.Path("set.tsx").c_str(), 0444);
       },
       "set.tsx", "The file is read-only"},
      {"a read-only tileset and a picture",
       [&](const TempDir& d) {
         old(d, "set.png");
         old(d, "set.tsx");
         ::chmod(d.Path("set.tsx").c_str(), 0444);
       },
       "set.tsx", "The file is read-only"},
      {"a tileset that is a link to its picture",
       [&](const TempDir& d) {
         old(d, "set.png");
         ::symlink("set.png", d.Path("set.tsx").c_str());
       },
       "set.tsx", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.prepare(dir);
    const std::vector<std::string> before = testing::ListDir(dir.Dir());
    try {
      WriteTiledTileset(dir.Path("set.tsx"), "tiles", PatternTiles(4), 2);
      ADD_FAILURE() << "written";
    } catch (const FileError& error) {
      EXPECT_EQ(error.Path(), dir.Path(c.failing));
      EXPECT_EQ(std::string(error.what()),
                c.message ? c.message : "It is the same file as \"" + dir.Path("set.png") + "\"");
    }
    EXPECT_EQ(testing::ListDir(dir.Dir()), before);
    for (const std::string& name : before) {
      struct stat st {};
      if (::stat(dir.Path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        EXPECT_EQ(testing::ReadBytes(dir.Path(name)), (std::vector<std::uint8_t>{'o', 'l', 'd'}))
            << name;
      }
    }
  }
}

}  // namespace
}  // namespace kestrova
