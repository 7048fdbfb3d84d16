#!/usr/bin/env python3
"""The real program on a virtual X server, edited through the side panel with real keys and
clicks: the driver's teeth typed into "Number of teeth (N):", a keyway chosen for its centre
hole, both seen on the stage, then undone. Screen grabs are kept for looking at.

Usage: properties_e2e.py PROGRAM OUTPUT_DIR
"""
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_and_stage_e2e import (  # noqa: E402
    Program, program_env, centre_of, click, fail, start_xvfb)


def key(env, *keys):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), env=env, check=True)
    time.sleep(0.4)


def type_text(env, text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], env=env, check=True)


def grab(display, env, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], env=env,
                   check=True)


def ring_pixels(image, centre, radius_px, samples):
    """The colours on a circle about `centre`, one per sample angle."""
    points = [(round(centre[0] + radius_px * math.cos(2 * math.pi * k / samples)),
               round(centre[1] + radius_px * math.sin(2 * math.pi * k / samples)))
              for k in range(samples)]
    fmt = "".join("%%[pixel:p{%d,%d}]\\n" % p for p in points)
    out = subprocess.run(["convert", image, "-format", fmt, "info:"], capture_output=True,
                         text=True, check=True).stdout
    return out.split("\n")[:samples]


def control(state, label):
    found = [c for c in state["controls"] if c["label"] == label]
    if not found:
        fail("no control labelled %r in the panel: %s" %
             (label, [c["label"] for c in state["controls"]]))
    return found[0]


def driver(state):
    return [o for o in state["objects"] if o["id"] == 1][0]


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    config = tempfile.TemporaryDirectory()
    env = program_env(display, config)
    app = None
    try:
        app = Program(program, env)
        state = app.wait_for("the window to be ready", lambda s: s.get("ready"))
        if driver(state).get("teeth") != 15:
            fail("the default driver should show 15 teeth: %s" % driver(state))
        # The train stands still, so that two screen grabs differ only by the edits.
        if state["playing"]:
            stop = [b for b in state["buttons"] if b["text"] == "Start/Stop"][0]
            click(env, centre_of(stop["rect"]))
            state = app.wait_for("the train stopped", lambda s: not s["playing"], 5)

        # A fresh start has the driver selected: a click on its line in the list clears the
        # selection, the next one selects it again.
        line = [l for l in state["lines"] if l["id"] == 1][0]
        if state["selected"] == 1:
            click(env, centre_of(line["rect"]))
            app.wait_for("the selection cleared", lambda s: s["selected"] is None, 5)
        click(env, centre_of(line["rect"]))
        state = app.wait_for("the driver selected", lambda s: s["selected"] == 1, 5)

        # Type 24 into the teeth field and press Enter.
        teeth = control(state, "Number of teeth (N):")
        click(env, centre_of(teeth["rect"]))
        type_text(env, "24")
        key(env, "Return")
        state = app.wait_for("24 teeth on the stage",
                             lambda s: driver(s).get("teeth") == 24, 5)
        # Escape leaves the field, so the window's keys (undo) reach the store.
        key(env, "Escape")
        time.sleep(0.5)
        state = app.state()
        before = os.path.join(out_dir, "properties_24_teeth.png")
        grab(display, env, before)

        # Choose the keyway from the hole type drop-down: open it, pick by its first letter.
        hole_type = control(state, "Type:")
        if hole_type["text"] != "Round":
            fail("the default centre hole should be round: %s" % hole_type)
        click(env, centre_of(hole_type["rect"]))
        key(env, "K")
        key(env, "Return")
        state = app.wait_for("the keyway chosen",
                             lambda s: control(s, "Type:")["text"] == "Keyway (DIN 6885)", 5)
        time.sleep(0.5)
        state = app.state()
        after = os.path.join(out_dir, "properties_keyway.png")
        grab(display, env, after)

        # A 5 mm bore takes the 6885 row's 2 mm key with a 1 mm hub depth: the slot reaches
        # 3.5 mm from the centre. On a circle of 3.1 mm the bore's edge (2.5 mm) is passed,
        # so only the slot can change the picture there, over about 2·asin(1/3.1) = 38°.
        centre = driver(state)["centre"]
        radius = 3.1 * state["pxPerMm"]
        samples = 180
        old, new = ring_pixels(before, centre, radius, samples), ring_pixels(after, centre,
                                                                               radius, samples)
        changed = [k for k in range(samples) if old[k] != new[k]]
        print("keyway: %d of %d pixels on the 3.1 mm circle changed (%.1f px per mm)" %
              (len(changed), samples, state["pxPerMm"]))
        if not 6 <= len(changed) <= 40:
            fail("the keyway should open one narrow arc of the 3.1 mm circle, changed: %s" %
                 changed)
        spread = max(changed) - min(changed)
        if spread > samples // 2:  # the arc runs over angle 0
            spread = samples - (min(k for k in changed if k > samples // 2) -
                                max(k for k in changed if k < samples // 2))
        if spread > 40:
            fail("the changed pixels are not one arc: %s" % changed)

        # Undo twice: first the keyway, then the teeth.
        key(env, "ctrl+z")
        app.wait_for("the round hole back",
                     lambda s: control(s, "Type:")["text"] == "Round", 5)
        key(env, "ctrl+z")
        state = app.wait_for("15 teeth again", lambda s: driver(s).get("teeth") == 15, 5)
        if control(state, "Number of teeth (N):")["text"] != "15":
            fail("the teeth field should read 15 after undo: %s" %
                 control(state, "Number of teeth (N):"))
        grab(display, env, os.path.join(out_dir, "properties_undone.png"))
        status = app.quit()
        if status != 0:
            fail("the program exited with status %d" % status)
        print("ok: screenshots in " + out_dir)
    finally:
        if app and app.proc.poll() is None:
            app.proc.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
