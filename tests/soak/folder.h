// The folder the soak works in: the files its dialogs may pick, made afresh
// for each run, and the state of each file as last seen.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kestrova/tile.h"

namespace kestrova::soak {

// Names typed into the file dialogs, relative to the folder. "ro" is a folder
// whose files are read-only; "nodir" does not exist.
extern const std::vector<std::string> kNames;

std::vector<Tile> PatternTiles(std::size_t count, unsigned seed);
QImage NoisePicture(int width, int height, unsigned seed, bool alpha);

// Fills the folder with the files the dialogs may pick.
void MakeFixtures(const QString& root);

// A file as the soak last saw it.
struct FileState {
  ino_t inode = 0;
  std::int64_t mtime = 0;
  std::int64_t size = 0;
  friend bool operator==(const FileState&, const FileState&) = default;
};

std::map<QString, FileState> ListFolder(const QString& root);

}  // namespace kestrova::soak
