#!/usr/bin/python3
"""Tornavik as a blind learner hears it: the real screen reader Orca, its speech taken from
its debug log (the lines "SPEECH OUTPUT: '...'"), no sound device needed.

Starts Xvfb with openbox, the accessibility bus on a private D-Bus session and Orca (German
messages, its laptop keyboard layout), then the program, as a learner with Orca running
starts it, and drives it with real X keys (XTEST, as a keyboard does), as a learner who
cannot see the screen would:

- "Codieren" and "Decodieren" from the menu: the window's name, then the task, heard once;
- in "Codieren" a right, a wrong and a right answer, each heard as the verdict with the
  count it changed and the task that now stands, once, no stale answer read after it, the
  base and the task whole (no last character dropped);
- F1: the working, read once; the hints and the calculator's help: read once each;
- the calculator: 3 + 4 = by the numeric keypad with Num Lock on, then by Tab and Space,
  every display heard as it changes; the tape's operators spoken as words;
- the program's frame is heard by the program's name when it opens, never by a trainer's.

Every step waits for what Orca says, up to WAIT_SECONDS, and the first that does not come
ends the run with what it waited for and what was said instead.

    orca_test.py PROGRAM [--dump]

--dump prints what Orca said at each step. Needs the Debian packages orca, xvfb, openbox,
xdotool, x11-utils, dbus and at-spi2-core.
"""

import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import screen_reader_test as bus_helpers  # noqa: E402  (the display and the bus)

WATCHDOG_SECONDS = 280
INSIDE = "TORNAVIK_ORCA_SESSION"
# Generous: the machines that run this are shared and loaded.
WAIT_SECONDS = 40

failures = []
DUMP = False
STARTED = time.monotonic()
SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s?\{.*\}\s*$")


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


class NotHeard(Exception):
    """What a step waited for did not come: the steps after it would only wait in vain."""


# What this run started, each with a question whether it still runs: when nothing is heard,
# what has gone tells a fault of the program from something done to the run from outside.
running = {}


def group_runs(group, command):
    """Whether `command` runs in process group `group`."""
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as f:
                name, rest = f.read().split(" (", 1)[1].rsplit(")", 1)
        except (OSError, IndexError, ValueError):
            continue
        fields = rest.split()
        if name == command and int(fields[2]) == group and fields[0] != "Z":
            return True
    return False


def gone():
    return [name for name, runs in running.items() if not runs()]


class Orca:
    """The screen reader and what it said, read from its debug log as it writes it. The log
    goes to a pseudo-terminal, which Orca writes line by line; to a file it would write in
    blocks, and the last thing said would wait in its buffer until it said more."""

    def __init__(self, folder, env):
        self.log = os.path.join(folder, "orca.log")
        prefs = os.path.join(folder, "prefs")
        os.makedirs(prefs, exist_ok=True)
        # Orca's laptop keyboard layout: the desktop one takes the numeric keypad for its
        # review commands unless the accessibility bus reports Num Lock, which it does not
        # for keys sent through XTEST on Xvfb.
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {"keyboardLayout": 2,
                                   "orcaModifierKeys": ["Caps_Lock", "Shift_Lock"]},
                       "profiles": {"default": {"profile": ["Default", "default"]}},
                       "pronunciations": {}, "keybindings": {}}, f)
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.said = []
        self.broken = None  # why the log could not be read any more
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.process = subprocess.Popen(
            ["/usr/bin/python3", __file__, "--run-orca", prefs, os.ttyname(self.slave)],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.mark = 0

    def _read(self):
        try:
            self._follow()
        except Exception as e:  # noqa: BLE001  (said at the next wait, not lost in a thread)
            self.broken = f"reading Orca's log failed: {e!r}"

    def _follow(self):
        pending = b""
        with open(self.log, "wb") as kept:
            log = kept
            while True:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:  # Orca has gone: its end of the terminal is closed
                    return
                if not chunk:
                    return
                if log is not None:
                    try:
                        log.write(chunk)
                    except OSError:  # a full disk: what is said is still heard
                        log = None
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    m = SPEECH.search(line.decode("utf-8", "replace").rstrip("\r"))
                    if m:
                        with self.lock:
                            self.said.append(m.group(1).strip())

    def spoken(self):
        """Everything said so far, one utterance an entry."""
        with self.lock:
            return list(self.said)

    def since(self):
        return self.spoken()[self.mark:]

    def step(self):
        """Starts listening anew: since() is what is said from now on."""
        self.mark = len(self.spoken())

    def wait(self, what, probe, seconds=WAIT_SECONDS, settle=1.5, quietly=False, report=True):
        """Waits until what was said since the last step satisfies `probe`, then as long
        as Orca keeps speaking (up to `settle` s of quiet), so that what the same change
        says after it is heard too. Gives up after `seconds`: quietly, with nothing; else it
        ends the run, saying what it waited for and what Orca said instead."""
        began = time.monotonic()
        deadline = began + seconds
        while not probe(self.since()):
            if self.broken or self.process.poll() is not None:
                raise NotHeard(f"while waiting for Orca to say {what}: "
                               f"{self.broken or 'Orca has stopped'}")
            if time.monotonic() > deadline:
                if quietly:
                    return []
                missing = gone()
                raise NotHeard(f"waited {seconds} s for Orca to say {what}; it said "
                               f"{self.since()}" +
                               (f"; gone by then: {', '.join(missing)}" if missing else ""))
            time.sleep(0.1)
        quiet_since, count = time.monotonic(), len(self.since())
        while time.monotonic() - quiet_since < settle and time.monotonic() < deadline + 10:
            time.sleep(0.1)
            if len(self.since()) != count:
                quiet_since, count = time.monotonic(), len(self.since())
        if report:
            print(f"[{began - STARTED:5.1f} s] heard {what} after "
                  f"{time.monotonic() - began:.1f} s")
        return self.since()

    def stop(self):
        bus_helpers.stop_group(self.process)
        os.close(self.slave)
        os.close(self.master)


def key(*names):
    """Presses keys as a keyboard does (xdotool's XTEST)."""
    subprocess.run(["xdotool", "key", "--delay", "120"] + list(names), check=True)


def alt(orca, letter):
    """Alt and a letter as a person types them: Alt first, the letter once Orca has heard
    Alt. XTEST's "alt+z" sends both at once, and Qt's bridge to the screen reader holds Alt
    back until Orca answers while the letter, a menu's access key, acts at once: Alt then
    comes after the menu has opened, and Alt's release closes it again."""
    heard = len(containing(orca.spoken(), "Alt links"))
    subprocess.run(["xdotool", "keydown", "alt"], check=True)
    try:
        orca.wait("Alt", lambda s: len(containing(orca.spoken(), "Alt links")) > heard,
                  settle=0, report=False)
        subprocess.run(["xdotool", "key", letter], check=True)
    finally:
        subprocess.run(["xdotool", "keyup", "alt"], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=True)


def keycode(code):
    """A raw key by its X key code: xdotool's keypad names toggle Num Lock around the key."""
    subprocess.run(["xdotool", "key", "--delay", "120", str(code)], check=True)


def start_window_manager():
    """openbox, once it manages the display: a window mapped before it does is never given
    the keyboard (the focus stays on openbox's own window and every key is lost)."""
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 60
    while "window id" not in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
            text=True).stdout:
        if time.monotonic() > deadline or wm.poll() is not None:
            wm.kill()
            sys.exit("orca_test: waited 60 s for openbox to manage the display")
        time.sleep(0.1)
    return wm


def window_manager_hands_keyboard_to(caption):
    """Waits until openbox has made the window `caption` the active one and X gives it the
    keyboard: a learner's first key before that may go to the window manager's own."""
    deadline = time.monotonic() + WAIT_SECONDS

    def ask(*command):
        done = subprocess.run(["xdotool", *command], capture_output=True, text=True)
        return done.stdout.strip() if done.returncode == 0 else ""
    while True:
        active, focused = ask("getactivewindow"), ask("getwindowfocus")
        if active and active == focused and ask("getwindowname", active) == caption:
            return
        if time.monotonic() > deadline:
            raise NotHeard(f"waited {WAIT_SECONDS} s for openbox to give {caption!r} the "
                           f"keyboard (active window {active!r}, focus {focused!r})")
        time.sleep(0.1)


def dump(title, said):
    if DUMP:
        print(f"\n#### {title}\n")
        for line in said:
            print(f"    {line}")


def containing(said, text):
    return [s for s in said if text in s]


def ended(process):
    process.kill()
    process.wait()


def run(program):
    folder = tempfile.mkdtemp(prefix="tornavik-orca-")

    def keep_log_if_needed():
        # A few megabytes a run: kept to be read when the run fails, or asked for.
        if DUMP or failures:
            print(f"\nOrca's debug log: {folder}/orca.log")
        else:
            shutil.rmtree(folder, ignore_errors=True)
    with contextlib.ExitStack() as started:
        started.callback(keep_log_if_needed)
        display = bus_helpers.start_display()
        started.callback(ended, display)
        wm = start_window_manager()
        started.callback(ended, wm)
        bus = bus_helpers.start_accessibility_bus()  # its launcher, daemon and registry
        started.callback(bus_helpers.stop_group, bus)
        running.update({"Xvfb": lambda: display.poll() is None,
                        "openbox": lambda: wm.poll() is None,
                        "the accessibility bus": lambda: group_runs(bus.pid, "dbus-daemon")})
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   LANGUAGE="de", HOME=folder)
        orca = Orca(folder, env)
        started.callback(orca.stop)
        try:
            orca.wait("that it runs ('Bildschirmleser an')",
                      lambda s: containing(s, "Bildschirmleser an"))
            orca.step()
            app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            started.callback(ended, app)
            running["the program"] = lambda: app.poll() is None
            said = orca.wait("the program's frame", lambda s: containing(s, "Rahmen"))
            dump("the program started", said)
            check(containing(said, "Tornavik Rahmen"),
                  f"the frame is not heard by the program's name: {said}")
            window_manager_hands_keyboard_to("Codieren")  # the frame's caption
            scenario(orca)
            check(not containing(orca.spoken(), "Codieren Rahmen"),
                  "the frame is announced by a trainer's name")
            empty = [s for s in orca.spoken() if s.rstrip(".") == "Benachrichtigung"]
            check(not empty, f"an empty announcement is heard {len(empty)} times")
        except NotHeard as e:
            check(False, f"[{time.monotonic() - STARTED:.1f} s] {e}")
    if failures:
        for f in failures:
            print("FAIL:", f)
        return 1
    print("orca_test: Orca says what a learner needs to hear, once")
    return 0


def encode(number, base):
    digits = ""
    while number:
        digits = "0123456789ABCDEF"[number % base] + digits
        number //= base
    return digits or "0"


TASK = re.compile(r"Zahl, in Basis (\d+) zu übersetzen: (\d+)")


def last_task(said):
    found = [TASK.search(s) for s in said if TASK.search(s)]
    return (int(found[-1].group(1)), int(found[-1].group(2))) if found else None


def menu(orca, keys, first):
    """Opens a menu by its Alt key, waits until Orca names its first item `first`, then
    picks an item by its access key, as a learner waits to hear the menu before going on."""
    orca.step()
    alt(orca, keys[0])
    orca.wait(f"the menu item {first!r}", lambda s: containing(s, first))
    orca.step()
    key(keys[1])


def tab_to(orca, name):
    """Tab until Orca names the key `name` (each Tab heard once, in turn)."""
    for _ in range(45):
        heard = len(containing(orca.spoken(), "Druckknopf"))
        orca.step()
        key("Tab")
        said = orca.wait("the key that Tab reaches",
                         lambda s: len(containing(orca.spoken(), "Druckknopf")) > heard,
                         settle=0)
        if containing(said, f"{name} Druckknopf"):
            return True
    check(False, f"Tab never reaches the key {name!r}")
    return False


def once(said, text, where):
    found = containing(said, text)
    check(len(found) == 1, f"{where}: {text!r} heard {len(found)} times in {said}")


def trainer(orca, keys, title, task):
    """Opens a trainer from the menu "Zahlensysteme": its name, then its task, heard once."""
    menu(orca, keys, "Codieren")
    said = orca.wait(f"the task of {title!r}", lambda s: containing(s, task))
    dump(f"{title} opened", said)
    names = [i for i, s in enumerate(said) if s.startswith(title)]
    tasks = [i for i, s in enumerate(said) if task in s]
    check(len(tasks) == 1, f"{title}: the task heard {len(tasks)} times: {said}")
    check(names and tasks and names[0] < tasks[0],
          f"{title}: the task is not heard after the window's name: {said}")
    return said


def exercise(orca):
    """Right, wrong, right in "Codieren": the verdict, the count it changed and the task."""
    total = 0
    for right in (True, False, True):
        task = last_task(orca.since() or orca.spoken())
        if not check(task is not None, "no task heard to answer"):
            return
        base, number = task
        orca.step()
        typed = encode(number, base) + ("" if right else "1")
        type_text(typed)
        key("Return")
        verdict = "Richtig" if right else "Falsch"
        said = orca.wait(f"the verdict {verdict!r} with the task",
                         lambda s: [x for x in s if x.startswith(f"Benachrichtigung {verdict}")
                                    and TASK.search(x)])
        dump(f"{typed} for {number}", said)
        total += right
        heard = [x for x in said if x.startswith("Benachrichtigung")]
        check(len(heard) == 1, f"answer {typed} for {number}: {len(heard)} announcements: {said}")
        if not heard:
            continue
        check(not right or f"Aufgaben insgesamt: {total}" in heard[0],
              f"answer {typed} for {number}: the count is not heard in {heard[0]!r}")
        # The answer entry gets the focus back with the old answer selected: heard after
        # the verdict, it would sound like the answer to the new task.
        after = said[said.index(heard[0]) + 1:]
        check(not [x for x in after if typed in x],
              f"answer {typed} for {number}: the answer is read after the verdict: {after}")


def scenario(orca):
    trainer(orca, ("z", "c"), "Codieren", "zu übersetzen")
    exercise(orca)
    orca.step()
    key("F1")
    said = orca.wait("the working", lambda s: containing(s, "Lösungsweg") and
                     containing(s, "Druckknopf"))
    dump("F1", said)
    once(said, "So wird", "the working")
    orca.step()
    key("Return")
    orca.wait("the trainer again", lambda s: containing(s, "Rahmen"))
    trainer(orca, ("z", "d"), "Decodieren", "Aufgabe in Basis")
    # The calculator by the numeric keypad, Num Lock on: 3 + 4 = (X key codes).
    orca.step()
    alt(orca, "t")
    said = orca.wait("the calculator", lambda s: containing(s, "Rechner"))
    dump("Taschenrechner", said)
    key("Num_Lock")
    orca.wait("Num Lock on", lambda s: containing(s, "Nummernblock an"))
    for code, display in ((89, "3"), (86, "+"), (83, "4"), (104, "7")):
        orca.step()
        keycode(code)
        said = orca.wait(f"the display {display!r}",
                         lambda s: containing(s, f"Anzeige: {display}"))
        dump(f"keypad {code}", said)
    once(said, "Anzeige: 7. 3 + 4 =", "the display and the tape after 3 + 4 =")
    # Integer division: the tape shows "/", and says "DIV".
    orca.step()
    key("Escape")
    orca.wait("the display cleared", lambda s: containing(s, "Anzeige: 0"))
    for code, display in ((80, "8"), (106, "DIV"), (88, "2"), (104, "4")):
        orca.step()
        keycode(code)
        said = orca.wait(f"the display {display!r}",
                         lambda s: containing(s, f"Anzeige: {display}"))
        dump(f"keypad {code}", said)
    once(said, "Anzeige: 4. 8 DIV 2 =", "the display and the tape after 8 DIV 2 =")
    check(not containing(said, "/"), f"the tape's '/' is heard as a symbol: {said}")
    # The same by Tab and Space.
    orca.step()
    key("Escape")
    orca.wait("the display cleared", lambda s: containing(s, "Anzeige: 0"))
    for name, display in (("3", "3"), ("+", "+"), ("4", "4"), ("=", "7")):
        if not tab_to(orca, name):
            continue
        orca.step()
        key("space")
        said = orca.wait(f"the display {display!r}",
                         lambda s: containing(s, f"Anzeige: {display}"))
        dump(f"Space on {name}", said)
    tab_to(orca, "Erläuterungen")
    orca.step()
    key("space")
    said = orca.wait("the calculator's help", lambda s: containing(s, "Ok Druckknopf"))
    dump("F1 in the calculator", said)
    once(said, "Erläuterungen zum Taschenrechner", "the calculator's help")
    orca.step()
    key("Return")
    orca.wait("the calculator again", lambda s: containing(s, "Rechner"))
    orca.step()
    alt(orca, "h")
    said = orca.wait("the hints", lambda s: containing(s, "Druckknopf"))
    dump("Hinweise", said)
    once(said, "Windows95", "the hints")


def run_orca(prefs, log):
    """Orca itself, as its launcher starts it with --user-prefs and --debug-file, but under
    this script's process name: the launcher refuses to start beside any other Orca of the
    same user on the machine, and with --replace kills them, which would end the runs of
    others who test on the same machine."""
    import gi
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk
    if Gdk.Display.get_default() is None:  # as the launcher asks, which sets GDK up
        return 1
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w")
    from orca import orca
    manager = orca.getSettingsManager()
    manager.activate(prefs, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


def main():
    global DUMP
    args = sys.argv[1:]
    if args[:1] == ["--run-orca"] and len(args) == 3:
        sys.exit(run_orca(args[1], args[2]))
    DUMP = "--dump" in args
    args = [a for a in args if a != "--dump"]
    if len(args) != 1:
        sys.exit(__doc__)
    program = os.path.abspath(args[0])
    if os.environ.get(INSIDE) != "1":
        with tempfile.TemporaryDirectory(prefix="tornavik-orca-run-") as runtime_dir:
            os.chmod(runtime_dir, 0o700)
            env = dict(os.environ, **{INSIDE: "1", "XDG_RUNTIME_DIR": runtime_dir})
            # In a process group of its own, which the watchdog asks to end: the run then
            # ends all it started (Orca and the accessibility bus run in groups of their own).
            session = subprocess.Popen(
                ["dbus-run-session", "--", sys.executable, "-u", __file__, program] +
                (["--dump"] if DUMP else []), env=env, start_new_session=True)

            def end_session(*_):
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(session.pid, signal.SIGTERM)
                try:
                    session.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    bus_helpers.stop_group(session)
            signal.signal(signal.SIGTERM, lambda *_: (end_session(), sys.exit(1)))
            try:
                returncode = session.wait(timeout=WATCHDOG_SECONDS)
            except subprocess.TimeoutExpired:
                end_session()
                sys.exit(f"orca_test: no result after {WATCHDOG_SECONDS} s (the steps "
                         "done are printed above)")
        sys.exit(returncode)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("orca_test: ended from outside"))
    sys.exit(run(program))


if __name__ == "__main__":
    main()
