#!/usr/bin/env python3
"""The real program on a virtual X server with Mesa's OpenGL, switched to 3D by the stage tools:
the canvas shows the default gear shaded in the theme's 3D fill over the stage's background, in
each colour theme; a drag orbits the camera; a click on empty space clears the selection and a
click on the gear selects it again; the "2D" tool brings the 2D stage back. Screen grabs are kept
for looking at.

Usage: view3d_e2e.py PROGRAM OUTPUT_DIR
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
from shell_e2e import choose  # noqa: E402
from stage_tools_e2e import grab, tool  # noqa: E402

THEMES = ["Light", "Blueprint", "Dark"]


def pixels(image, rect):
    """The (r, g, b) pixels of the rectangle (x, y, w, h) of the image, row by row."""
    x, y, w, h = rect
    out = subprocess.run(["convert", image, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    return [tuple(out[i:i + 3]) for i in range(0, len(out), 3)]


def shaded_face(view, fill):
    """The colour of a face looking straight up, as the faces' program shades it over the
    stage's background: headlight shading by the cosine towards the eye, then blended."""
    k = abs(math.sin(view["pitch"]))
    shade = 0.78 + 0.22 * k
    r, g, b, a = fill
    bg = view["background"]
    return tuple(c * shade * a + bc * (1 - a) for c, bc in zip((r, g, b), bg[:3]))


def share_near(pixels_, colour, tolerance=8):
    near = [p for p in pixels_ if all(abs(c - e) <= tolerance for c, e in zip(p, colour))]
    return len(near) / max(1, len(pixels_))


def drag(env, start, end):
    subprocess.run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1]),
                    "mousedown", "1"], env=env, check=True)
    for i in range(1, 11):
        x = start[0] + (end[0] - start[0]) * i // 10
        y = start[1] + (end[1] - start[1]) * i // 10
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=env, check=True)
        time.sleep(0.02)
    subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True)


def set_theme(app, env, theme):
    _, item = choose(app, env, "View", "Color Theme", theme)
    click(env, centre_of(item["rect"]))
    app.wait_for("the %s theme" % theme, lambda s: s["theme"] == theme.lower(), 5)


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
        state = app.wait_for("the window to be ready", lambda s: s.get("ready") and s["tools"])
        if not state["view3d"]["available"]:
            fail("this display offers no OpenGL context for the 3D view")
        click(env, centre_of(tool(state, "3D")["rect"]))
        state = app.wait_for("3D mode with frames drawn",
                             lambda s: s["viewMode"] == "3d" and s["view3d"]["frames"] > 2, 10)
        area = state["stageArea"]
        if not area["canvas"] or area["notice"] or area["stage"]:
            fail("in 3D the canvas alone should show: %s" % area)
        for theme in THEMES:
            set_theme(app, env, theme)
            time.sleep(0.6)
            state = app.state()
            view = state["view3d"]
            parts = view["parts"]
            if len(parts) != 1 or parts[0]["id"] != 1:
                fail("%s: the default layer is the one gear: %s" % (theme, parts))
            cx, cy = parts[0]["at"]
            cvx, cvy, cvw, cvh = view["rect"]
            if abs(cx - (cvx + cvw / 2)) > cvw * 0.05 or abs(cy - (cvy + cvh / 2)) > cvh * 0.05:
                fail("%s: the fit should centre the gear: %s in %s" % (theme, (cx, cy), view["rect"]))
            path = os.path.join(out_dir, "view3d_%s.png" % theme.lower())
            grab(display, env, path)
            # A patch of the gear's top face 6.5 mm right of its axis, between the bore (3 mm)
            # with the centre mark and the label further out, in the selected fill. The
            # axonometric view shows 2·dist·tan(17.5°) mm over the canvas height.
            per_mm = cvh / (2 * view["dist"] * math.tan(math.radians(17.5)))
            side = max(4, round(0.8 * per_mm))
            band = (round(cx + 6.5 * per_mm - side / 2), round(cy - side / 2), side, side)
            face = shaded_face(view, view["selectedFill"])
            share = share_near(pixels(path, band), face)
            if share < 0.5:
                fail("%s: the gear's face should be %s, %.0f%% of %s is" %
                     (theme, [round(c) for c in face], 100 * share, band))
            # Between the grid's lines, the canvas is the stage's background.
            strip = (cvx + 4, cvy + cvh - 120, cvw // 4, 40)
            if share_near(pixels(path, strip), view["background"][:3], 3) < 0.5:
                fail("%s: the stage's background should fill the canvas around %s" %
                     (theme, strip))
            print("%s: %.0f%% of the face band is the shaded fill %s" %
                  (theme, 100 * share, [round(c) for c in face]))

        before = app.state()["view3d"]
        start = (cvx + cvw // 2 + 150, cvy + cvh // 2 + 150)
        drag(env, start, (start[0] + 120, start[1] + 40))
        after = app.wait_for("the orbit to settle",
                             lambda s: abs(s["view3d"]["yaw"] - before["yaw"]) > 0.5, 5)["view3d"]
        if not after["pitch"] > before["pitch"]:
            fail("a drag down should raise the pitch: %s → %s" % (before["pitch"], after["pitch"]))
        grab(display, env, os.path.join(out_dir, "view3d_orbited.png"))

        click(env, (cvx + 6, cvy + cvh - 80))
        app.wait_for("the selection cleared", lambda s: s["selected"] is None, 5)
        at = app.state()["view3d"]["parts"][0]["at"]
        click(env, (at[0] + 14, at[1]))
        app.wait_for("the gear selected by a click", lambda s: s["selected"] == 1, 5)

        click(env, centre_of(tool(app.state(), "2D")["rect"]))
        state = app.wait_for("2D mode", lambda s: s["viewMode"] == "2d", 5)
        if not state["stageArea"]["stage"] or state["stageArea"]["canvas"]:
            fail("back in 2D the stage should show: %s" % state["stageArea"])
    finally:
        if app:
            app.quit()
        xvfb.terminate()
        xvfb.wait()
    print("ok: 3D shaded in three themes, orbit, picking and back; grabs in %s" % out_dir)


if __name__ == "__main__":
    main()
