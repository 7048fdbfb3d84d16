#!/usr/bin/env python3
"""The desktop shell on a virtual X server with real keys and clicks: a tooth count changed,
Ctrl+S through the real save dialog, a DXF export from the File menu read back by ezdxf's
audit, a second start handing its document to the first window, each colour theme from the
View menu (after the opened file, which brings its own), the session surviving kills, and a restart bringing back the window's place,
the theme and the document.

Usage: shell_e2e.py PROGRAM OUTPUT_DIR
"""
import json
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_and_stage_e2e import Program, centre_of, click, fail, start_xvfb  # noqa: E402
from properties_e2e import control, grab, key, type_text  # noqa: E402


def wait(app, what, condition, seconds=10):
    return app.wait_for(what, condition, seconds)


def choose(app, env, *path):
    """Opens the menu bar's menu and each submenu along `path` with clicks; returns the state
    with the last popup open, before its item is clicked."""
    state = app.state()
    top = [m for m in state["menus"] if m["text"] == path[0]]
    if not top:
        fail("no menu %r in %s" % (path[0], state["menus"]))
    click(env, centre_of(top[0]["rect"]))
    for label in path[1:]:
        state = wait(app, "the item " + label,
                     lambda s: any(i["text"] == label for i in s["popup"]), 5)
        item = [i for i in state["popup"] if i["text"] == label][0]
        if label == path[-1]:
            return state, item
        click(env, centre_of(item["rect"]))
    return state, None


def save_through_dialog(app, env, title, path):
    wait(app, "the %r dialog" % title, lambda s: s["modal"] == title, 10)
    time.sleep(0.5)
    key(env, "ctrl+a")
    type_text(env, path)
    key(env, "Return")
    wait(app, "the dialog to close", lambda s: s["modal"] is None, 10)


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, out_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    home = tempfile.TemporaryDirectory()
    work = os.path.join(home.name, "work")
    os.makedirs(work)
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(home.name, "config"),
               XDG_DATA_HOME=os.path.join(home.name, "data"), QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    procs = []
    try:
        app = Program(program, env)
        procs.append(app.proc)
        state = wait(app, "the window to be ready", lambda s: s.get("ready"), 20)
        if state["title"] != "Untitled - Cogwright Pro":
            fail("a fresh start's title: %r" % state["title"])

        # A tooth count typed into the panel marks the document edited.
        line = [l for l in state["lines"] if l["id"] == 1][0]
        for _ in range(3):
            click(env, centre_of(line["rect"]))
            if app.state()["selected"] == 1:
                break
        state = wait(app, "the driver selected", lambda s: s["selected"] == 1, 5)
        click(env, centre_of(control(state, "Number of teeth (N):")["rect"]))
        type_text(env, "22")
        key(env, "Return")
        key(env, "Escape")
        state = wait(app, "the edited title", lambda s: s["title"] == "Untitled* - Cogwright Pro")

        # Ctrl+S on a new document opens Save As; the dialog's own typing is real input.
        key(env, "ctrl+s")
        drive = os.path.join(work, "drive")
        save_through_dialog(app, env, "Save As", drive)
        state = wait(app, "the saved title", lambda s: s["title"] == "drive.cw - Cogwright Pro")
        with open(drive + ".cw", encoding="utf-8") as f:
            saved = json.load(f)
        if saved["objects"]["1"]["N"] != 22:
            fail("the saved file should hold 22 teeth: %s" % saved["objects"]["1"])

        # File › Export › DXF – All Gears…, with a grab of the open menu.
        state, item = choose(app, env, "File", "Export", "DXF \u2013 All Gears\u2026")
        menu_shot = os.path.join(out_dir, "shell_menu_open.png")
        grab(display, env, menu_shot)
        click(env, centre_of(item["rect"]))
        dxf = os.path.join(work, "gears.dxf")
        save_through_dialog(app, env, "Export", dxf)
        # Debian's ezdxf lives with the system interpreter.
        audit = subprocess.run(["/usr/bin/python3", "-c",
                                "import ezdxf,sys\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "a = doc.audit()\n"
                                "print(len(doc.modelspace()), len(a.errors))\n"
                                "sys.exit(1 if a.has_errors or len(doc.modelspace()) == 0 else 0)",
                                dxf], capture_output=True, text=True)
        print("dxf entities and audit errors: " + audit.stdout.strip())
        if audit.returncode != 0:
            fail("the exported DXF did not pass the audit: %s %s" % (audit.stdout, audit.stderr))

        # A second start with a relative path hands it over and ends.
        other = os.path.join(work, "other.cw")
        with open(other, "w", encoding="utf-8") as f:
            saved["objects"]["1"]["N"] = 31
            json.dump(saved, f)
        second = subprocess.run([program, "other.cw"], env=env, cwd=work, timeout=20)
        if second.returncode != 0:
            fail("the second start should end with status 0, not %d" % second.returncode)
        state = wait(app, "other.cw in the first window",
                     lambda s: s["title"] == "other.cw - Cogwright Pro" and s["rootTeeth"] == 31)

        # Each theme from View › Color Theme; none of them marks the document.
        for theme in ["Light", "Blueprint", "Dark"]:
            state, item = choose(app, env, "View", "Color Theme", theme)
            click(env, centre_of(item["rect"]))
            state = wait(app, "the %s theme" % theme, lambda s: s["theme"] == theme.lower(), 5)
            time.sleep(0.6)
            grab(display, env, os.path.join(out_dir, "shell_theme_%s.png" % theme.lower()))
            if state["title"] != "other.cw - Cogwright Pro":
                fail("a theme marked the document: %r" % state["title"])

        # The window moved and resized, then File › Exit: not edited, so no question.
        subprocess.run(["xdotool", "search", "--name", "other.cw - Cogwright Pro", "windowsize",
                        "1000", "700", "windowmove", "60", "40"], env=env, check=True)
        state = wait(app, "the new place and size", lambda s: s["window"] == [60, 40, 1000, 700], 5)
        window = state["window"]
        state, item = choose(app, env, "File", "Exit")
        click(env, centre_of(item["rect"]))
        if app.proc.wait(timeout=10) != 0:
            fail("Exit should end the program with status 0")

        # The next start has the window, the theme and the document back.
        app = Program(program, env)
        procs.append(app.proc)
        state = wait(app, "the restarted window", lambda s: s.get("ready"), 20)
        print("window before %s, after %s" % (window, state["window"]))
        if state["window"][2:] != window[2:] or abs(state["window"][0] - window[0]) > 30 or \
                abs(state["window"][1] - window[1]) > 60:
            fail("the window's place was not kept: %s then %s" % (window, state["window"]))
        if state["theme"] != "dark" or state["rootTeeth"] != 31:
            fail("the theme and document should be back: %s, %s" %
                 (state["theme"], state["rootTeeth"]))
        state = wait(app, "the title", lambda s: s["title"] == "other.cw - Cogwright Pro")
        app.quit()

        # Killed at random moments around session writes: the session is always readable.
        session = os.path.join(home.name, "data", "Cogwright", "Cogwright Pro", "session.json")
        random.seed(14)
        for round_ in range(6):
            proc = subprocess.Popen([program, "--automation"], env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True, bufsize=1)
            procs.append(proc)
            killer = Program.__new__(Program)
            killer.proc = proc
            state = wait(killer, "ready", lambda s: s.get("ready"), 20)
            for _ in range(3):
                key(env, "F")  # a glide: a view change, written a second later
            time.sleep(0.8 + random.random() * 0.6)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            with open(session, encoding="utf-8") as f:
                json.load(f)
            leftovers = [n for n in os.listdir(os.path.dirname(session)) if n != "session.json"]
            print("kill round %d: session readable; other files %s" % (round_, leftovers))
        print("ok: screenshots in " + out_dir)
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
