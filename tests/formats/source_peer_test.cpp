// Exported sources through the calculators' own kind of tools: the m68k GNU C
// compiler and assembler (also in MRI mode, which reads A68k-style source).
// What they build must hold exactly the tiles' bytes in the layout's order,
// and the count must be what the set holds. A missing tool is a failure, not
// a reason to skip: the build machines install them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "kestrova/source_export.h"

namespace kestrova {
namespace {

using testing::PatternTiles;
using testing::ReadBytes;
using testing::TempDir;

using Bytes = std::vector<std::uint8_t>;

struct Tools {
  std::string gcc = KESTROVA_M68K_GCC;
  std::string as = KESTROVA_M68K_AS;
  std::string objcopy = KESTROVA_M68K_OBJCOPY;
  std::string nm = KESTROVA_M68K_NM;
};

// A path CMake could not fill in ends in "-NOTFOUND".
bool Found(const std::string& tool) {
  return !tool.empty() && tool.find("NOTFOUND") == std::string::npos &&
         ::access(tool.c_str(), X_OK) == 0;
}

struct ToolRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs a program without a shell and collects what it prints.
ToolRun RunTool(const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  ToolRun run;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class SourcePeer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& tool : {tools_.gcc, tools_.as, tools_.objcopy, tools_.nm}) {
      ASSERT_TRUE(Found(tool)) << "m68k tool missing: \"" << tool
                               << "\" (install gcc-m68k-linux-gnu and binutils-m68k-linux-gnu)";
    }
  }

  // Runs a tool that must succeed.
  void Must(const std::vector<std::string>& args) {
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.status, 0) << args[0] << " failed:\n" << run.output;
  }

  // The contents of one section of an object file.
  Bytes Section(const std::string& object, const std::string& section) {
    const std::string out = object + section + ".bin";
    Must({tools_.objcopy, "-O", "binary", "-j", section, object, out});
    return ReadBytes(out);
  }

  // name -> (value, type letter) as nm lists an object's symbols.
  std::optional<std::pair<std::uint32_t, char>> Symbol(const std::string& object,
                                                       const std::string& name) {
    const ToolRun run = RunTool({tools_.nm, object});
    EXPECT_EQ(run.status, 0) << run.output;
    std::size_t start = 0;
    while (start < run.output.size()) {
      std::size_t end = run.output.find('\n', start);
      if (end == std::string::npos) end = run.output.size();
      const std::string line = run.output.substr(start, end - start);
      start = end + 1;
      // "0000012c A tiles_COUNT"
      if (line.size() > 11 && line.substr(11) == name) {
        return std::make_pair(
            static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16)), line[9]);
      }
    }
    return std::nullopt;
  }

  Tools tools_;
  TempDir dir_;
};

// The bytes each array of a layout holds: its name's suffix and the bytes.
struct Array {
  std::string suffix;
  Bytes bytes;
};

std::vector<Array> ExpectedArrays(const std::vector<Tile>& tiles, SourceLayout layout) {
  if (layout == SourceLayout::Separate) {
    Array light{"_light", {}}, dark{"_dark", {}};
    for (const Tile& tile : tiles) {
      light.bytes.insert(light.bytes.end(), tile.begin(), tile.begin() + kPlaneBytes);
      dark.bytes.insert(dark.bytes.end(), tile.begin() + kPlaneBytes, tile.end());
    }
    return {light, dark};
  }
  Array all{"", {}};
  for (const Tile& tile : tiles) {
    for (std::size_t row = 0; row < 16; ++row) {
      all.bytes.push_back(tile[2 * row]);
      all.bytes.push_back(tile[2 * row + 1]);
      all.bytes.push_back(tile[kPlaneBytes + 2 * row]);
      all.bytes.push_back(tile[kPlaneBytes + 2 * row + 1]);
    }
  }
  return {all};
}

constexpr SourceLayout kLayouts[] = {SourceLayout::Separate, SourceLayout::Interleaved};

// Tile numbers past 255 and tiles that differ in every byte (PatternTiles),
// so that a swapped plane, row or tile shows; and symbols at the edges of what
// SymbolProblem accepts, which the tools must take as well: for every kind,
// and register names for a C header.
const std::vector<Tile> kTiles = PatternTiles(300, 7);
const std::vector<std::string> kSymbols = {"tiles",   "d8",    "end",
                                           "Integer", "class", "abcdefghijklmnopqrstuvwxy"};
const std::vector<std::string> kHeaderSymbols = {"a5", "sp", "mask", "d4", "fp", "pc"};

TEST_F(SourcePeer, CHeadersCompileToTheTiles) {
  std::vector<std::string> symbols = kSymbols;
  symbols.insert(symbols.end(), kHeaderSymbols.begin(), kHeaderSymbols.end());
  for (SourceLayout layout : kLayouts) {
    for (const std::string& symbol : symbols) {
      SCOPED_TRACE(symbol + (layout == SourceLayout::Separate ? ", separate" : ", interleaved"));
      const std::string header = dir_.Path(symbol + ".h");
      WriteSource(header, SourceKind::CHeader, symbol, kTiles, layout);
      const std::vector<Array> arrays = ExpectedArrays(kTiles, layout);

      // Included twice (the guard must hold), the count checked by the
      // compiler, every array's address taken so that it is emitted. C89 and
      // every warning as an error, as strict as any calculator compiler.
      std::string program = "#include \"" + header + "\"\n#include \"" + header + "\"\n";
      program += "typedef char count_is_right[(" + symbol +
                 "_COUNT == " + std::to_string(kTiles.size()) + ") ? 1 : -1];\n";
      for (const Array& array : arrays) {
        const std::string name = symbol + array.suffix;
        program += "const unsigned short *Get" + name + "(void) { return &" + name + "[0][0]; }\n";
        program += "typedef char size_of_" + name + "[(sizeof " + name +
                   " == " + std::to_string(array.bytes.size()) + ") ? 1 : -1];\n";
      }
      const std::string source = dir_.Path(symbol + ".c");
      const std::string object = dir_.Path(symbol + ".o");
      testing::WriteBytes(source, Bytes(program.begin(), program.end()));
      ASSERT_NO_FATAL_FAILURE(
          Must({tools_.gcc, "-std=c89", "-pedantic-errors", "-Wall", "-Wextra", "-Werror", "-O0",
                "-fdata-sections", "-c", source, "-o", object}));
      // With -fdata-sections every array has a section of its own.
      for (const Array& array : arrays) {
        EXPECT_EQ(Section(object, ".rodata." + symbol + array.suffix), array.bytes)
            << symbol + array.suffix;
      }
    }
  }
}

TEST_F(SourcePeer, AssemblyAssemblesToTheTiles) {
  struct Kind {
    SourceKind kind;
    std::vector<std::string> options;
  };
  // The calculators' GNU as reads registers without their "%" as well.
  const Kind kinds[] = {{SourceKind::GnuAssembly, {"--register-prefix-optional"}},
                        {SourceKind::A68kAssembly, {"--mri"}}};
  for (const Kind& kind : kinds) {
    for (SourceLayout layout : kLayouts) {
      for (const std::string& symbol : kSymbols) {
        SCOPED_TRACE(symbol + "." + std::string(SourceExtension(kind.kind)) +
                     (layout == SourceLayout::Separate ? ", separate" : ", interleaved"));
        const std::string source =
            dir_.Path(symbol + "." + std::string(SourceExtension(kind.kind)));
        const std::string object = source + ".o";
        WriteSource(source, kind.kind, symbol, kTiles, layout);
        std::vector<std::string> args = {tools_.as};
        args.insert(args.end(), kind.options.begin(), kind.options.end());
        args.insert(args.end(), {"--fatal-warnings", "-o", object, source});
        ASSERT_NO_FATAL_FAILURE(Must(args));

        // The data is all the file puts in its section, the arrays one after
        // the other; each label is exported at its array's start.
        const std::vector<Array> arrays = ExpectedArrays(kTiles, layout);
        Bytes all;
        std::uint32_t offset = 0;
        for (const Array& array : arrays) {
          const auto label = Symbol(object, symbol + array.suffix);
          ASSERT_TRUE(label.has_value()) << symbol + array.suffix;
          EXPECT_EQ(*label, std::make_pair(offset, 'T')) << symbol + array.suffix;
          all.insert(all.end(), array.bytes.begin(), array.bytes.end());
          offset += static_cast<std::uint32_t>(array.bytes.size());
        }
        EXPECT_EQ(Section(object, ".text"), all);

        // The count, an exported absolute symbol.
        const auto count = Symbol(object, symbol + "_COUNT");
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(*count, std::make_pair(static_cast<std::uint32_t>(kTiles.size()), 'A'));
      }
    }
  }
}

// The count is a constant other source can use, in each assembler's own
// syntax: a second file includes the export and stores the count after it.
TEST_F(SourcePeer, AssemblyCountIsUsableByIncludingSource) {
  const std::vector<Tile> tiles = PatternTiles(5);
  struct Kind {
    SourceKind kind;
    std::vector<std::string> options;
    std::string include;  // the directive (and a quote) before the path
    std::string afterwards;
  };
  const Kind kinds[] = {
      {SourceKind::GnuAssembly, {}, "\t.include \"", "\"\n\t.word tiles_COUNT\n"},
      {SourceKind::A68kAssembly, {"--mri"}, "\tinclude ", "\n\tdc.w tiles_COUNT\n"},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(SourceExtension(kind.kind));
    const std::string exported = dir_.Path("tiles." + std::string(SourceExtension(kind.kind)));
    WriteSource(exported, kind.kind, "tiles", tiles, SourceLayout::Interleaved);
    const std::string text = kind.include + exported + kind.afterwards;
    const std::string main = dir_.Path("main." + std::string(SourceExtension(kind.kind)));
    testing::WriteBytes(main, Bytes(text.begin(), text.end()));
    std::vector<std::string> args = {tools_.as};
    args.insert(args.end(), kind.options.begin(), kind.options.end());
    args.insert(args.end(), {"--fatal-warnings", "-o", main + ".o", main});
    ASSERT_NO_FATAL_FAILURE(Must(args));
    const Bytes data = Section(main + ".o", ".text");
    ASSERT_EQ(data.size(), 5 * kTileBytes + 2);
    EXPECT_EQ(data[5 * kTileBytes], 0x00);
    EXPECT_EQ(data[5 * kTileBytes + 1], 0x05);
  }
}

// The register names SymbolProblem refuses for assembly are ones the
// assembler will not take as labels where registers need no "%": in MRI
// mode (.asm) and, as the calculators' GNU as reads them, with the prefix
// optional (.s). A few of them, in the letter cases it knows, exported as
// each kind exports its arrays.
TEST_F(SourcePeer, RefusedRegisterNamesAreRegistersToTheAssembler) {
  struct Kind {
    SourceKind kind;
    std::string option;
  };
  const Kind kinds[] = {{SourceKind::GnuAssembly, "--register-prefix-optional"},
                        {SourceKind::A68kAssembly, "--mri"}};
  for (const Kind& kind : kinds) {
    for (const std::string symbol : {"d0", "A7", "sp", "a5", "fp0", "usp", "cacr", "mask", "ZPC"}) {
      SCOPED_TRACE(symbol + "." + std::string(SourceExtension(kind.kind)));
      const std::optional<std::string> problem = SymbolProblem(symbol, kind.kind);
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find("register"), std::string::npos) << *problem;
      const std::string source = dir_.Path("register." + std::string(SourceExtension(kind.kind)));
      const std::string text = kind.kind == SourceKind::GnuAssembly
                                   ? "\t.globl " + symbol + "\n" + symbol + ":\n\t.word 1\n"
                                   : "\txdef " + symbol + "\n" + symbol + ":\n\tdc.w 1\n";
      testing::WriteBytes(source, Bytes(text.begin(), text.end()));
      const ToolRun run = RunTool({tools_.as, kind.option, "-o", source + ".o", source});
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.output.find("register symbol"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
}  // namespace kestrova
