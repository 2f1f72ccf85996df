# SPDX-License-Identifier: GPL-3.0-or-later
# Copies an SVG without its comments and the blanks between its tags, so the
# program parses only the drawing: run as cmake -DIN=... -DOUT=... -P.
# The icons hold no text elements, so no blank between tags is content.
file(READ "${IN}" svg)
# An XML comment holds no "--" before its end.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" svg "${svg}")
string(REGEX REPLACE ">[ \t\r\n]+<" "><" svg "${svg}")
string(STRIP "${svg}" svg)
file(WRITE "${OUT}" "${svg}\n")
