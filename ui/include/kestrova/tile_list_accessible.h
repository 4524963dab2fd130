// What screen readers and other assistive tools see of the tile list: a list
// whose children are its entries, one per row whether shown or scrolled
// away, each named by the model ("Tile N"), selectable, and selected and
// focused as the view shows it. The list also answers as a one-column table,
// so tools can count its rows and select one. As in Qt's own lists, an entry
// follows its row when rows come, go or move.
//
// Entries are made only when a tool asks for them and are let go again when
// there are many: a set of 65,535 tiles does not keep 65,535 of them.
#pragma once

class QItemSelection;

namespace kestrova {

class TileListView;

// Makes Qt use this interface for every TileListView. Calling it again does
// nothing.
void InstallTileListAccessibility();

// Tells listening tools that the entry at `row` has the keyboard focus.
// Nothing happens while no tool listens.
void ReportTileListFocus(TileListView* view, int row);

// Tells listening tools which entries were selected or deselected. Nothing
// happens while no tool listens.
void ReportTileListSelection(TileListView* view, const QItemSelection& selected,
                             const QItemSelection& deselected);

}  // namespace kestrova
