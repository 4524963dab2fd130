// Runs the built kestrova-convert and checks its output files, messages and
// exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_helpers.h"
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

// Runs the converter with the given arguments. Its output stays small, so
// reading one pipe to its end before the other cannot block it.
Outcome Convert(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  std::string program = KESTROVA_CONVERT;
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

TEST_F(Converter, RefusesAnUnknownOutputType) {
  for (const char* output : {"out.txt", "out", "out.89", "out.t16.bak", "out.jpg"}) {
    ExpectRefused(Convert({input_, dir_.Path(output)}), output);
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
      {"", "The variable's name must be at least one char."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteTileFile(input_, c.stored, tiles_);
    for (const char* output : {"out.89z", "out.9xz", "out.v2y"}) {
      const Outcome run = Convert({input_, dir_.Path(output)});
      ExpectRefused(run, c.message);
      EXPECT_EQ(run.err, "kestrova-convert: " + c.message + "\n");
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
  // A picture has no variable name: a calculator file needs --name.
  refused({dir_.Path("four.png"), dir_.Path("pic.89z")}, "pic.89z", "at least one char");
  // A symbol no C compiler takes is refused.
  refused({"--symbol", "int", input_, dir_.Path("k.h")}, "k.h", "\"int\"");
}

TEST_F(Converter, UsageErrors) {
  const std::vector<std::string> cases[] = {
      {},
      {input_},
      {input_, dir_.Path("a.t16"), dir_.Path("b.t16")},
      {"--frobnicate", input_, dir_.Path("a.t16")},
      {input_, dir_.Path("a.t16"), "--name"},
      {input_, dir_.Path("a.png"), "--scale", "9"},
      {input_, dir_.Path("a.png"), "--scale=0"},
      {input_, dir_.Path("a.png"), "--columns", "x"},
      {input_, dir_.Path("a.h"), "--layout", "diagonal"},
      {input_, dir_.Path("a.h"), "--symbol"},
  };
  for (const std::vector<std::string>& args : cases) {
    const Outcome run = Convert(args);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.status, -1) << "crashed";
    EXPECT_NE(run.err, "");
    EXPECT_EQ(ListDir(dir_.Dir()), std::vector<std::string>{"in.t16"});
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

}  // namespace
}  // namespace kestrova
