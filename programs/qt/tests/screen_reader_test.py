#!/usr/bin/python3
"""Tornavik as a screen reader sees it, and hears it.

Starts the program on a virtual display (Xvfb) with the accessibility bus of at-spi2-core
on a private D-Bus session, opens every window through the accessibility interface, as an
assistive technology can, types and clicks as a learner would (through the bus's own
keyboard and mouse), reads each window's tree with pyatspi and listens to its events:

- every window, the splash, the hints, both trainers, the calculator, its help, the
  worked solution ("Lösungsweg") and the tooltips: every control has a German name a
  learner understands and its value, without padding; values that a text field shows are
  labels named by what they show, labelled by the caption beside them;
- the range choices are radio buttons inside their group, the counters inside theirs;
- tasks and displays are read-only text, not editable, not disabled;
- decorations (regions, panels, lines, frames without a caption) are not announced;
- the controls come in reading order: groups as a whole, rows top to bottom, each row
  left to right;
- after each answer (right, wrong, right, right again) and each calculator key the bus
  carries a notification with the verdict and the next task, or the display.

    screen_reader_test.py PROGRAM [--dump]

--dump prints each window's tree (role, name, value, description, labelled by) and the
events heard for one exercise. Needs the Debian packages xvfb, dbus, at-spi2-core and
python3-pyatspi.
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
CONTROL_ROLES = {"push button", "radio button", "check box", "text", "label", "panel", "image"}
# X keysyms the bus's keyboard types.
KEY_ENTER = 0xFF0D
KEY_F1 = 0xFFBE

failures = []
heard = []  # (event type, role, name, detail1) of what the listener heard
DUMP = False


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
    # The session bus began before the display: it starts what it activates without one,
    # and a registry without a display cannot type or move the mouse (while every query
    # still works). So it learns the display first, and nobody asks for the bus's name
    # before our launcher holds it, lest the session bus activate a second launcher.
    subprocess.run(["dbus-update-activation-environment", "DISPLAY"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           start_new_session=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and bus.poll() is None:
        owned = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, text=True)
        if "boolean true" in owned.stdout:
            return bus
        time.sleep(0.1)
    stop_group(bus)
    sys.exit("screen_reader_test: the accessibility bus did not start in 30 s")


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
        pump(0.1)
    sys.exit(f"screen_reader_test: {what} did not appear")


def until(probe, seconds=10):
    """Listens until `probe` holds (or the time is up), then a moment longer, for what
    the same change sends after it."""
    deadline = time.monotonic() + seconds
    while not probe() and time.monotonic() < deadline:
        pump(0.05)
    pump(0.3)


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


def pump(seconds):
    """Lets the listener hear what the bus carries meanwhile."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def act(root, role, name):
    """Does the control's first action (press, click) as an assistive technology can."""
    acc = find(root, role, name)
    if check(acc is not None, f"no {role} {name!r} to act on"):
        acc.queryAction().doAction(0)
        pump(0.5)


def listen(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # the object went meanwhile
        role, name = "?", "?"
    heard.append((event.type, role, name, event.detail1))


def type_keys(text):
    import pyatspi
    for ch in text:
        pyatspi.Registry.generateKeyboardEvent(ord(ch), None, pyatspi.KEY_SYM)
        pump(0.05)


def press_key(keysym):
    import pyatspi
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    pump(0.6)


def notifications():
    """What the notifications said when they were shown, in order."""
    return [name for kind, role, name, shown in heard
            if kind == "object:state-changed:showing" and role == "notification" and shown]


def labelled_by(acc):
    import pyatspi
    return [r.getTarget(0).name for r in acc.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]


def dump(title, root):
    """The tree as a screen reader reads it: role, name, value, description, labelled by."""
    if not DUMP:
        return
    print(f"\n#### {title}\n")

    def rows(acc, depth):
        for c in children(acc):
            parts = [c.getRoleName(), repr(c.name)]
            value = text_of(c)
            if value is not None:
                parts.append(f"value {value!r}")
            if c.description:
                parts.append(f"description {c.description!r}")
            if labelled_by(c):
                parts.append(f"labelled by {labelled_by(c)[0]!r}")
            print("    " + "  " * depth + " | ".join(parts))
            rows(c, depth + 1)
    rows(root, 0)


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


def check_level(window, holder, where):
    import pyatspi
    controls = children(holder)
    check(controls, f"{where}: no controls")
    for c in controls:
        role = c.getRoleName()
        what = f"{where}: {role} {c.name!r}"
        check(role in CONTROL_ROLES, f"{what}: announced although it only decorates")
        check(c.name not in GENERIC_NAMES, f"{what}: no name a learner understands")
        check(c.name == c.name.strip(), f"{what}: padded name")
        check(c.getState().contains(pyatspi.STATE_SHOWING), f"{what}: hidden, yet announced")
        if role == "panel":
            check_level(window, c, f"{where} / {c.name}")
        else:
            check(children(c) == [], f"{what}: controls inside a control")
        value = text_of(c)
        if role == "text" and value:
            check(value == value.strip(), f"{what}: reads padded {value!r}")
    # Reading order: no control stands clearly above the one before it, and within a row
    # (tops less than half a line apart) each stands right of the one before. A group
    # counts as one control, where its frame begins.
    boxes = [(extents(c), c.name) for c in controls]
    for (a, name_a), (b, name_b) in zip(boxes, boxes[1:]):
        half_line = max(4, min(a[3], b[3]) // 2)
        check(b[1] >= a[1] - half_line,
              f"{where}: {name_b!r} (y {b[1]}) read after {name_a!r} (y {a[1]}) above it")
        if abs(b[1] - a[1]) <= 2:
            check(b[0] > a[0],
                  f"{where}: {name_b!r} (x {b[0]}) read after {name_a!r} (x {a[0]}) right of it")


def check_window(window, surface):
    check_level(window, surface, window)
    dump(window, surface)


def named(surface, role, name):
    return [c for c in walk(surface) if c is not surface and c.getRoleName() == role
            and c.name == name]


def one(surface, role, name, window):
    found = named(surface, role, name)
    check(len(found) == 1, f"{window}: {len(found)} of {role} {name!r}")
    return found[0] if found else None


def check_text_queries(app):
    """Every text query a screen reader may make, on every control with text, at every offset
    and boundary, answers within a second (a word at the end of a line once hung the
    program), and the attributes at each character run over it (an empty run makes a
    reader drop the last character)."""
    import pyatspi
    boundaries = (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
                  pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
                  pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
                  pyatspi.TEXT_BOUNDARY_LINE_END)
    asked = 0
    for acc in walk(app):
        try:
            text = acc.queryText()
        except NotImplementedError:
            continue
        what = f"{acc.getRoleName()} {acc.name!r}"
        count = text.characterCount
        whole = text.getText(0, -1)
        for offset in range(0, count + 2):
            queries = [("attributes", lambda: text.getAttributeRun(offset, False))]
            for b in boundaries:
                queries += [(f"text at {offset}, boundary {b}",
                             lambda b=b: text.getTextAtOffset(offset, b)),
                            (f"text before {offset}, boundary {b}",
                             lambda b=b: text.getTextBeforeOffset(offset, b)),
                            (f"text after {offset}, boundary {b}",
                             lambda b=b: text.getTextAfterOffset(offset, b))]
            for name, query in queries:
                began = time.monotonic()
                try:
                    answer = query()
                except Exception as e:  # a query the program no longer answers
                    sys.exit(f"FAIL: {what}: {name} had no answer after "
                             f"{time.monotonic() - began:.1f} s ({e})")
                asked += 1
                check(time.monotonic() - began < 1.0,
                      f"{what}: {name} took {time.monotonic() - began:.1f} s")
                if name == "attributes" and offset < count:
                    _, start, end = answer
                    check(start <= offset < end,
                          f"{what} ({whole!r}): the attributes at {offset} run {start}..{end}")
    check(asked > 0, "no text to ask about")


def check_read_only(window, acc):
    import pyatspi
    state = acc.getState()
    check(state.contains(pyatspi.STATE_READ_ONLY) and not state.contains(pyatspi.STATE_EDITABLE),
          f"{window}: {acc.name!r} is not read-only text")
    check(state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE),
          f"{window}: {acc.name!r} reads as disabled")


def check_trainer(window, surface, task_name):
    import pyatspi
    groups = [c.name for c in children(surface) if c.getRoleName() == "panel"]
    check(groups == ["Wertebereich", "Statistik"], f"{window}: groups {groups}")
    ranges = one(surface, "panel", "Wertebereich", window)
    if ranges:
        radios = [(c.getRoleName(), c.name, c.getState().contains(pyatspi.STATE_CHECKED))
                  for c in children(ranges)]
        check(radios == [("radio button", "1 .. 15", True), ("radio button", "16 .. 255", False),
                         ("radio button", "256 .. 65535", False)],
              f"{window}: the value range holds {radios}")
        check(children(ranges)[0].parent.name == "Wertebereich",
              f"{window}: a range choice does not belong to its group")
    stats = one(surface, "panel", "Statistik", window)
    if stats:
        read = [(c.getRoleName(), c.name, labelled_by(c)) for c in children(stats)]
        expected = []
        for caption in ("Aufgaben insgesamt", "richtig (1 .. 15)",
                        "richtig (16 .. 255)",
                        "richtig (256 .. 65535)"):
            expected += [("label", "0", [caption]), ("label", caption, [])]
        check(read == expected, f"{window}: the statistics read {read}")
    check([c.name for c in children(surface) if c.getRoleName() == "check box"] ==
          ["Zufallszahl"], f"{window}: no check box 'Zufallszahl'")
    base = one(surface, "text", "Zahlenbasis", window)
    if base:
        check(text_of(base) == "2" and labelled_by(base) == ["Zahlenbasis"],
              f"{window}: the base reads {text_of(base)!r}, labelled by {labelled_by(base)}")
    task = one(surface, "text", task_name, window)
    if task:
        check_read_only(window, task)
        check(text_of(task) != "", f"{window}: the task reads empty")
        check(labelled_by(task) == ["Übersetze :"], f"{window}: the task is labelled by "
                                                     f"{labelled_by(task)}")
    answer = one(surface, "text", "Antwort", window)
    if answer:
        check(answer.description == "F1 zeigt den Lösungsweg",
              f"{window}: the answer entry's tooltip reads {answer.description!r}")
    return task, answer


def check_calculator(window, surface):
    display = one(surface, "text", "Anzeige", window)
    if display:
        check_read_only(window, display)
        check(text_of(display) == "0", f"{window}: the display reads {text_of(display)!r}")
    base = [c for c in named(surface, "label", "2") if labelled_by(c) == ["Potenzen zur Basis"]]
    check(len(base) == 1, f"{window}: no base '2' labelled by 'Potenzen zur Basis'")
    # Each power button says what it takes, in the current base.
    powers = [c.name for c in children(surface) if c.name.endswith(" übernehmen")]
    check(powers == [f"2 hoch {k} = {2 ** k} übernehmen" for k in range(16)],
          f"{window}: the power buttons read {powers}")
    for caption, name in (("F1", "Erläuterungen"), ("M", "Speichern"), ("MR", "Abrufen"),
                          ("y^x", "Potenz"), ("MOD", "Rest der Division"),
                          ("DIV", "Ganzzahlige Division")):
        one(surface, "push button", name, window)
        check(not named(surface, "push button", caption), f"{window}: a key named {caption!r}")
    eights = named(surface, "push button", "8")
    check(len(eights) == 1, f"{window}: {len(eights)} buttons named '8'")
    # A short calculation: after each key the display (and the tape) are heard.
    start = len(notifications())
    for n, key in enumerate(("3", "+", "4", "=")):
        act(surface, "push button", key)
        until(lambda: len(notifications()) > start + n)
    said = notifications()[start:]
    if DUMP:
        print(f"\n#### Notifications heard in {window!r} for 3 + 4 =\n")
        for line in said:
            print(f"    {line}")
    check(len(said) == 4, f"{window}: {len(said)} notifications for 4 keys: {said}")
    for got, display_now in zip(said, ("3", "+", "4", "7")):
        check(got.startswith(f"Anzeige: {display_now}"),
              f"{window}: heard {got!r}, not the display {display_now!r}")
    if said:
        check("3+4" in said[-1].replace(" ", ""), f"{window}: the tape is not heard in {said}")
    if display:
        check(text_of(display) == "7", f"{window}: after 3 + 4 = the display reads "
                                       f"{text_of(display)!r}")


def check_dialog(app, title, lines, button):
    dialog = [c for c in children(app) if c.name == title]
    if not check(len(dialog) == 1, f"no window {title!r}"):
        return None
    check(dialog[0].getRoleName() == "dialog", f"{title!r} is a {dialog[0].getRoleName()}")
    read = [(c.getRoleName(), c.name) for c in children(dialog[0])]
    if lines is not None:
        expected = [("label", line) for line in lines] + [("push button", button)]
        check(read == expected, f"{title!r} reads {read}")
    else:
        check(read and read[-1] == ("push button", button) and
              all(role == "label" for role, _ in read[:-1]), f"{title!r} reads {read}")
    check_level(title, dialog[0], title)
    dump(title, dialog[0])
    return dialog[0]


def check_splash(app):
    splash = wait_for("the splash", lambda: next(
        (c for c in children(app) if c.name == "Tornavik" and
         any(k.getRoleName() == "image" for k in children(c))), None))
    check_level("Splash", splash, "Splash")
    dump("Splash", splash)
    picture = [c for c in children(splash) if c.getRoleName() == "image"]
    # Said by what it shows, in words, not by its file.
    check(len(picture) == 1 and "TEST.WMF" not in picture[0].name and
          len(picture[0].name.split()) >= 5, f"the splash picture reads {picture[0].name!r}")


def encode(number, base):
    digits = ""
    while number:
        digits = "0123456789ABCDEF"[number % base] + digits
        number //= base
    return digits or "0"


def exercise(window, task, answer):
    """Right, wrong, right and right again: each time the bus carries the verdict, and after
    a right answer the next task."""
    answer.queryComponent().grabFocus()
    pump(0.5)
    heard.clear()
    for step, right in enumerate((True, False, True, True)):
        number = int(text_of(task))
        typed = encode(number, 2) if right else encode(number, 2) + "1"
        start = len(notifications())
        type_keys(typed)
        press_key(KEY_ENTER)
        until(lambda: len(notifications()) > start)
        said = notifications()[start:]
        verdict = "Richtig" if right else "Falsch"
        now = text_of(task)
        check(len(said) == 1 and said[0].startswith(verdict) and said[0].endswith(f": {now}"),
              f"{window}: answer {step + 1} ({typed} for {number}) was heard as {said}")
        if right:
            check(now != "" and int(now) >= 1, f"{window}: no next task after a right answer")
        else:
            check(int(now) == number, f"{window}: a wrong answer changed the task")
    # The verdict now shows, and reads with its tooltip.
    surface = task.parent
    verdict = [c for c in walk(surface) if c.getRoleName() == "label" and c.name == "Richtig"]
    check(len(verdict) == 1 and verdict[0].description == "F1 zeigt den Lösungsweg",
          f"{window}: the verdict reads {[(c.name, c.description) for c in verdict]}")
    if DUMP:
        print(f"\n#### Heard in {window!r}: right, wrong, right, right\n")
        for kind, role, name, detail in heard:
            if "focused" in kind and not detail:
                continue
            print(f"    {kind} | {role} {name!r}" + (f" | {detail}" if "showing" in kind else ""))


def click(acc):
    import pyatspi
    x, y, w, h = extents(acc)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, "b1c")
    pump(0.5)


def ctrl_f6():
    """Steps to the next child window. Held keys go by the X server's key codes."""
    import pyatspi
    control, f6 = 37, 72  # of Xvfb's default keyboard
    pyatspi.Registry.generateKeyboardEvent(control, None, pyatspi.KEY_PRESS)
    pyatspi.Registry.generateKeyboardEvent(f6, None, pyatspi.KEY_PRESSRELEASE)
    pyatspi.Registry.generateKeyboardEvent(control, None, pyatspi.KEY_RELEASE)
    pump(0.6)


def check_base_change(window, surface, calculator):
    """A base typed in a trainer reaches the calculator: its base is heard at once, and its
    power buttons are renamed when it has gained the focus and built the new powers."""
    base = one(surface, "text", "Zahlenbasis", window)
    if base is None:
        return
    click(base)
    type_keys("16")
    start = len(notifications())
    press_key(KEY_ENTER)
    until(lambda: "Potenzen zur Basis: 16" in notifications()[start:])
    for _ in range(3):
        ctrl_f6()
        until(lambda: any(c.name.startswith("16 hoch") for c in children(calculator)), 3)
        if any(c.name.startswith("16 hoch") for c in children(calculator)):
            break
    said = notifications()[start:]
    check("Potenzen zur Basis: 16" in said, f"the calculator's new base was heard as {said}")
    powers = [c.name for c in children(calculator) if c.name.endswith(" übernehmen")]
    check(powers == [f"16 hoch {k} = {16 ** k} übernehmen" for k in range(4)],
          f"in base 16 the power buttons read {powers}")


def check_tooltip(app, window, acc):
    """The tooltip shows where the mouse rests on the control, and is read."""
    import pyatspi

    def shown_tip():
        return next((c for c in children(app) if c.getRoleName() == "tool tip" and c.name), None)

    x, y, w, h = extents(acc)
    # A busy machine may let the moment pass in which the mouse rests: it comes anew, for
    # as long as a loaded machine may need.
    deadline = time.monotonic() + 90
    attempt = 0
    while not shown_tip() and time.monotonic() < deadline:
        pyatspi.Registry.generateMouseEvent(x + w // 2 + attempt % 2, y + h // 2, "abs")
        until(shown_tip, 4)
        attempt += 1
    tip = wait_for(f"{window}'s tooltip, with the mouse resting on it {attempt} times in 90 s",
                   shown_tip, 1)
    check(tip.name == "F1 zeigt den Lösungsweg", f"{window}: the tooltip reads {tip.name!r}")
    pyatspi.Registry.generateMouseEvent(1, 1, "abs")
    pump(0.3)


def run(program):
    xvfb = start_display()
    bus = start_accessibility_bus()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # The listener is there before the program, as a screen reader is.
    import pyatspi  # after the bus is up: it connects to it on import
    for kind in ("object:state-changed:showing", "object:property-change:accessible-name",
                 "object:text-changed", "object:state-changed:focused"):
        pyatspi.Registry.registerEventListener(listen, kind)
    app_process = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:

        def program_app():
            for a in children(pyatspi.Registry.getDesktop(0)):
                if a.name.lower() == "tornavik" and a.childCount > 0:
                    return a
            return None

        app = wait_for("the program on the accessibility bus", program_app)
        check_splash(app)
        for item in ("Codieren", "Decodieren", "Taschenrechner", "Hinweise"):
            act(app, "menu item", item)
        wait_for("the hints window", lambda: top_level(app, "Hinweise"))
        found = dict(surfaces(app))
        for window in ("Codieren", "Decodieren", "Der Mevo - Rechner"):
            if check(window in found, f"no window {window!r}"):
                check_window(window, found[window])
        check_text_queries(app)
        check_dialog(app, "Hinweise",
                     ["Das Programm geht davon aus, dass unter Windows95 kleine Schriften "
                      "eingestellt sind.",
                      "Hinweise zum Gebrauch des Taschenrechners erhält man durch die Taste F1 "
                      "auf dem TR."], "OK")
        act(app, "push button", "OK")
        # The lesson code: a dialog whose lines, entry and buttons read in their order, the
        # entry named by the text beside it.
        act(app, "menu item", "Unterrichtscode ...")
        wait_for("the lesson code window", lambda: top_level(app, "Unterrichtscode"))
        code = top_level(app, "Unterrichtscode")
        if check(code is not None, "no window 'Unterrichtscode'"):
            read = [(c.getRoleName(), c.name) for c in children(code)]
            check(read[:3] == [("label", "Mit demselben Code bekommen alle PCs bei derselben "
                                         "Basis"),
                               ("label", "und demselben Bereich dieselben Aufgaben."),
                               ("label", "Code (bis zu sechs Ziffern):")] and
                  read[3][1] == "Code (bis zu sechs Ziffern):" and
                  read[-3:] == [("push button", "OK"), ("push button", "Code löschen"),
                                ("push button", "Abbrechen")],
                  f"'Unterrichtscode' reads {read}")
            check_level("Unterrichtscode", code, "Unterrichtscode")
            act(code, "push button", "Abbrechen")
        # The worksheet: its choices in boxes named by their captions, each entry by the
        # text beside it, the message line, "Drucken ..." and "Abbrechen".
        act(app, "menu item", "Arbeitsblatt ...")
        wait_for("the worksheet window", lambda: top_level(app, "Arbeitsblatt"))
        sheet = top_level(app, "Arbeitsblatt")
        if check(sheet is not None, "no window 'Arbeitsblatt'"):
            names = [c.name for c in walk(sheet)]
            for name in ("Aufgabe", "Codieren", "Decodieren", "Zahlenbasis", "Wertebereich",
                         "Aufgaben (1 bis 30)", "Unterrichtscode", "Drucken ...", "Abbrechen"):
                check(name in names, f"'Arbeitsblatt' has nothing named {name!r}: {names}")
            check_level("Arbeitsblatt", sheet, "Arbeitsblatt")
            act(sheet, "push button", "Abbrechen")
        if "Der Mevo - Rechner" in found:
            check_calculator("Der Mevo - Rechner", found["Der Mevo - Rechner"])
            act(found["Der Mevo - Rechner"], "push button", "Erläuterungen")
            title = "Erläuterungen zum Taschenrechner"
            wait_for("the calculator's help", lambda: top_level(app, title))
            check_dialog(app, title, None, "Ok")
            act(top_level(app, title), "push button", "Ok")
        if "Decodieren" in found:
            check_trainer("Decodieren", found["Decodieren"], "Aufgabe in Basis 2")
        if "Codieren" in found:
            task, answer = check_trainer("Codieren", found["Codieren"],
                                         "Zahl, in Basis 2 zu übersetzen")
            if task and answer:
                exercise("Codieren", task, answer)
                check_tooltip(app, "Codieren", answer)
                if "Der Mevo - Rechner" in found:
                    check_base_change("Codieren", found["Codieren"], found["Der Mevo - Rechner"])
                    click(answer)
                # F1 shows the worked solution of the pending task, the focus on "Ok".
                answer.queryComponent().grabFocus()
                pump(0.3)
                press_key(KEY_F1)
                wait_for("the worked solution", lambda: top_level(app, "Lösungsweg"))
                working = check_dialog(app, "Lösungsweg", None, "Ok")
                if working:
                    ok = children(working)[-1]
                    check(ok.getState().contains(pyatspi.STATE_FOCUSED),
                          "'Lösungsweg': the focus is not on 'Ok'")
                    lines = [c.name for c in children(working)][:-1]
                    check(any(line.startswith(f"So wird {text_of(task)} ") for line in lines),
                          f"'Lösungsweg' reads {lines}")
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
    print("screen_reader_test: every window reads and is heard as it should")
    return 0


def main():
    global DUMP
    args = sys.argv[1:]
    DUMP = "--dump" in args
    args = [a for a in args if a != "--dump"]
    if len(args) != 1:
        sys.exit(__doc__)
    program = os.path.abspath(args[0])
    if os.environ.get(INSIDE) != "1":
        # A private session bus, and a runtime directory of its own for the accessibility
        # bus's socket, so that parallel runs never meet.
        with tempfile.TemporaryDirectory(prefix="tornavik-a11y-") as runtime_dir:
            env = dict(os.environ, **{INSIDE: "1", "XDG_RUNTIME_DIR": runtime_dir})
            try:
                done = subprocess.run(
                    ["dbus-run-session", "--", sys.executable, __file__, program] +
                    (["--dump"] if DUMP else []), env=env,
                    timeout=WATCHDOG_SECONDS)
            except subprocess.TimeoutExpired:
                sys.exit(f"screen_reader_test: no result after {WATCHDOG_SECONDS} s")
        sys.exit(done.returncode)
    sys.exit(run(program))


if __name__ == "__main__":
    main()
