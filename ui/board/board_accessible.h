// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader sees of the board and the talon: a table of cells and a list of tiles.
#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

namespace mirelda {

// Makes the board panel a table and the talon panel a list for assistive
// technology; safe to call more than once.
void installBoardAccessibility();

// Tells a screen reader of a change to one of the painted items of panel
// (child -1: the panel itself), while anyone listens (listens: the panel was
// asked for by one already). A table's model change is told as a reset.
void tellPanelItem(QWidget* panel, bool listens, int child, QAccessible::Event type);

// "3. sor, 5. oszlop: 7", "3. sor, 5. oszlop: üres"; digits above 9 as A to F.
QString cellAccessibleName(int column, int row, int value);
// "1. szám (soron következő): 7" for the head, "2. szám: 5" behind it.
QString talonTileAccessibleName(int position, int digit);

} // namespace mirelda
