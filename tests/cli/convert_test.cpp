// Runs the built kestrova-convert and checks its output files, messages and
// exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/document.h"
#include "kestrova/file_format.h"
#include "kestrova/source_export.h"
#include "kestrova/tile_file.h"
#include "kestrova/variable_file.h"

namespace kestrova {
namespace {

using testing::ListDir;
using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

struct Outcome {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out, err;
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// Runs a program with the given arguments. Its output stays small, so
// reading one pipe to its end before the other cannot block it.
Outcome RunProgram(std::string program, const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    ::close(err[0]);
    ::close(err[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome run;
  run.out = Drain(out[0]);
  run.err = Drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

Outcome Convert(const std::vector<std::string>& args) {
  return RunProgram(KESTROVA_CONVERT, args);
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class Converter : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = dir_.Path("in.t16");
    WriteTileFile(input_, "sprites", tiles_);
  }

  // The converter failed with one line on stderr that holds `message`, and
  // the folder holds nothing new.
  void ExpectRefused(const Outcome& run, const std::string& message) {
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, -1) << "crashed";
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(ListDir(dir_.Dir()), std::vector<std::string>{"in.t16"});
  }

  TempDir dir_;
  std::vector<Tile> tiles_ = PatternTiles(6, 30);
  std::string input_;
};

TEST_F(Converter, WritesTheSameBytesAsTheLibrary) {
  struct Case {
    const char* output;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"out.t16", EncodeTileFile("sprites", tiles_)},
      {"OUT.T16", EncodeTileFile("sprites", tiles_)},
      {"out.89z", EncodeVariableFile(kSignatureTI89, "sprites", tiles_)},
      {"OUT.89Z", EncodeVariableFile(kSignatureTI89, "sprites", tiles_)},
      {"out.9xz", EncodeVariableFile(kSignatureTI92Plus, "sprites", tiles_)},
      {"Out.9Xz", EncodeVariableFile(kSignatureTI92Plus, "sprites", tiles_)},
      {"out.v2y", EncodeVariableFile(kSignatureTI92Plus, "sprites", tiles_)},
      {"OUT.V2Y", EncodeVariableFile(kSignatureTI92Plus, "sprites", tiles_)},
  };
  for (const Case& c : cases) {
    const std::string output = dir_.Path(c.output);
    const Outcome run = Convert({input_, output});
    EXPECT_EQ(run.status, 0) << c.output << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.output;
    EXPECT_EQ(ReadBytes(output), c.expected) << c.output;
    std::filesystem::remove(output);
  }
}

TEST_F(Converter, NameOptionReplacesTheStoredName) {
  struct Case {
    std::vector<std::string> args;
    const char* output;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {{"--name", "hero2"}, "a.89z", EncodeVariableFile(kSignatureTI89, "hero2", tiles_)},
      {{"--name=Walls"}, "a.v2y", EncodeVariableFile(kSignatureTI92Plus, "Walls", tiles_)},
      {{"--name", "abcdefgh"}, "a.t16", EncodeTileFile("abcdefgh", tiles_)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(input_);
    args.push_back(dir_.Path(c.output));
    const Outcome run = Convert(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_.Path(c.output)), c.expected) << c.output;
    std::filesystem::remove(dir_.Path(c.output));
  }
  // The option may come after the paths too.
  const Outcome run = Convert({input_, dir_.Path("b.9xz"), "--name", "late"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir_.Path("b.9xz")), EncodeVariableFile(kSignatureTI92Plus, "late", tiles_));
}

TEST_F(Converter, RefusesABadName) {
  struct Case {
    const char* name;
    std::string message;
  };
  const Case cases[] = {
      {"", "The variable's name must be at least one char."},
      {"9abc", "The variable name \"9abc\" must start with a letter."},
      {"abcdefghi", "The variable name \"abcdefghi\" is longer than 8 characters."},
      {"a_b", "The variable name \"a_b\" may hold only letters and digits."},
      {"ab c", "The variable name \"ab c\" may hold only letters and digits."},
      {"caf\xC3\xA9", "The variable name \"caf\xC3\xA9\" may hold only letters and digits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* output : {"out.89z", "out.t16"}) {
      const Outcome run = Convert({"--name", c.name, input_, dir_.Path(output)});
      ExpectRefused(run, c.message);
      EXPECT_EQ(run.err, "kestrova-convert: " + c.message + "\n");
    }
  }
}

// A wrong command line, as any other: exit status 2 and the --help line.
TEST_F(Converter, RefusesAnUnknownOutputType) {
  for (const char* output : {"out.txt", "out", "out.89", "out.t16.bak", "out.jpg"}) {
    SCOPED_TRACE(output);
    const Outcome run = Convert({input_, dir_.Path(output)});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "kestrova-convert: Unknown output type for \"" + dir_.Path(output) +
                           "\": use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.\nTry "
                           "'kestrova-convert --help'.\n");
    EXPECT_EQ(ListDir(dir_.Dir()), std::vector<std::string>{"in.t16"});
  }
}

TEST_F(Converter, RefusesTooManyTilesForACalculatorOnly) {
  const std::string big = dir_.Path("big.t16");
  WriteTileFile(big, "big", PatternTiles(1024));
  const std::string previous = dir_.Path("prev.89z");
  WriteDocument(previous, FileFormat::TI89, "prev", tiles_);
  const std::vector<std::uint8_t> before = ReadBytes(previous);

  for (const char* output : {"new.89z", "new.9xz", "new.v2y", "prev.89z"}) {
    const Outcome run = Convert({big, dir_.Path(output)});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_EQ(run.err,
              "kestrova-convert: A calculator variable holds at most 1023 tiles; this set has "
              "1024.\n")
        << output;
  }
  EXPECT_EQ(ReadBytes(previous), before);
  EXPECT_EQ(ListDir(dir_.Dir()), (std::vector<std::string>{"big.t16", "in.t16", "prev.89z"}));

  const Outcome run = Convert({big, dir_.Path("copy.t16")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir_.Path("copy.t16")), ReadBytes(big));
}

// The tile file's own name goes out byte for byte into a tile file, as the
// editor writes it; a calculator file takes it only if a calculator does.
TEST_F(Converter, ChecksTheStoredNameForCalculatorFilesOnly) {
  struct Case {
    std::string stored;
    std::string message;
  };
  const Case cases[] = {
      {"9abc", "The variable name \"9abc\" must start with a letter."},
      {"a_b", "The variable name \"a_b\" may hold only letters and digits."},
      {"\xE9t\xE9", "The variable name \"\xE9t\xE9\" must start with a letter."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteTileFile(input_, c.stored, tiles_);
    for (const char* output : {"out.89z", "out.9xz", "out.v2y"}) {
      const std::string message =
          c.message + " It is the name stored in \"" + input_ + "\": give another with --name.";
      const Outcome run = Convert({input_, dir_.Path(output)});
      ExpectRefused(run, message);
      EXPECT_EQ(run.err, "kestrova-convert: " + message + "\n");
    }
    Outcome run = Convert({input_, dir_.Path("copy.t16")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_.Path("copy.t16")), EncodeTileFile(c.stored, tiles_));
    std::filesystem::remove(dir_.Path("copy.t16"));
    // --name stands in for it.
    run = Convert({"--name", "given", input_, dir_.Path("out.89z")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(dir_.Path("out.89z")), EncodeVariableFile(kSignatureTI89, "given", tiles_));
    std::filesystem::remove(dir_.Path("out.89z"));
  }
}

// Every failure to read or write is one line that names the file; reading
// errors say open, writing errors say save. Nothing is written.
TEST_F(Converter, NamesTheFileThatFailed) {
  WriteBytes(dir_.Path("short.t16"), std::vector<std::uint8_t>(20, 0x01));
  WriteDocument(dir_.Path("game.89z"), FileFormat::TI89, "game", tiles_);
  std::vector<std::uint8_t> otherType = ReadBytes(dir_.Path("game.89z"));
  otherType[72] = 0x0C;
  WriteBytes(dir_.Path("game.89z"), otherType);
  ASSERT_EQ(::mkfifo(dir_.Path("fifo.t16").c_str(), 0644), 0);
  WriteDocument(dir_.Path("locked.89z"), FileFormat::TI89, "locked", tiles_);
  ASSERT_EQ(::chmod(dir_.Path("locked.89z").c_str(), 0444), 0);
  const std::string tileset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset name=\"t\"/>\n";
  WriteBytes(dir_.Path("set.tsx"), std::vector<std::uint8_t>(tileset.begin(), tileset.end()));
  const std::vector<std::string> before = ListDir(dir_.Dir());
  const std::vector<std::uint8_t> locked = ReadBytes(dir_.Path("locked.89z"));
  auto q = [](const std::string& path) { return '"' + path + '"'; };

  struct Case {
    std::string input, output;
    std::string message;
  };
  const Case cases[] = {
      {dir_.Path("missing.t16"), dir_.Path("out.89z"),
       "Could not open " + q(dir_.Path("missing.t16")) + ": No such file or directory."},
      {dir_.Dir(), dir_.Path("out.89z"), "Could not open " + q(dir_.Dir()) + ": Is a directory."},
      {dir_.Path("fifo.t16"), dir_.Path("out.89z"),
       "Could not open " + q(dir_.Path("fifo.t16")) + ": Not a regular file."},
      {dir_.Path("short.t16"), dir_.Path("out.89z"),
       "Bad file size: " + q(dir_.Path("short.t16")) + "."},
      {dir_.Path("set.tsx"), dir_.Path("out.89z"),
       "Could not open " + q(dir_.Path("set.tsx")) +
           ": The file is not a tile file, a calculator file or a picture Kestrova reads."},
      {dir_.Path("game.89z"), dir_.Path("out.t16"),
       "Could not open " + q(dir_.Path("game.89z")) +
           ": The variable is of type 0x0C, not a tile set (0x1C)."},
      {input_, dir_.Path("absent/out.89z"),
       "Could not save " + q(dir_.Path("absent/out.89z")) + ": No such file or directory."},
      {input_, dir_.Path("locked.89z"),
       "Could not save " + q(dir_.Path("locked.89z")) + ": The file is read-only."},
      {input_, dir_.Path("fifo.t16"),
       "Could not save " + q(dir_.Path("fifo.t16")) + ": Not a regular file."},
  };
  for (const Case& c : cases) {
    const Outcome run = Convert({c.input, c.output});
    EXPECT_EQ(run.status, 1) << c.message;
    EXPECT_EQ(run.err, "kestrova-convert: " + c.message + "\n");
    EXPECT_EQ(ListDir(dir_.Dir()), before) << c.message;
  }
  EXPECT_EQ(ReadBytes(dir_.Path("locked.89z")), locked);
}

// A fault library preloaded into the converters run while it lives (ahead of
// a sanitizer's runtime, which is told to allow that).
struct Preload {
  explicit Preload(const char* library) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    savedAsan = asan ? std::optional<std::string>(asan) : std::nullopt;
    ::setenv("LD_PRELOAD", library, 1);
    ::setenv(
        "ASAN_OPTIONS",
        ((asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0").c_str(), 1);
  }
  ~Preload() {
    ::unsetenv("LD_PRELOAD");
    savedAsan ? ::setenv("ASAN_OPTIONS", savedAsan->c_str(), 1) : ::unsetenv("ASAN_OPTIONS");
  }
  Preload(const Preload&) = delete;
  Preload& operator=(const Preload&) = delete;
  std::optional<std::string> savedAsan;
};

// An output whose folder the system cannot flush after the rename is in
// place: the converter succeeds, with a warning line instead of silence.
TEST_F(Converter, AnOutputTheSystemCannotConfirmIsStillWritten) {
  struct Case {
    const char* output;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"out.89z", EncodeVariableFile(kSignatureTI89, "sprites", tiles_)},
      {"out.t16", EncodeTileFile("sprites", tiles_)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string output = dir_.Path(c.output);
    Outcome run;
    {
      const Preload preload(KESTROVA_FOLDER_FLUSH_FAULT);
      run = Convert({input_, output});
    }
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "kestrova-convert: warning: \"" + output +
                           "\" was written, but the system could not confirm that it is on "
                           "disk: Input/output error.\n");
    EXPECT_EQ(ReadBytes(output), c.expected);
  }
  // Without the fault it says nothing.
  const Outcome run = Convert({input_, dir_.Path("out.t16")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

// Every input kind goes to every output kind; the round trips through a
// calculator file and a picture sheet give the same tiles back, and the
// source is the library's.
TEST_F(Converter, RoundTripsThroughEveryFormat) {
  struct Case {
    const char* via;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"via.89z", {}},
      {"via.v2y", {}},
      {"via.png", {}},
      {"via.png", {"--columns", "4", "--scale", "3"}},
      {"VIA.PNG", {"--columns=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.via);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {input_, dir_.Path(c.via)});
    Outcome run = Convert(args);
    ASSERT_EQ(run.status, 0) << run.err;
    run = Convert({"--name", "back", dir_.Path(c.via), dir_.Path("back.t16")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadTileFile(dir_.Path("back.t16")).tiles, tiles_);
  }
  // A calculator file keeps its name through a tile file.
  ASSERT_EQ(Convert({dir_.Path("via.89z"), dir_.Path("named.t16")}).status, 0);
  EXPECT_EQ(ReadTileFile(dir_.Path("named.t16")).name, "sprites");

  // Source: the variable name is the symbol unless --symbol says otherwise.
  for (auto [file, kind] : {std::pair{"a.h", SourceKind::CHeader},
                            {"a.s", SourceKind::GnuAssembly},
                            {"a.asm", SourceKind::A68kAssembly}}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(Convert({input_, dir_.Path(file)}).status, 0);
    const std::string text = EncodeSource(kind, "sprites", tiles_, SourceLayout::Separate);
    EXPECT_EQ(ReadBytes(dir_.Path(file)), std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_EQ(
        Convert({"--symbol", "hero", "--layout", "interleaved", input_, dir_.Path(file)}).status,
        0);
    const std::string other = EncodeSource(kind, "hero", tiles_, SourceLayout::Interleaved);
    EXPECT_EQ(ReadBytes(dir_.Path(file)), std::vector<std::uint8_t>(other.begin(), other.end()));
  }
}

// A tile file's name may start as a picture does: "BM" and "P1".."P6" as a
// BMP and the portable bitmaps, "GIF87a" and "GIF89a" as a GIF, the bytes of a
// PNG's or a JPEG's signature. A file whose size is exactly 10 + 64 x its
// count is a tile file all the same.
TEST_F(Converter, TileFilesWhoseNamesStartLikeAPictureAreTileFiles) {
  for (const char* name : {"BMAP", "P1", "P6TILES", "BM", "GIF87a", "GIF89a", "\x89PNG\r\n\x1a\n",
                           "\xFF\xD8\xFF\xE0"}) {
    SCOPED_TRACE(name);
    const std::string input = dir_.Path("odd.t16"), output = dir_.Path("odd copy.t16");
    WriteTileFile(input, name, tiles_);
    const Outcome run = Convert({input, output});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadBytes(output), EncodeTileFile(name, tiles_));
    std::filesystem::remove(input);
    std::filesystem::remove(output);
  }
  // A BMP is still the picture it is: 16 x 16 black pixels, 24 bits each.
  std::vector<std::uint8_t> bmp(54 + 16 * 16 * 3, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 16);
  put32(22, 16);
  bmp[26] = 1;   // planes
  bmp[28] = 24;  // bits per pixel
  const std::string picture = dir_.Path("black.bmp"), output = dir_.Path("black.t16");
  WriteBytes(picture, bmp);
  const Outcome run = Convert({"--name", "black", picture, output});
  ASSERT_EQ(run.status, 0) << run.err;
  Tile black;
  black.fill(0xFF);
  EXPECT_EQ(ReadTileFile(output).tiles, std::vector<Tile>{black});
}

// A picture that stops short is refused with the reason, every time the
// same, and nothing is written: here a BMP of 16 x 16 pixels of 24 bits with
// its last 30 rows of bytes missing.
TEST_F(Converter, RefusesADamagedPicture) {
  std::vector<std::uint8_t> bmp(54 + 16 * 16 * 3, 0x80);
  const auto put32 = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bmp[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
  };
  std::fill(bmp.begin(), bmp.begin() + 54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 16);
  put32(22, 16);
  bmp[26] = 1;   // planes
  bmp[28] = 24;  // bits per pixel
  bmp.resize(bmp.size() - 30 * 16);
  WriteBytes(dir_.Path("cut.bmp"), bmp);
  const std::string message = "kestrova-convert: Could not open \"" + dir_.Path("cut.bmp") +
                              "\": The BMP picture is damaged: the file ends before its last row "
                              "of pixels.\n";
  for (int run = 0; run < 2; ++run) {
    const Outcome outcome = Convert({dir_.Path("cut.bmp"), dir_.Path("out.t16")});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, message);
    EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.t16")));
  }
}

TEST_F(Converter, PicturesAndTheirOptions) {
  // A sheet of four tiles, one blank and one repeated, at scale 1.
  std::vector<Tile> four = {tiles_[0], Tile{}, tiles_[0], tiles_[1]};
  WriteTileFile(dir_.Path("four.t16"), "four", four);
  ASSERT_EQ(Convert({dir_.Path("four.t16"), dir_.Path("four.png")}).status, 0);
  struct Case {
    std::vector<std::string> options;
    std::vector<Tile> tiles;
  };
  const Case cases[] = {
      {{}, four},
      {{"--skip-blank"}, {tiles_[0], tiles_[0], tiles_[1]}},
      {{"--skip-duplicates"}, {tiles_[0], Tile{}, tiles_[1]}},
      {{"--skip-blank", "--skip-duplicates"}, {tiles_[0], tiles_[1]}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--name", "pic", dir_.Path("four.png"), dir_.Path("out.t16")});
    const Outcome run = Convert(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadTileFile(dir_.Path("out.t16")).tiles, c.tiles);
  }
  const auto refused = [&](const std::vector<std::string>& args, const std::string& output,
                           const std::string& message) {
    const std::vector<std::string> before = ListDir(dir_.Dir());
    const Outcome run = Convert(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_.Path(output)));
    EXPECT_EQ(ListDir(dir_.Dir()), before);
  };
  // A symbol no C compiler takes is refused.
  refused({"--symbol", "int", input_, dir_.Path("k.h")}, "k.h", "\"int\"");
}

// A .tsx writes the picture sheet beside it too: the tileset names just the
// tiles, and the sheet gives them back. When either file cannot be written,
// neither is.
TEST_F(Converter, WritesATiledTilesetWithItsSheetOrNothing) {
  Outcome run = Convert({"--columns", "4", input_, dir_.Path("set.tsx")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::uint8_t> xml = ReadBytes(dir_.Path("set.tsx"));
  EXPECT_NE(std::string(xml.begin(), xml.end()).find(" tilecount=\"6\" columns=\"4\""),
            std::string::npos);
  run = Convert({"--name", "back", dir_.Path("set.png"), dir_.Path("back.t16")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadTileFile(dir_.Path("back.t16")).tiles, tiles_);

  WriteBytes(dir_.Path("ro.tsx"), std::vector<std::uint8_t>{'o', 'l', 'd'});
  ASSERT_EQ(::chmod(dir_.Path("ro.tsx").c_str(), 0444), 0);
  ASSERT_EQ(::mkdir(dir_.Path("dir.tsx").c_str(), 0755), 0);
  const std::vector<std::string> before = ListDir(dir_.Dir());
  for (const auto& [output, problem] :
       {std::pair{"ro.tsx", "The file is read-only."}, std::pair{"dir.tsx", "Is a directory."}}) {
    run = Convert({input_, dir_.Path(output)});
    EXPECT_EQ(run.status, 1) << output;
    EXPECT_EQ(run.err,
              "kestrova-convert: Could not save \"" + dir_.Path(output) + "\": " + problem + "\n");
    EXPECT_EQ(ListDir(dir_.Dir()), before) << output;
  }
  EXPECT_EQ(ReadBytes(dir_.Path("ro.tsx")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// A .tsx reached through a link is written where the link leads, and its
// sheet beside it there, under that tileset's name. Without --name the
// tileset takes the input's name: a tile file's own, or one made of a
// picture's file name.
TEST_F(Converter, TilesetsThroughLinksAndTheirNames) {
  ASSERT_EQ(::mkdir(dir_.Path("levels").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("levels/real.tsx", dir_.Path("set.tsx").c_str()), 0);
  Outcome run = Convert({input_, dir_.Path("set.tsx")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ListDir(dir_.Dir()), (std::vector<std::string>{"in.t16", "levels", "set.tsx"}));
  EXPECT_EQ(ListDir(dir_.Path("levels")), (std::vector<std::string>{"real.png", "real.tsx"}));
  std::vector<std::uint8_t> bytes = ReadBytes(dir_.Path("levels/real.tsx"));
  std::string xml(bytes.begin(), bytes.end());
  EXPECT_NE(xml.find("<image source=\"real.png\""), std::string::npos) << xml;
  EXPECT_NE(xml.find(" name=\"sprites\""), std::string::npos) << xml;
  run = Convert({"--name", "back", dir_.Path("levels/real.png"), dir_.Path("back.t16")});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadTileFile(dir_.Path("back.t16")).tiles, tiles_);

  for (const auto& [picture, name] :
       {std::pair{"my-tiles 2.png", "mytiles2"}, std::pair{"2.png", "2"}}) {
    SCOPED_TRACE(picture);
    std::filesystem::copy_file(dir_.Path("levels/real.png"), dir_.Path(picture));
    run = Convert({dir_.Path(picture), dir_.Path("out.tsx")});
    ASSERT_EQ(run.status, 0) << run.err;
    bytes = ReadBytes(dir_.Path("out.tsx"));
    xml.assign(bytes.begin(), bytes.end());
    EXPECT_NE(xml.find(std::string(" name=\"") + name + "\""), std::string::npos) << xml;
  }
}

// A tileset that may not be replaced (another user's in a sticky folder, an
// immutable one) is refused after its picture was renamed into place: the
// picture is put back as it was, and the converter says what failed.
TEST_F(Converter, ATilesetThatCannotBeReplacedLeavesItsPictureAsItWas) {
  const std::vector<std::uint8_t> oldPicture = {'o', 'l', 'd', 'p'}, oldSet = {'o', 'l', 'd', 's'};
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "replacing" : "new picture");
    const std::string picture = dir_.Path("set.png"), tileset = dir_.Path("set.tsx");
    ::unlink(picture.c_str());
    WriteBytes(tileset, oldSet);
    if (existing) WriteBytes(picture, oldPicture);
    const std::vector<std::string> before = ListDir(dir_.Dir());
    Outcome run;
    {
      const Preload preload(KESTROVA_TILESET_RENAME_FAULT);
      run = Convert({input_, tileset});
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "kestrova-convert: Could not save \"" + tileset + "\": Operation not permitted.\n");
    EXPECT_EQ(ListDir(dir_.Dir()), before);
    if (existing) {
      EXPECT_EQ(ReadBytes(picture), oldPicture);
    }
    EXPECT_EQ(ReadBytes(tileset), oldSet);
  }
}

// The input is never replaced: not by the output, however its path is
// spelled or linked to, and not by a tileset's picture sheet. One line says
// so, and nothing is written.
TEST_F(Converter, NeverReplacesItsInput) {
  ASSERT_EQ(Convert({input_, dir_.Path("art.png")}).status, 0);
  ASSERT_EQ(::mkdir(dir_.Path("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("../art.png", dir_.Path("sub/link.png").c_str()), 0);
  ASSERT_EQ(::symlink("in.t16", dir_.Path("link.tsx").c_str()), 0);
  ASSERT_EQ(::link(dir_.Path("art.png").c_str(), dir_.Path("hard.png").c_str()), 0);
  const std::vector<std::string> before = ListDir(dir_.Dir());
  const std::vector<std::uint8_t> art = ReadBytes(dir_.Path("art.png"));
  const std::vector<std::uint8_t> tiles = ReadBytes(input_);
  const auto output = [&](const std::string& path) {
    return "Could not save \"" + path + "\": It is the input file, which is never replaced.";
  };
  const auto sheet = [&](const std::string& tsx, const std::string& png) {
    return "Could not save \"" + tsx + "\": Its picture sheet \"" + png +
           "\" is the input file, which is never replaced.";
  };
  struct Case {
    std::string input, output, message;
  };
  const Case cases[] = {
      {input_, input_, output(input_)},
      {input_, dir_.Path("sub/../in.t16"), output(dir_.Path("sub/../in.t16"))},
      {dir_.Path("art.png"), dir_.Path("sub/link.png"), output(dir_.Path("sub/link.png"))},
      {input_, dir_.Path("link.tsx"), output(dir_.Path("link.tsx"))},
      {dir_.Path("art.png"), dir_.Path("art.tsx"),
       sheet(dir_.Path("art.tsx"), dir_.Path("art.png"))},
      {dir_.Path("sub/link.png"), dir_.Path("art.tsx"),
       sheet(dir_.Path("art.tsx"), dir_.Path("art.png"))},
      {dir_.Path("art.png"), dir_.Path("sub/link.tsx"),
       sheet(dir_.Path("sub/link.tsx"), dir_.Path("sub/link.png"))},
      {dir_.Path("art.png"), dir_.Path("hard.tsx"),
       sheet(dir_.Path("hard.tsx"), dir_.Path("hard.png"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    const Outcome run = Convert({c.input, c.output});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "kestrova-convert: " + c.message + "\n");
    EXPECT_EQ(ListDir(dir_.Dir()), before);
    EXPECT_EQ(ListDir(dir_.Path("sub")), std::vector<std::string>{"link.png"});
    EXPECT_EQ(ReadBytes(dir_.Path("art.png")), art);
    EXPECT_EQ(ReadBytes(input_), tiles);
  }
}

// Without --name (or --symbol), an input with no name of its own (a picture,
// a tile file holding none) gives the output a name made of its file name:
// the letters and digits a variable name takes, or a symbol with underscores
// for the other characters. When none can be made, or the one made (or the
// input's own) is refused, the refusal says what to give.
TEST_F(Converter, NamesMadeOfTheInputsFileName) {
  ASSERT_EQ(Convert({input_, dir_.Path("sheet.png")}).status, 0);
  const std::vector<std::uint8_t> sheet = ReadBytes(dir_.Path("sheet.png"));
  const auto picture = [&](const std::string& name) {
    const std::string path = dir_.Path(name);
    WriteBytes(path, sheet);
    return path;
  };
  const std::string blank = dir_.Path("blank name.t16");
  WriteTileFile(blank, "", tiles_);
  const std::string odd = dir_.Path("odd.t16");
  WriteTileFile(odd, "9abc", tiles_);
  struct Case {
    std::string input;
    const char* output;
    std::string name;  // the name stored, or the symbol; empty when refused
    std::string refusal;
  };
  const std::string giveName = ": give one with --name.";
  const std::string giveSymbol = ": give one with --symbol.";
  const Case cases[] = {
      {picture("my-tiles 2.png"), "a.89z", "mytiles2", ""},
      {picture("my-tiles 2.png"), "a.t16", "mytiles2", ""},
      {picture("my-tiles 2.png"), "a.h", "my_tiles_2", ""},
      {picture("2024_Level__01.png"), "a.v2y", "Level01", ""},
      {picture("2024_Level__01.png"), "a.s", "Level_01", ""},
      {picture("a-very-long-file-name-for-a-picture.png"), "a.9xz", "averylon", ""},
      {picture("a-very-long-file-name-for-a-picture.png"), "a.asm", "a_very_long_file_name_for",
       ""},
      {picture("int.png"), "a.89z", "int", ""},
      {picture("a5.png"), "a.h", "a5", ""},
      {blank, "a.89z", "blanknam", ""},
      {blank, "a.h", "blank_name", ""},
      {picture("2.png"), "a.t16", "", ""},  // a tile file may hold no name
      {picture("2.png"), "a.89z", "",
       "\"" + dir_.Path("2.png") +
           "\" has no variable name, and its file name has no letter to make one of" + giveName},
      {picture("2.png"), "a.h", "",
       "\"" + dir_.Path("2.png") +
           "\" has no variable name, and its file name has no letter to make a symbol of" +
           giveSymbol},
      {picture("int.png"), "a.h", "",
       "The symbol \"int\" is a C keyword. It was made of the input's file name: give a symbol "
       "with --symbol."},
      {picture("a5.png"), "a.s", "",
       "The symbol \"a5\" is the name of a 68k register, which the assemblers do not take as a "
       "label. It was made of the input's file name: give a symbol with --symbol."},
      {odd, "a.h", "",
       "The symbol \"9abc\" must start with a letter. It is the variable name stored in \"" + odd +
           "\": give a symbol with --symbol."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    const std::string output = dir_.Path(c.output);
    const Outcome run = Convert({c.input, output});
    if (!c.refusal.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "kestrova-convert: " + c.refusal + "\n");
      EXPECT_FALSE(std::filesystem::exists(output));
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string extension = output.substr(output.rfind('.'));
    if (extension == ".h" || extension == ".s" || extension == ".asm") {
      const std::vector<std::uint8_t> bytes = ReadBytes(output);
      const std::string text(bytes.begin(), bytes.end());
      EXPECT_NE(text.find(c.name + "_COUNT "), std::string::npos) << text.substr(0, 400);
    } else {
      EXPECT_EQ(ReadDocument(output).name, c.name);
    }
    std::filesystem::remove(output);
  }
}

// Every refusal is one line on standard error, naming what is wrong and
// what is allowed; a wrong command line adds the line pointing to --help.
// Control characters in what it shows are written as \xNN. Nothing is
// written and the exit status is not 0.
TEST_F(Converter, EveryRefusalIsOneLine) {
  const std::string png = dir_.Path("a.png"), h = dir_.Path("a.h"), t16 = dir_.Path("a.t16");
  const std::string lineFeed = dir_.Path("two\nlines.t16");
  struct Case {
    std::vector<std::string> args;
    std::string message;
    bool usage;  // a wrong command line: exit status 2 and the --help line
  };
  const Case cases[] = {
      {{}, "Give an input file and an output file.", true},
      {{input_}, "Give an input file and an output file.", true},
      {{input_, t16, dir_.Path("b.t16")}, "Give an input file and an output file.", true},
      {{"--frobnicate", input_, t16}, "Unknown option \"--frobnicate\".", true},
      {{input_, t16, "--name"}, "--name needs a value.", true},
      {{input_, h, "--symbol"}, "--symbol needs a value.", true},
      {{"--columns", "99999", input_, png},
       "--columns takes a number from 1 to 1024, not \"99999\".",
       true},
      {{"--columns=0", input_, png}, "--columns takes a number from 1 to 1024, not \"0\".", true},
      {{"--columns", "x", input_, png},
       "--columns takes a number from 1 to 1024, not \"x\".",
       true},
      {{"--scale", "9", input_, png}, "--scale takes a number from 1 to 8, not \"9\".", true},
      {{"--layout", "diagonal", input_, h},
       "--layout takes separate or interleaved, not \"diagonal\".",
       true},
      {{"--columns", "4", input_, t16},
       "--columns does not apply to a .t16 output, only to .png and .tsx.",
       true},
      {{"--columns", "4", input_, h},
       "--columns does not apply to a .h output, only to .png and .tsx.",
       true},
      {{"--scale", "2", input_, dir_.Path("a.tsx")},
       "--scale does not apply to a .tsx output, only to .png (a tileset's picture is at the "
       "tiles' own size).",
       true},
      {{"--symbol", "hero", input_, dir_.Path("a.89z")},
       "--symbol does not apply to a .89z output, only to .h, .s and .asm.",
       true},
      {{"--layout", "interleaved", input_, dir_.Path("A.PNG")},
       "--layout does not apply to a .png output, only to .h, .s and .asm.",
       true},
      {{"--name", "hero", input_, png},
       "--name does not apply to a .png output, only to .t16, .89z, .9xz, .v2y, .tsx, .h, .s "
       "and .asm.",
       true},
      {{"--name", "hero", "--symbol", "hero", input_, dir_.Path("a.s")},
       "--name does not apply to a .s output given --symbol: the symbol names everything in it.",
       true},
      {{"--skip-blank", input_, png},
       "--skip-blank applies only to a picture input; \"" + input_ + "\" is a tile file.",
       true},
      {{"--skip-duplicates", input_, h},
       "--skip-duplicates applies only to a picture input; \"" + input_ + "\" is a tile file.",
       true},
      {{input_, dir_.Path("a\x01.txt")},
       "Unknown output type for \"" + dir_.Path("a\\x01.txt") +
           "\": use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.",
       true},
      {{lineFeed, t16},
       "Could not open \"" + dir_.Path("two\\x0Alines.t16") + "\": No such file or directory.",
       false},
      {{"--name", "a\nb", input_, t16},
       "The variable name \"a\\x0Ab\" may hold only letters and digits.",
       false},
      {{"--symbol", "a\tb", input_, h},
       "The symbol \"a\\x09b\" may hold only ASCII letters, digits and underscores.",
       false},
      // The line breaks of Unicode outside ASCII, byte by byte: U+0085 (and
      // the other C1 controls), U+2028 and U+2029.
      {{dir_.Path("next\u0085line.t16"), t16},
       "Could not open \"" + dir_.Path("next\\xC2\\x85line.t16") + "\": No such file or directory.",
       false},
      {{"--name", "a\u2028b", input_, t16},
       "The variable name \"a\\xE2\\x80\\xA8b\" may hold only letters and digits.",
       false},
      {{"--symbol", "s\u2029\u0080", input_, h},
       "The symbol \"s\\xE2\\x80\\xA9\\xC2\\x80\" may hold only ASCII letters, digits and "
       "underscores.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome run = Convert(c.args);
    EXPECT_EQ(run.status, c.usage ? 2 : 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kestrova-convert: " + c.message + "\n" +
                           (c.usage ? "Try 'kestrova-convert --help'.\n" : ""));
    EXPECT_EQ(ListDir(dir_.Dir()), std::vector<std::string>{"in.t16"});
  }
}

// Damaged pictures of every kind, cut short in their header, in their data
// and near their end, give the converter's one line and nothing of the
// picture libraries' own text (libpng prints its errors itself, Qt's JPEG
// reader its warnings). A cut header and a cut PNG are refused; what the
// libraries still decode of the others converts without a word.
TEST_F(Converter, DamagedPicturesGiveOneLine) {
  const std::string magick = IMAGEMAGICK_CONVERT;
  ASSERT_TRUE(!magick.empty() && magick.find("NOTFOUND") == std::string::npos)
      << "ImageMagick's convert is missing (install imagemagick)";
  for (const char* type : {"png", "bmp", "gif", "jpg"}) {
    SCOPED_TRACE(type);
    const std::string whole = dir_.Path(std::string("whole.") + type);
    const Outcome made =
        RunProgram(magick, {"-size", "64x48", "-seed", "7", "plasma:fractal", whole});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::vector<std::uint8_t> bytes = ReadBytes(whole);
    std::filesystem::remove(whole);
    const std::size_t size = bytes.size();
    const bool png = std::string_view(type) == "png";
    struct Cut {
      std::size_t keep;
      bool refused;
    };
    for (const Cut cut :
         {Cut{12, true}, Cut{size / 3, png}, Cut{size / 2, png}, Cut{size - 16, png}}) {
      SCOPED_TRACE(cut.keep);
      const std::string damaged = dir_.Path(std::string("damaged.") + type);
      WriteBytes(damaged, std::vector<std::uint8_t>(bytes.begin(),
                                                    bytes.begin() + static_cast<long>(cut.keep)));
      const std::string output = dir_.Path("out.t16");
      const Outcome run = Convert({damaged, output});
      if (run.status == 0 && !cut.refused) {
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("kestrova-convert: Could not open \"" + damaged + "\": ", 0), 0u)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(output));
      }
      std::filesystem::remove(output);
      std::filesystem::remove(damaged);
    }
  }
}

TEST_F(Converter, HelpAndVersion) {
  for (const char* option : {"--help", "-h"}) {
    const Outcome run = Convert({option});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Usage: kestrova-convert"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
  // The version is the project's, from the top CMakeLists.txt.
  const Outcome run = Convert({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "kestrova-convert " KESTROVA_PROJECT_VERSION "\n");
  // Options end at the first answer: nothing is converted.
  EXPECT_EQ(Convert({input_, dir_.Path("a.t16"), "--help"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("a.t16")));
}

// The messages and the help come in the first of the user's languages that
// has a translation (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), as in any Qt
// program, without the C library's locales generated; otherwise in English,
// byte for byte as before.
TEST_F(Converter, SpeaksTheUsersLanguage) {
  const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  struct Case {
    std::vector<std::string> settings;  // NAME=VALUE, the others unset
    std::string refusal, tryHelp, usage;
  };
  const std::string output = dir_.Path("a\\x01.txt");  // as the message shows it
  constexpr char kNbsp[] = "\u00a0";
  const std::string frRefusal = std::string("Type de sortie inconnu pour «") + kNbsp + output +
                                kNbsp + "»" + kNbsp +
                                ": utilisez .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s ou .asm.";
  const std::string frTry =
      std::string("Essayez «") + kNbsp + "kestrova-convert --help" + kNbsp + "».";
  const std::string frUsage = std::string("Utilisation") + kNbsp + ": kestrova-convert";
  const std::string enRefusal = "Unknown output type for \"" + output +
                                "\": use .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s or .asm.";
  const std::string enTry = "Try 'kestrova-convert --help'.";
  const std::string enUsage = "Usage: kestrova-convert [options] INPUT OUTPUT\n";
  const Case cases[] = {
      {{"LANGUAGE=fr", "LANG=fr_FR.UTF-8"}, frRefusal, frTry, frUsage},
      {{"LANG=fr_FR.UTF-8"}, frRefusal, frTry, frUsage},
      // The first language with a translation.
      {{"LANGUAGE=es:fr", "LANG=es_ES.UTF-8"}, frRefusal, frTry, frUsage},
      {{"LC_ALL=de_DE.UTF-8", "LANG=fr_FR.UTF-8"},
       "Unbekannter Ausgabetyp für „" + output +
           "“: Verwenden Sie .t16, .89z, .9xz, .v2y, .png, .tsx, .h, .s oder .asm.",
       "Versuchen Sie „kestrova-convert --help“.",
       "Aufruf: kestrova-convert [Optionen] INPUT OUTPUT\n"},
      {{"LANGUAGE=", "LC_ALL=C.UTF-8"}, enRefusal, enTry, enUsage},
      {{"LC_ALL=C"}, enRefusal, enTry, enUsage},
      {{}, enRefusal, enTry, enUsage},
      // No translation into Japanese.
      {{"LANG=ja_JP.UTF-8"}, enRefusal, enTry, enUsage},
  };
  std::vector<std::optional<std::string>> saved;
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings.empty() ? std::string("none") : c.settings.front());
    for (const char* name : kVariables) ::unsetenv(name);
    for (const std::string& setting : c.settings) {
      const auto equals = setting.find('=');
      ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    const Outcome refused = Convert({input_, dir_.Path("a\x01.txt")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "kestrova-convert: " + c.refusal + "\n" + c.tryHelp + "\n");
    const Outcome usage = Convert({"--bogus"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_TRUE(usage.err.ends_with("\n" + c.tryHelp + "\n")) << usage.err;
    const Outcome help = Convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with(c.usage)) << help.out;
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    saved[i] ? ::setenv(kVariables[i], saved[i]->c_str(), 1) : ::unsetenv(kVariables[i]);
  }
}

}  // namespace
}  // namespace kestrova
