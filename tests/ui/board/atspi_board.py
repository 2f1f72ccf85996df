#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the board and talon of a loaded game over the desktop accessibility bus, as a screen reader does.
#
# Run inside dbus-run-session: atspi_board.py PROGRAM. It starts an X server of
# its own, runs PROGRAM (atspi_board_app) on it, finds the program on the
# accessibility bus and checks the board's 25 cells in reading order, the
# talon head first, the cursor's focus and a cell's changed name. Exit 77
# (skipped) only where the accessibility bus cannot start.
import sys

from atspi_common import (bus_started, fail, find_program, find_role, pump, read_line, send, skip, start_program,
                          start_x_server, stop_program)

import pyatspi


def digit(value):
    return "üres" if value < 0 else "%X" % value


def main():
    if len(sys.argv) != 2:
        fail("usage: atspi_board.py PROGRAM")
    if not bus_started():
        skip("the accessibility bus (at-spi-bus-launcher, Debian at-spi2-core) cannot start here")

    server, display = start_x_server()
    program = start_program(sys.argv[1], display)
    try:
        check(program)
    finally:
        stop_program(program)
        server.kill()
    print("PASS: board and talon read over the accessibility bus")


def check(program):
    cells = [int(v) for v in read_line(program, "CELLS ").split(",")]
    talon = [int(v) for v in read_line(program, "TALON ").split(",")]
    read_line(program, "READY")
    app = find_program(program.pid)
    if app is None:
        fail("the program did not appear on the accessibility bus")

    board = find_role(app, pyatspi.ROLE_TABLE, "Tábla")
    if board is None:
        fail("no table named Tábla under the program")
    expected = ["%d. sor, %d. oszlop: %s" % (i // 5 + 1, i % 5 + 1, digit(v)) for i, v in enumerate(cells)]
    names = [board.getChildAtIndex(i).name for i in range(board.childCount)]
    if names != expected:
        fail("board cells read %r, expected %r" % (names, expected))
    table = board.queryTable()
    if (table.nRows, table.nColumns) != (5, 5):
        fail("the table has %d rows and %d columns" % (table.nRows, table.nColumns))
    if table.getAccessibleAt(2, 4).name != expected[14]:
        fail("row 3, column 5 reads %r" % table.getAccessibleAt(2, 4).name)
    print("board: %d cells, %s ... %s" % (len(names), names[0], names[-1]))

    list_ = find_role(app, pyatspi.ROLE_LIST, "Talon")
    if list_ is None:
        fail("no list named Talon under the program")
    tiles = [list_.getChildAtIndex(i).name for i in range(list_.childCount)]
    wanted = ["1. szám (soron következő): %X" % talon[0]] + \
             ["%d. szám: %X" % (i + 1, d) for i, d in enumerate(talon) if i > 0]
    if tiles != wanted:
        fail("talon reads %r, expected %r" % (tiles, wanted))
    print("talon: " + "; ".join(tiles))

    heard = []

    def listen(event):
        heard.append((event.type, event.source.name if event.source else "", event.detail1,
                      str(event.any_data) if event.any_data is not None else ""))

    pyatspi.Registry.registerEventListener(listen, "object:state-changed:focused",
                                           "object:property-change:accessible-name")
    pump(lambda: False, 1)  # the program learns that someone listens

    def heard_focus(name):
        return any(t.startswith("object:state-changed:focused") and n == name and d == 1 for t, n, d, _ in heard)

    send(program, "key Down")
    if not pump(lambda: heard_focus(expected[0])):
        fail("the first arrow did not focus %r; heard %r" % (expected[0], heard))
    send(program, "key Down")
    if not pump(lambda: heard_focus(expected[5])):
        fail("the cursor's move did not focus %r; heard %r" % (expected[5], heard))
    print("focus: " + expected[5])

    # Enter plays the cursor's empty cell: the head's digit cannot clear
    # there, so it is put down and the cell's name changes.
    changed = "2. sor, 1. oszlop: %X" % talon[0]
    send(program, "key Return")
    if not pump(lambda: any(t.startswith("object:property-change:accessible-name") and
                            changed in (n, a) for t, n, _, a in heard)):
        fail("no name change to %r; heard %r" % (changed, heard))
    print("changed: " + changed)
    pyatspi.Registry.deregisterEventListener(listen, "object:state-changed:focused",
                                             "object:property-change:accessible-name")


if __name__ == "__main__":
    main()
