// Feeds arbitrary bytes to the recovery file decoder, and through a file to
// the recovery file reader. Both may refuse them only with BadRecoveryFile,
// for the same fault, the reader naming its file. What they accept must be
// exactly what the encoder writes for the contents read: the layout leaves no
// byte free, so anything else would have been read past a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kestrova/errors.h"
#include "kestrova/recovery_file.h"

#include "fuzz_support.h"

namespace {

using kestrova::fuzz::Check;
using kestrova::fuzz::Input;
using kestrova::fuzz::Rewrite;

struct Outcome {
  bool decoded = false;
  std::string message;
  std::string errorPath;
  kestrova::RecoveryContents contents;
};

template <typename Read>
Outcome Run(Read read) {
  Outcome outcome;
  try {
    outcome.contents = read();
    outcome.decoded = true;
  } catch (const kestrova::BadRecoveryFile& error) {
    outcome.message = error.what();
    outcome.errorPath = error.Path();
  }
  return outcome;
}

// The faults the decoder names.
bool KnownFault(std::string_view message) {
  static constexpr std::string_view kFaults[] = {
      "The file is not a recovery file",
      "The file ends in the middle of ",
      "The file is of an unknown version (",
      "The file is larger than any recovery file",
      "The file holds no tiles",
      "The file has ",
      "The checksum does not match",
      "The file names an unknown format (",
  };
  for (std::string_view fault : kFaults) {
    if (message.substr(0, fault.size()) == fault) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrova;
  const std::span<const std::uint8_t> input(data, size);
  const Outcome decoded = Run([&] { return DecodeRecoveryFile(input); });
  const auto& file = Input();
  Rewrite(file, data, size);
  const Outcome read = Run([&] { return ReadRecoveryFile(file.path); });

  Check(read.decoded == decoded.decoded);
  Check(read.message == decoded.message);
  Check(decoded.errorPath.empty());
  Check(read.errorPath == (read.decoded ? "" : file.path));
  Check(read.contents == decoded.contents);
  if (!decoded.decoded) {
    Check(KnownFault(decoded.message));
    return 0;
  }

  const RecoveryContents& contents = decoded.contents;
  Check(size >= kRecoveryMagic.size() &&
        std::memcmp(data, kRecoveryMagic.data(), kRecoveryMagic.size()) == 0);
  Check(size <= kMaxRecoveryFileBytes);
  Check(!contents.tiles.empty() && contents.tiles.size() <= kMaxRecoveryTiles);
  const std::vector<std::uint8_t> encoded = EncodeRecoveryFile(contents);
  Check(encoded.size() == size && std::memcmp(encoded.data(), data, size) == 0);
  return 0;
}
