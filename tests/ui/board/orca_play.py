#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a game to its win by keys with the Orca screen reader listening, and finds the sentences and boxes Orca speaks.
#
# Run inside dbus-run-session: orca_play.py PROGRAM. It starts an X server, Orca
# with its debug log (speech-dispatcher needs no sound device for the log: the
# log holds what Orca hands to speech), and PROGRAM (atspi_board_app) with no
# game, whose start hint Orca must speak once; the game is then loaded. Each
# key's sentence, printed by the program as it says it, must then appear in one
# of Orca's "SPEECH OUTPUT" lines, and each info field Tab reaches must be read
# once, its text whole. Exit 77 (skipped) only where the accessibility bus or
# Orca cannot start.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from atspi_common import bus_started, fail, skip, start_program, start_x_server, stop_program

ORCA = "/usr/bin/orca"
# Orca opens its debug file block-buffered, so its lines would arrive late:
# this opens that one file line-buffered and runs Orca as it is installed.
ORCA_LINE_BUFFERED = r"""
import builtins, runpy, sys
log = sys.argv[1]
plain_open = builtins.open
def line_buffered_open(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, 1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_buffered_open
sys.argv = [sys.argv[2], "--debug-file", log, "--user-prefs", sys.argv[3]]
runpy.run_path(sys.argv[0], run_name="__main__")
"""
# Generous: two cores shared with a build, Orca's start and speech-dispatcher's.
ORCA_START_SECONDS = 90
SPOKEN_SECONDS = 30
OTHER_ORCA_SECONDS = 200


def spoken_lines(log_path):
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            return [line for line in log if "SPEECH OUTPUT:" in line]
    except FileNotFoundError:
        return []


def wait_for(condition, seconds, orca):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        if orca.poll() is not None:
            return condition()
        time.sleep(0.1)
    return condition()


def utterance(sentence):
    """The sentence as one whole utterance, after the role word Orca puts first and with the full stop
    Orca adds to a text that has none."""
    return re.compile(r"SPEECH OUTPUT: '(\w+ )?" + re.escape(sentence) + r"\.?'")


def spoken_text(line):
    """What one line of Orca's speech says, without the full stop Orca adds."""
    found = re.search(r"SPEECH OUTPUT: '(.*)'", line)
    return found.group(1).rstrip(".") if found else ""


def mentioned(log_path, text):
    """Orca spoke text somewhere in its speech, the focus of a cell say."""
    return any(text in line for line in spoken_lines(log_path))


def heard(log_path, sentence, since=0):
    """Orca spoke the sentence, whole, in one utterance, after its first since lines of speech."""
    wanted = utterance(sentence)
    return any(wanted.search(line) for line in spoken_lines(log_path)[since:])


def other_orca_running():
    """Orca refuses to start while another Orca of the same user runs, on whatever bus."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def start_orca(home, display, log_path):
    prefs = os.path.join(home, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               GTK_A11Y="none")
    errors = open(os.path.join(home, "orca.err"), "w")
    return subprocess.Popen(["/usr/bin/python3", "-c", ORCA_LINE_BUFFERED, log_path, ORCA, prefs], env=env,
                            stdout=errors, stderr=errors, start_new_session=True)


def start_orca_alone(home, display, log_path):
    """This test's Orca, once no other Orca of the user runs: another test's
    Orca (a second build's run, say) is waited for, never stopped. Skips only
    where Orca cannot start."""
    deadline = time.monotonic() + OTHER_ORCA_SECONDS
    while True:
        while other_orca_running() and time.monotonic() < deadline:
            time.sleep(1)
        if other_orca_running():
            skip("another Orca of this user ran for %d s, and Orca runs only once per user" % OTHER_ORCA_SECONDS)
        orca = start_orca(home, display, log_path)
        # Orca is listening once it has spoken its own greeting.
        if wait_for(lambda: spoken_lines(log_path), ORCA_START_SECONDS, orca):
            return orca
        stop_orca(orca)
        with open(os.path.join(home, "orca.err"), errors="replace") as errors:
            said = errors.read()[-2000:]
        # Started at the same moment as another one: wait for that one.
        if "Another screen reader" in said and time.monotonic() < deadline:
            continue
        skip("Orca did not start: it spoke nothing within %d s (exit %s):\n%s"
             % (ORCA_START_SECONDS, orca.poll(), said))


def stop_orca(orca):
    """Ends this Orca only, by its own process id (never by name: that would end every Orca of the user)."""
    if orca.poll() is not None:
        return
    orca.terminate()
    try:
        orca.wait(15)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait()


class Sentences:
    """The program's lines, read as they come: with a screen reader listening,
    Qt hands each key to it first, so a key's sentence may come after the
    program has printed that it sent the key."""

    def __init__(self, program):
        self.lines = []
        self.lock = threading.Lock()
        self.program = program
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.program.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def said_since(self, start):
        with self.lock:
            return [line[len("SAID "):] for line in self.lines[start:] if line.startswith("SAID ")]

    def count(self):
        with self.lock:
            return len(self.lines)

    def has(self, prefix):
        with self.lock:
            return any(line.startswith(prefix) for line in self.lines)


def press(program, key):
    program.stdin.write("key %s\n" % key)
    program.stdin.flush()


def main():
    if len(sys.argv) != 2:
        fail("usage: orca_play.py PROGRAM")
    if not bus_started():
        skip("the accessibility bus (at-spi-bus-launcher, Debian at-spi2-core) cannot start here")
    if not os.path.exists(ORCA) or shutil.which("speech-dispatcher") is None:
        skip("Orca or speech-dispatcher is not installed (Debian orca, speech-dispatcher; scripts/setup.sh)")

    home = tempfile.mkdtemp(prefix="mirelda-orca-")
    log_path = os.path.join(home, "orca.log")
    server, display = start_x_server()
    orca = None
    program = None
    try:
        orca = start_orca_alone(home, display, log_path)
        program = start_program(sys.argv[1], display, arguments=("--empty",))
        check(program, orca, log_path)
    finally:
        if program is not None:
            stop_program(program)
        if orca is not None:
            stop_orca(orca)
        server.kill()
        server.wait()
    shutil.rmtree(home, ignore_errors=True)
    print("PASS: Orca spoke the start hint once, each info field reached by Tab once and whole, the move, "
          "the skip, the pause, the answers to K, S and I, the type list's choices, "
          "the talon's tiles, every move of a game to its win and of one to its loss once and in order, and the "
          "question, information and error boxes whole")


def expect_spoken(program, lines, orca, log_path, key, pattern):
    """Presses key; the program's sentence must match pattern and Orca must speak it."""
    start = lines.count()
    spoken_before = len(spoken_lines(log_path))
    press(program, key)

    def matching():
        return [s for s in lines.said_since(start) if re.search(pattern, s)]

    if not wait_for(lambda: matching(), SPOKEN_SECONDS, orca):
        fail("%s said %r, nothing like %r" % (key, lines.said_since(start), pattern))
    sentence = matching()[0]
    if not wait_for(lambda: heard(log_path, sentence, spoken_before), SPOKEN_SECONDS, orca):
        tail = "".join(spoken_lines(log_path)[-8:])
        fail("Orca did not speak %r after %s; its last speech:\n%s" % (sentence, key, tail))
    line = next(line for line in spoken_lines(log_path)[spoken_before:] if utterance(sentence).search(line))
    print("%s: %s" % (key, line[line.index("SPEECH OUTPUT:"):].strip()))


def check(program, orca, log_path):
    lines = Sentences(program)
    if not wait_for(lambda: lines.has("READY"), ORCA_START_SECONDS, orca):
        fail("the program was not ready (exit %s)" % program.poll())
    hint = check_start_hint(program, lines, orca, log_path)
    # The program is on the bus and Orca has seen its window once the
    # board's first cell, focused by the first arrow, is spoken.
    press(program, "Down")
    if not wait_for(lambda: mentioned(log_path, "1. sor, 1. oszlop"), SPOKEN_SECONDS * 2, orca):
        fail("Orca never spoke the focused cell; its speech:\n" + "".join(spoken_lines(log_path)[-10:]))
    press(program, "Down")
    if not wait_for(lambda: mentioned(log_path, "2. sor, 1. oszlop"), SPOKEN_SECONDS, orca):
        fail("Orca never spoke the cell below; its speech:\n" + "".join(spoken_lines(log_path)[-10:]))
    # Row 2, column 1 is empty and the head 7 does not clear there: it is put down.
    expect = [
        ("Return", r"^Letéve: 7, -10 pont, új pontszám -10\. Következő: 2\.$"),
        ("Backspace", r"^Kihagyva: 2, -50 pont, új pontszám -60\. Következő: B\.$"),
        ("K", r"^Következő: B\.$"),
        ("S", r"^Pontszám: -60\.$"),
        ("I", r"^Idő: \d+:\d\d:\d\d\.$"),
        ("P", r"^Szünet\.$"),
        ("P", r"^Játék folytatva, pontszám -60\. Következő: B\.$"),
    ]
    for key, pattern in expect:
        expect_spoken(program, lines, orca, log_path, key, pattern)
    # Neither the game's load nor anything since said the start hint again.
    said = [line for line in spoken_lines(log_path) if hint in line]
    if len(said) != 1:
        fail("Orca spoke the start hint %d times:\n%s" % (len(said), "".join(said)))
    check_info_fields(program, lines, orca, log_path)
    check_type_list(program, lines, orca, log_path)
    check_end_game(program, lines, orca, log_path)


def check_start_hint(program, lines, orca, log_path):
    """The window, first active with no game, says how to start one; then the game is loaded. Returns the hint."""
    if not wait_for(lambda: lines.said_since(0), SPOKEN_SECONDS, orca):
        fail("the program said nothing when its window first took the focus with no game")
    hint = lines.said_since(0)[0]
    if not hint.startswith("Új játék:"):
        fail("the program's first sentence was %r, not the start hint" % hint)
    if not wait_for(lambda: heard(log_path, hint), SPOKEN_SECONDS, orca):
        fail("Orca did not speak the start hint %r; its speech:\n%s" % (hint, "".join(spoken_lines(log_path))))
    line = next(line for line in spoken_lines(log_path) if utterance(hint).search(line))
    print("start: %s" % line[line.index("SPEECH OUTPUT:"):].strip())
    command_done(program, lines, orca, "load")
    command_done(program, lines, orca, "activate")
    return hint


def check_info_fields(program, lines, orca, log_path):
    """Tab from the board to the talon and on to each info field: each field is read once, its value whole
    and never as a selection; Shift+Tab then goes back to the board."""
    command_done(program, lines, orca, "fields")
    with lines.lock:
        fields = [line[len("FIELD "):].split("|", 1) for line in lines.lines if line.startswith("FIELD ")]
    if not fields:
        fail("no info field is shown in a running game")
    spoken_before = len(spoken_lines(log_path))
    command_done(program, lines, orca, "key Tab")
    expect_mentioned(log_path, orca, spoken_before, "1. szám (soron következő)", "talon")
    # Each field in turn; the last one's reading ends where Shift+Tab's focus
    # on the one before it (or the talon) is spoken.
    starts = []
    marks = [name for name, _ in fields[1:]] + [fields[-2][0] if len(fields) > 1 else "1. szám"]
    for name, _ in fields:
        starts.append(len(spoken_lines(log_path)))
        command_done(program, lines, orca, "key Tab")
        expect_mentioned(log_path, orca, starts[-1], name, "Tab to field")
    starts.append(len(spoken_lines(log_path)))
    command_done(program, lines, orca, "key Shift+Tab")
    expect_mentioned(log_path, orca, starts[-1], marks[-1], "Shift+Tab back")
    spoken = spoken_lines(log_path)
    for (name, text), start, next_start, mark in zip(fields, starts, starts[1:], marks):
        # A second reading of a field, its selection's say, comes before the
        # next focus is spoken, even when it comes after the next key.
        end = next((i for i in range(next_start, len(spoken)) if mark in spoken[i]), len(spoken))
        reading = spoken[start:end]
        whole = [line for line in reading if utterance(text).search(line)]
        cut = [line for line in reading if line not in whole and cut_reading(line, text)]
        if len(whole) != 1 or cut:
            fail("Tab to %r (%r) was not read once and whole:\n%s" % (name, text, "".join(reading)))
        print("Tab: " + whole[0][whole[0].index("SPEECH OUTPUT:"):].strip())
    # Back to the board: the rest of the fields, the talon, the board.
    for _ in fields:
        spoken_before = len(spoken_lines(log_path))
        command_done(program, lines, orca, "key Shift+Tab")
    expect_mentioned(log_path, orca, spoken_before, "SPEECH OUTPUT: 'Tábla.'", "Shift+Tab to the board")


def cut_reading(line, text):
    """The line reads text cut: a start of it said alone, or anything said as a selection."""
    said = spoken_text(line)
    return "selected" in line or (said != "" and text.startswith(said))


def check_type_list(program, lines, orca, log_path):
    """The type dialog's list says its entry when Tab reaches it, and speaks the next one an arrow chooses."""
    types = next(line for line in lines.lines if line.startswith("TYPES "))[len("TYPES "):].split("|")
    press(program, "Ctrl+N")
    if not wait_for(lambda: mentioned(log_path, "Típusválasztó"), SPOKEN_SECONDS, orca):
        fail("Orca did not speak the type dialog; its speech:\n" + "".join(spoken_lines(log_path)[-8:]))
    # One Tab at a time: a key goes to the widget focused when it was sent.
    for reached in ("Mégsem", None):
        spoken_before = len(spoken_lines(log_path))
        press(program, "Tab")
        if reached and not wait_for(lambda: mentioned(log_path, reached), SPOKEN_SECONDS, orca):
            fail("Tab did not reach %r; its speech:\n%s" % (reached, "".join(spoken_lines(log_path)[-8:])))
    if not wait_for(lambda: any(types[0] in line for line in spoken_lines(log_path)[spoken_before:]),
                    SPOKEN_SECONDS, orca):
        fail("the type list did not say %r; its speech:\n%s" % (types[0], "".join(spoken_lines(log_path)[-8:])))
    print("Tab: " + next(line for line in spoken_lines(log_path)[spoken_before:] if types[0] in line).strip())
    spoken_before = len(spoken_lines(log_path))
    press(program, "Down")
    if not wait_for(lambda: heard(log_path, types[1], spoken_before), SPOKEN_SECONDS, orca):
        fail("the arrow's choice %r was not spoken; its speech:\n%s"
             % (types[1], "".join(spoken_lines(log_path)[-8:])))
    print("Down: " + next(line for line in spoken_lines(log_path)[spoken_before:] if types[1] in line).strip())
    press(program, "Esc")


def command_done(program, lines, orca, command):
    """Sends a line and waits for the program to have done it."""
    start = lines.count()
    program.stdin.write(command + "\n")
    program.stdin.flush()

    def done():
        with lines.lock:
            return any(line in ("DONE " + command, "FAILED " + command) for line in lines.lines[start:])

    if not wait_for(done, SPOKEN_SECONDS, orca):
        with lines.lock:
            said = lines.lines[start:]
        fail("the program did not do %r (exit %s); it wrote %r" % (command, program.poll(), said))
    if lines.has("FAILED " + command):
        fail("the program could not do %r" % command)


def expect_mentioned(log_path, orca, since, text, what):
    """Orca spoke text somewhere in its speech after its first since lines."""
    def found():
        return any(text in line for line in spoken_lines(log_path)[since:])

    if not wait_for(found, SPOKEN_SECONDS, orca):
        fail("Orca did not speak %s %r; its last speech:\n%s" % (what, text, "".join(spoken_lines(log_path)[-8:])))
    line = next(line for line in spoken_lines(log_path)[since:] if text in line)
    print("%s: %s" % (what, line[line.index("SPEECH OUTPUT:"):].strip()))


def expect_box(log_path, orca, since, caption, text, what):
    """Orca spoke the box's caption as an alert and then its text, once."""
    expect_mentioned(log_path, orca, since, "SPEECH OUTPUT: 'alert %s." % caption, what + " caption")
    expect_mentioned(log_path, orca, since, text, what)
    # A text of several lines comes as one utterance across lines of the
    # log: its first line marks each time it was said.
    first = text.split(" ")[0]
    said = [line for line in spoken_lines(log_path)[since:] if "SPEECH OUTPUT: '" + first in line]
    if len(said) != 1:
        fail("Orca spoke the %s %d times:\n%s" % (what, len(said), "".join(said)))


def said_matching(lines, start, pattern):
    return [s for s in lines.said_since(start) if re.search(pattern, s)]


def check_once_in_order(log_path, since, first, second):
    """Orca spoke first and then second after its first since lines, each once."""
    after = spoken_lines(log_path)[since:]
    firsts = [i for i, line in enumerate(after) if utterance(first).search(line)]
    seconds = [i for i, line in enumerate(after) if utterance(second).search(line)]
    if len(firsts) != 1 or len(seconds) != 1 or firsts[0] > seconds[0]:
        fail("%r and %r were not spoken once each, in order:\n%s" % (first, second, "".join(after)))
    return after[firsts[0]], after[seconds[0]]


def check_loss(program, lines, orca, log_path):
    """A new game one move from its loss: the losing move's sentence, then the loss, once each, then its box."""
    command_done(program, lines, orca, "lossgame")
    spoken_before = len(spoken_lines(log_path))
    # To row 1, column 1 from wherever the cursor is, arriving by a step Orca
    # reads: a new game floods Orca with events, and one that is still
    # behind drops whole runs of them, the move's sentences among them.
    for key in ("Up", "Up", "Up", "Up", "Up", "Home", "Down", "Up"):
        command_done(program, lines, orca, "key " + key)
    expect_mentioned(log_path, orca, spoken_before, "1. sor, 1. oszlop", "cursor")
    start = lines.count()
    spoken_before = len(spoken_lines(log_path))
    press(program, "Return")
    move_pattern = r"^Letéve: \d, -10 pont, új pontszám -10\. Következő: \d\.$"
    loss_pattern = r"^Nincs több üres mező, a játék elveszett\. Végső pontszám -10\.$"
    if not wait_for(lambda: said_matching(lines, start, move_pattern) and said_matching(lines, start, loss_pattern),
                    SPOKEN_SECONDS, orca):
        fail("the losing move said %r" % lines.said_since(start))
    move = said_matching(lines, start, move_pattern)[0]
    loss = said_matching(lines, start, loss_pattern)[0]
    expect_box(log_path, orca, spoken_before, "Információ", "Sajnos ez most nem sikerült!", "loss box")
    if not wait_for(lambda: heard(log_path, move, spoken_before) and heard(log_path, loss, spoken_before),
                    SPOKEN_SECONDS, orca):
        fail("Orca did not speak both %r and %r" % (move, loss))
    move_line, loss_line = check_once_in_order(log_path, spoken_before, move, loss)
    print("Return: %s" % move_line[move_line.index("SPEECH OUTPUT:"):].strip())
    print("loss: %s" % loss_line[loss_line.index("SPEECH OUTPUT:"):].strip())
    command_done(program, lines, orca, "key Return")
    command_done(program, lines, orca, "activate")


def check_end_game(program, lines, orca, log_path):
    """A game one move from its win: its talon read tile by tile, the used-up head, the stop question
    answered Nem by Esc, the winning move, the win, and its question
    answered Nem by Esc; each sentence heard once and in order."""
    command_done(program, lines, orca, "endgame")
    # Tab reaches the talon, which reads its head; Down reads the next tile.
    spoken_before = len(spoken_lines(log_path))
    command_done(program, lines, orca, "key Tab")
    expect_mentioned(log_path, orca, spoken_before, "1. szám (soron következő): 0", "talon")
    spoken_before = len(spoken_lines(log_path))
    command_done(program, lines, orca, "key Down")
    expect_mentioned(log_path, orca, spoken_before, "2. szám: 3", "talon Down")
    command_done(program, lines, orca, "key Shift+Tab")
    spoken_before = len(spoken_lines(log_path))
    # To row 1, column 1 from wherever the cursor is; then to row 4, column 4.
    for key in ("Up", "Up", "Up", "Up", "Home", "Down", "Down", "Down", "Right", "Right", "Right"):
        command_done(program, lines, orca, "key " + key)
    expect_mentioned(log_path, orca, spoken_before, "4. sor, 4. oszlop", "cursor")
    expect_spoken(program, lines, orca, log_path, "Return",
                  r"^Elhasználva: 0, semmi sem tűnt el, semmi sem került le, -10 pont, új pontszám -70\. "
                  r"Következő: 3\.$")

    spoken_before = len(spoken_lines(log_path))
    # The question's key returns only once the box is answered: pressed, not awaited.
    press(program, "Ctrl+E")
    expect_box(log_path, orca, spoken_before, "Megerősítés", "Biztos be akarod fejezni?", "stop question")
    command_done(program, lines, orca, "key Esc")
    command_done(program, lines, orca, "activate")
    # Esc answered Nem: the game goes on and K still tells its head.
    expect_spoken(program, lines, orca, log_path, "K", r"^Következő: 3\.$")

    for key in ("Up", "Up", "Left", "Left"):
        command_done(program, lines, orca, "key " + key)
    start = lines.count()
    spoken_before = len(spoken_lines(log_path))
    press(program, "Return")
    move_pattern = r"^1 szám eltűnt, \+5 pont, új pontszám -65\. Következő: 5\.$"
    win_pattern = r"^A tábla kiürült, nyertél! Végső pontszám -65, idő \d+:\d\d:\d\d\.$"
    if not wait_for(lambda: said_matching(lines, start, move_pattern) and said_matching(lines, start, win_pattern),
                    SPOKEN_SECONDS, orca):
        fail("the winning move said %r" % lines.said_since(start))
    move = said_matching(lines, start, move_pattern)[0]
    win = said_matching(lines, start, win_pattern)[0]
    box_text = "Szuper! Sikerült kiürítened a táblát! Látni szeretnéd az eddig lejátszott menetek listáját?"
    expect_box(log_path, orca, spoken_before, "Információ", box_text, "win question")
    # Both sentences of the turn, each once, the move's first.
    if not wait_for(lambda: heard(log_path, move, spoken_before) and heard(log_path, win, spoken_before),
                    SPOKEN_SECONDS, orca):
        fail("Orca did not speak both %r and %r; its speech:\n%s"
             % (move, win, "".join(spoken_lines(log_path)[spoken_before:])))
    move_line, win_line = check_once_in_order(log_path, spoken_before, move, win)
    print("Return: %s" % move_line[move_line.index("SPEECH OUTPUT:"):].strip())
    print("win: %s" % win_line[win_line.index("SPEECH OUTPUT:"):].strip())
    command_done(program, lines, orca, "key Esc")
    command_done(program, lines, orca, "activate")
    # Esc answered Nem: no results window took the keys, and the game is over.
    expect_spoken(program, lines, orca, log_path, "K", r"^Nincs folyamatban játék\.$")

    check_loss(program, lines, orca, log_path)

    spoken_before = len(spoken_lines(log_path))
    command_done(program, lines, orca, "error")
    expect_box(log_path, orca, spoken_before, "Hiba", "A fájl nem nyitható meg: vege.mrd A fájl sérült.",
               "error box")
    command_done(program, lines, orca, "key Return")


if __name__ == "__main__":
    main()
