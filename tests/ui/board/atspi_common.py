# SPDX-License-Identifier: GPL-3.0-or-later
# What the accessibility-bus tests share: the X server, the bus check, the program's lines and the event pump.
import os
import subprocess
import sys
import time

SKIPPED = 77


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIPPED)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


try:
    import pyatspi
    from gi.repository import GLib
except ImportError as error:
    fail("pyatspi is missing (Debian python3-pyatspi; bash scripts/setup.sh installs it): %s" % error)


def start_x_server():
    """An X server on a free display; the program's AT-SPI bridge needs a real windowing platform."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    except FileNotFoundError:
        fail("Xvfb is missing (Debian xvfb; bash scripts/setup.sh installs it)")
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number


def bus_started():
    """The session bus hands out the accessibility bus's address once at-spi-bus-launcher runs."""
    try:
        reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               capture_output=True, text=True, timeout=20)
    except (FileNotFoundError, subprocess.TimeoutExpired):
        return False
    return reply.returncode == 0 and "unix:" in reply.stdout


def read_line(program, prefix):
    while True:
        line = program.stdout.readline()
        if not line:
            fail("the program ended before printing %s (exit %s)" % (prefix, program.poll()))
        if line.startswith(prefix):
            return line[len(prefix):].strip()


def pump(until, seconds=15):
    """Lets the bus deliver events until until() holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def find_program(pid):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                found.append(app)
                return True
        return False

    return found[0] if pump(look, 30) else None


def find_role(node, role, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.getRole() == role and node.name == name:
        return node
    for i in range(node.childCount):
        hit = find_role(node.getChildAtIndex(i), role, name, depth + 1)
        if hit is not None:
            return hit
    return None


def start_program(path, display, extra_env=None, arguments=()):
    """The program on display, with Qt's accessibility bridge on and its lines readable."""
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1")
    env.update(extra_env or {})
    return subprocess.Popen([path, *arguments], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)


def send(program, command):
    """One command on the program's input; returns the lines it printed before it was done."""
    program.stdin.write(command + "\n")
    program.stdin.flush()
    lines = []
    while True:
        line = program.stdout.readline()
        if not line:
            fail("the program ended before it had done %r (exit %s)" % (command, program.poll()))
        if line.startswith("DONE " + command):
            return lines
        lines.append(line.rstrip("\n"))


def stop_program(program):
    if program.poll() is not None:
        return
    try:
        program.stdin.write("quit\n")
        program.stdin.flush()
    except BrokenPipeError:
        pass  # already on its way out: let it finish and remove its folder
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
