#!/usr/bin/python3
"""Tornavik as a screen reader sees it.

Starts the program on a virtual display (Xvfb) with the accessibility bus of at-spi2-core
on a private D-Bus session, opens every window through the accessibility interface, as an
assistive technology can, and reads each window's tree with pyatspi:

- the range choices are radio buttons, the hints and help windows dialogs;
- every control has a German name a learner understands, and its value;
- the calculator's display is read-only, not disabled;
- decorations (regions, panels, lines, frames without a caption) are not announced;
- the controls come in reading order: top to bottom, then left to right.

    screen_reader_test.py PROGRAM

Needs the Debian packages xvfb, dbus, at-spi2-core and python3-pyatspi.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

WATCHDOG_SECONDS = 120
INSIDE = "TORNAVIK_SCREEN_READER_SESSION"

# Names that say nothing to a learner: what a control would be called for lack of a name.
GENERIC_NAMES = {"", "Eingabefeld", "Textfeld", "Fläche", "Rahmen", "Linie", "Gruppe",
                 "Schaltfläche", "Bild"}
# Roles a screen reader announces as controls of their own.
CONTROL_ROLES = {"push button", "radio button", "check box", "text", "label", "panel"}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def start_display():
    """Xvfb on a display number of its own choosing; returns the process."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
         "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        sys.exit("screen_reader_test: Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number.decode().strip()
    return xvfb


def start_accessibility_bus():
    """The launcher in a process group of its own, with the bus daemon and registry it
    starts, so that all of them go when the test ends."""
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           start_new_session=True)
    for _ in range(100):
        asked = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if asked.returncode == 0:
            return bus
        time.sleep(0.1)
    stop_group(bus)
    sys.exit("screen_reader_test: the accessibility bus did not start")


def stop_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def wait_for(what, probe, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"screen_reader_test: {what} did not appear")


def children(acc):
    return [c for c in acc if c is not None]


def walk(acc):
    yield acc
    for c in children(acc):
        yield from walk(c)


def find(root, role, name):
    for acc in walk(root):
        if acc.getRoleName() == role and acc.name == name:
            return acc
    return None


def act(root, role, name):
    """Does the control's first action (press, click) as an assistive technology can."""
    acc = find(root, role, name)
    if check(acc is not None, f"no {role} {name!r} to act on"):
        acc.queryAction().doAction(0)
        time.sleep(0.5)


def extents(acc):
    import pyatspi
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def text_of(acc):
    try:
        t = acc.queryText()
    except NotImplementedError:
        return None
    return t.getText(0, -1)


def top_level(app, name):
    return next((c for c in children(app) if c.name == name), None)


def surfaces(app):
    """The widgets that hold each window's controls: (window name, accessible)."""
    found = []
    for top in children(app):
        if top.getRoleName() != "frame":  # a plain window: it holds its controls itself
            found.append((top.name, top))
            continue
        for acc in walk(top):
            # An MDI child: an internal frame whose one child holds the controls.
            if acc.getRoleName() == "frame" and acc is not top:
                inner = children(acc)
                if len(inner) == 1 and inner[0].getRoleName() == "filler":
                    found.append((acc.name, inner[0]))
    return found


def check_window(window, surface):
    import pyatspi
    controls = children(surface)
    check(controls, f"{window}: no controls")
    for c in controls:
        role = c.getRoleName()
        where = f"{window}: {role} {c.name!r}"
        check(role in CONTROL_ROLES, f"{where}: announced although it only decorates")
        check(c.name not in GENERIC_NAMES, f"{where}: no name a learner understands")
        check(c.getState().contains(pyatspi.STATE_SHOWING), f"{where}: hidden, yet announced")
        check(children(c) == [] or role == "panel", f"{where}: controls inside a control")
    # Reading order: no control stands clearly above the one before it, and within a row
    # (tops less than half a line apart) each stands right of the one before.
    boxes = [(extents(c), c.name) for c in controls]
    for (a, name_a), (b, name_b) in zip(boxes, boxes[1:]):
        half_line = max(4, min(a[3], b[3]) // 2)
        check(b[1] >= a[1] - half_line,
              f"{window}: {name_b!r} (y {b[1]}) read after {name_a!r} (y {a[1]}) above it")
        if abs(b[1] - a[1]) <= 2:
            check(b[0] > a[0],
                  f"{window}: {name_b!r} (x {b[0]}) read after {name_a!r} (x {a[0]}) right of it")


def named(surface, role, name):
    return [c for c in children(surface) if c.getRoleName() == role and c.name == name]


def check_trainer(window, surface):
    import pyatspi
    radios = [c.name for c in children(surface) if c.getRoleName() == "radio button"]
    check(radios == ["1 .. 15", "16 .. 255", "256 .. 65535"],
          f"{window}: range choices are {radios}")
    checked = [c.name for c in children(surface) if c.getRoleName() == "radio button"
               and c.getState().contains(pyatspi.STATE_CHECKED)]
    check(checked == ["1 .. 15"], f"{window}: chosen range {checked}")
    boxes = [c.name for c in children(surface) if c.getRoleName() == "check box"]
    check(boxes == ["Zufallszahl"], f"{window}: check boxes {boxes}")
    check(len(named(surface, "text", "Antwort")) == 1, f"{window}: no answer entry 'Antwort'")
    check(len(named(surface, "text", "Zahlenbasis")) == 1, f"{window}: no base entry")
    for name in ("Meldung", "Ergebnis"):
        check(len(named(surface, "label", name)) == 1, f"{window}: no text field {name!r}")
    # The task is read by its label, and the typed number hidden under it is not read at all.
    task = named(surface, "text", "Übersetze :")
    if check(len(task) == 1, f"{window}: {len(task)} entries 'Übersetze :'"):
        check((text_of(task[0]) or "").strip() != "", f"{window}: the task reads empty")
    # A count is named by its caption and read with its value.
    total = [c for c in named(surface, "label", "Aufgaben insgesamt") if c.description]
    check(len(total) == 1 and total[0].description == "0",
          f"{window}: the total count reads {[c.description for c in total]}")


def check_calculator(window, surface):
    import pyatspi
    display = named(surface, "text", "Anzeige")
    if check(len(display) == 1, f"{window}: no display 'Anzeige'"):
        state = display[0].getState()
        check(state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE),
              f"{window}: the display reads as disabled")
        check(state.contains(pyatspi.STATE_READ_ONLY), f"{window}: the display is not read-only")
        check(text_of(display[0]) == "0", f"{window}: the display reads {text_of(display[0])!r}")
    for name in ("Rechenweg", "Meldung"):
        check(len(named(surface, "label", name)) == 1, f"{window}: no text field {name!r}")
    base = [c for c in named(surface, "label", "Potenzen zur Basis") if c.description]
    check(len(base) == 1 and base[0].description == "2",
          f"{window}: the base beside 'Potenzen zur Basis' reads {[c.description for c in base]}")
    # Pressing a key changes what the display reads.
    act(surface, "push button", "7")
    if display:
        check(text_of(display[0]) == "7", f"{window}: after 7 the display reads "
                                          f"{text_of(display[0])!r}")


def check_dialog(app, title, lines, button):
    dialog = [c for c in children(app) if c.name == title]
    if not check(len(dialog) == 1, f"no window {title!r}"):
        return
    check(dialog[0].getRoleName() == "dialog", f"{title!r} is a {dialog[0].getRoleName()}")
    read = [(c.getRoleName(), c.name) for c in children(dialog[0])]
    expected = [("label", line) for line in lines] + [("push button", button)]
    check(read == expected, f"{title!r} reads {read}")


def run(program):
    xvfb = start_display()
    bus = start_accessibility_bus()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    app_process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        import pyatspi  # after the bus is up: it connects to it on import

        def program_app():
            for a in children(pyatspi.Registry.getDesktop(0)):
                if a.name.lower() == "tornavik" and a.childCount > 0:
                    return a
            return None

        app = wait_for("the program on the accessibility bus", program_app)
        for item in ("Codieren", "Decodieren", "Taschenrechner", "Hinweise"):
            act(app, "menu item", item)
        wait_for("the hints window", lambda: top_level(app, "Hinweise"))
        found = dict(surfaces(app))
        for window in ("Codieren", "Decodieren", "Der Mevo - Rechner", "Hinweise"):
            if check(window in found, f"no window {window!r}"):
                check_window(window, found[window])
        for window in ("Codieren", "Decodieren"):
            if window in found:
                check_trainer(window, found[window])
        check_dialog(app, "Hinweise",
                     ["Das Programm geht davon aus, dass unter Windows95 kleine Schriften "
                      "eingestellt sind.",
                      "Hinweise zum Gebrauch des Taschenrechners erhält man durch die Taste F1 "
                      "auf dem TR."], "OK")
        if "Der Mevo - Rechner" in found:
            check_calculator("Der Mevo - Rechner", found["Der Mevo - Rechner"])
            act(found["Der Mevo - Rechner"], "push button", "F1")
            title = "Erläuterungen zum Taschenrechner"
            help_window = wait_for("the calculator's help", lambda: top_level(app, title))
            check_window(title, help_window)
            check(len(children(help_window)) == 8 and
                  children(help_window)[-1].name == "Ok",
                  f"{title!r} reads {[c.name for c in children(help_window)]}")
    finally:
        for process in (app_process, xvfb):
            process.kill()
        stop_group(bus)
        for process in (app_process, xvfb):
            process.wait()
    if failures:
        for f in failures:
            print("FAIL:", f)
        return 1
    print("screen_reader_test: every window reads as it should")
    return 0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if os.environ.get(INSIDE) != "1":
        # A private session bus, and a runtime directory of its own for the accessibility
        # bus's socket, so that parallel runs never meet.
        with tempfile.TemporaryDirectory(prefix="tornavik-a11y-") as runtime_dir:
            env = dict(os.environ, **{INSIDE: "1", "XDG_RUNTIME_DIR": runtime_dir})
            try:
                done = subprocess.run(
                    ["dbus-run-session", "--", sys.executable, __file__, program], env=env,
                    timeout=WATCHDOG_SECONDS)
            except subprocess.TimeoutExpired:
                sys.exit(f"screen_reader_test: no result after {WATCHDOG_SECONDS} s")
        sys.exit(done.returncode)
    sys.exit(run(program))


if __name__ == "__main__":
    main()
