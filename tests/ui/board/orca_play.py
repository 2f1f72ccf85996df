#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays a move, a skip and a pause by keys with the Orca screen reader listening, and finds the sentences Orca speaks.
#
# Run inside dbus-run-session: orca_play.py PROGRAM. It starts an X server, Orca
# with its debug log (speech-dispatcher needs no sound device for the log: the
# log holds what Orca hands to speech), and PROGRAM (atspi_board_app) with a
# loaded game. Each key's sentence, printed by the program as it says it, must
# then appear in one of Orca's "SPEECH OUTPUT" lines. Exit 77 (skipped) only
# where the accessibility bus or Orca cannot start.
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
        program = start_program(sys.argv[1], display)
        check(program, orca, log_path)
    finally:
        if program is not None:
            stop_program(program)
        if orca is not None:
            stop_orca(orca)
        server.kill()
        server.wait()
    shutil.rmtree(home, ignore_errors=True)
    print("PASS: Orca spoke the move, the skip, the pause, the answers to K, S and I, and the type list's choices")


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
    check_type_list(program, lines, orca, log_path)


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


if __name__ == "__main__":
    main()
