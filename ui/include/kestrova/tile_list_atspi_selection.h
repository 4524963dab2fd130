// The tile list's selection for screen readers on Linux: AT-SPI asks a list
// for its selected children through its Selection interface, which Qt's
// bridge before 6.5 does not offer. Where it is missing, the editor answers
// it for the tile list itself, from the list's table interface: the one
// selected tile, and selecting a child selects that tile. Elsewhere this does
// nothing.
#pragma once

#ifndef KESTROVA_ATSPI_SELECTION
#define KESTROVA_ATSPI_SELECTION 0
#endif

namespace kestrova {

// Answers the Selection interface for the tile list from now on, once Qt's
// bridge is on the accessibility bus. Calling it again does nothing more.
void InstallTileListAtSpiSelection();

}  // namespace kestrova
