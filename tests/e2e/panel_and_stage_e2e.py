#!/usr/bin/env python3
"""The real program on a virtual X server: a gear added through the panel's "Add New"
button, selected by a click on the stage, both with real pointer events from the X server
(xdotool), then a grab of the screen checked and kept for looking at.

Usage: panel_and_stage_e2e.py PROGRAM OUTPUT_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import time


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Program:
    def __init__(self, path, env):
        self.proc = subprocess.Popen([path, "--automation"], env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)

    def state(self):
        self.proc.stdin.write("state\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            fail("the program closed its output (exit status %s)" % self.proc.poll())
        return json.loads(line)

    def wait_for(self, what, condition, seconds=20):
        deadline = time.time() + seconds
        while time.time() < deadline:
            state = self.state()
            if condition(state):
                return state
            time.sleep(0.1)
        fail("timed out waiting for " + what + "; last state: " + json.dumps(state))

    def quit(self):
        self.proc.stdin.write("quit\n")
        self.proc.stdin.flush()
        return self.proc.wait(timeout=10)


def program_env(display, config, **extra):
    """The program's environment: the virtual display and settings folders of its own."""
    env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=config.name,
               XDG_DATA_HOME=os.path.join(config.name, "data"), QT_QPA_PLATFORM="xcb", **extra)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1400x900x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        fail("Xvfb did not start")
    return xvfb, ":" + number


def click(env, point):
    x, y = point
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=env, check=True)
    subprocess.run(["xdotool", "click", "1"], env=env, check=True)
    # Longer than a double-click interval, so the next click is a click of its own.
    time.sleep(0.7)


def centre_of(rect):
    x, y, w, h = rect
    return (x + w // 2, y + h // 2)


def pixel(image_path, point):
    out = subprocess.run(["convert", image_path, "-format",
                          "%%[pixel:p{%d,%d}]" % point, "info:"],
                         capture_output=True, text=True, check=True).stdout.strip()
    return out


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    config = tempfile.TemporaryDirectory()
    env = program_env(display, config)
    try:
        app = Program(program, env)
        state = app.wait_for("the window to be ready", lambda s: s.get("ready"))
        if len(state["objects"]) != 1:
            fail("a fresh start should show the default document's one gear: %s" % state)
        driver = state["objects"][0]["id"]

        add = [b for b in state["buttons"] if b["text"] == "Add New"]
        if not add:
            fail("no enabled \"Add New\" button in the panel: %s" % state["buttons"])
        click(env, centre_of(add[0]["rect"]))
        state = app.wait_for("a second gear", lambda s: len(s["objects"]) == 2, 5)
        added = [o for o in state["objects"] if o["id"] != driver][0]
        if len(state["lines"]) != 2:
            fail("the object list should have two lines: %s" % state["lines"])

        # Select the driver, then the new gear, each by a click on its body on the stage.
        first = [o for o in state["objects"] if o["id"] == driver][0]
        if "body" not in first or "body" not in added:
            fail("both gears should show part of their body on the stage: %s" % state["objects"])
        click(env, first["body"])
        state = app.wait_for("the driver selected", lambda s: s["selected"] == driver, 5)
        added = [o for o in state["objects"] if o["id"] == added["id"]][0]
        click(env, added["body"])
        state = app.wait_for("the new gear selected", lambda s: s["selected"] == added["id"], 5)
        selected_lines = [l for l in state["lines"] if l["selected"]]
        if [l["id"] for l in selected_lines] != [added["id"]]:
            fail("the list should highlight the new gear's line only: %s" % state["lines"])
        time.sleep(0.5)

        shot = os.path.join(out_dir, "panel_and_stage.png")
        subprocess.run(["import", "-display", display, "-window", "root", shot], env=env,
                       check=True)
        # The selected gear's body has the selection fill, the other gear's the plain one.
        added = [o for o in state["objects"] if o["id"] == added["id"]][0]
        first = [o for o in state["objects"] if o["id"] == driver][0]
        selected_fill, plain_fill = pixel(shot, tuple(added["body"])), pixel(shot, tuple(first["body"]))
        if selected_fill == plain_fill:
            fail("the selected and the unselected gear look the same (%s)" % selected_fill)
        # The highlighted list line is drawn in the list's selection colour (near white in
        # the blueprint theme) at its left end.
        line = selected_lines[0]["rect"]
        line_pixel = pixel(shot, (line[0] + 2, line[1] + line[3] // 2))
        print("selected body %s, other body %s, selected line %s" %
              (selected_fill, plain_fill, line_pixel))
        if "254" not in line_pixel and "255" not in line_pixel:
            fail("the selected line is not highlighted: %s" % line_pixel)
        status = app.quit()
        if status != 0:
            fail("the program exited with status %d" % status)
        print("ok: screenshot in " + shot)
    finally:
        if app.proc.poll() is None:
            app.proc.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
