#!/usr/bin/env python3
"""The real program on a virtual X server, switched to 3D and back with the stage tools by real
clicks: in 3D the 2D stage goes, the notice says there is no 3D preview (Qt is given no OpenGL),
the tools offer the projection, the panel shows the selection's 3D properties and a projection
click is taken; then the "tool" command and a click on "2D" bring the 2D stage back. Screen grabs
are kept for looking at.

Usage: stage_tools_e2e.py PROGRAM OUTPUT_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_and_stage_e2e import (  # noqa: E402
    Program, program_env, centre_of, click, fail, pixel, start_xvfb)


def grab(display, env, path):
    subprocess.run(["import", "-display", display, "-window", "root", path], env=env,
                   check=True)


def tool(state, text):
    found = [t for t in state["tools"] if t["text"] == text]
    if not found:
        fail("no stage tool %r: %s" % (text, [t["text"] for t in state["tools"]]))
    return found[0]


def colours(image, rect):
    """How many different colours the rectangle (x, y, w, h) of the image holds."""
    x, y, w, h = rect
    out = subprocess.run(["convert", image, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                          "-format", "%k", "info:"], capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def texts(state):
    return [t["text"] for t in state["tools"]]


def command(app, line):
    app.proc.stdin.write(line + "\n")
    app.proc.stdin.flush()
    return app.proc.stdout.readline()


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    program, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    config = tempfile.TemporaryDirectory()
    # A display without OpenGL: the 3D mode shows its notice.
    env = program_env(display, config, QT_XCB_GL_INTEGRATION="none")
    app = None
    try:
        app = Program(program, env)
        state = app.wait_for("the window to be ready", lambda s: s.get("ready") and s["tools"])
        if texts(state) != ["2D", "3D", "Fit", "Selection", "100%", "Undo", "Redo", "Help",
                            "Info"]:
            fail("the 2D stage tools: %s" % texts(state))
        if not (tool(state, "2D")["checked"] and not tool(state, "3D")["checked"]):
            fail("2D should be the marked view: %s" % state["tools"])
        # At the stage's top right: 14 px down, 11 px in from its right edge.
        sx, sy, sw, _ = state["stage"]
        bx, by, bw, _ = state["toolsRect"]
        if (by - sy, sx + sw - (bx + bw)) != (14, 11):
            fail("the tools at %s on a stage at %s" % (state["toolsRect"], state["stage"]))
        help_tool = tool(state, "Help")
        if help_tool["enabled"] or help_tool["title"] != "The user manual: not available yet":
            fail("Help should be there, disabled, saying why: %s" % help_tool)
        if not (tool(state, "Undo")["icon"] and tool(state, "Redo")["icon"]):
            fail("undo and redo should be icon buttons: %s" % state["tools"])
        area = state["stageArea"]
        if not (area["stage"] and not area["canvas"] and not area["notice"] and area["scale"]):
            fail("in 2D only the 2D stage and its scale should show: %s" % area)
        if state["selected"] is None:
            line = [l for l in state["lines"] if l["id"] == 1][0]
            click(env, centre_of(line["rect"]))
            state = app.wait_for("the driver selected", lambda s: s["selected"] == 1, 5)
        before = os.path.join(out_dir, "stage_tools_2d.png")
        grab(display, env, before)

        click(env, centre_of(tool(state, "3D")["rect"]))
        state = app.wait_for("3D mode", lambda s: s["viewMode"] == "3d", 5)
        area = state["stageArea"]
        if area["stage"] or area["canvas"] or not area["notice"] or area["scale"]:
            fail("in 3D without a GPU view only the notice should show: %s" % area)
        if area["noticeTexts"] != [
                "3D settings",
                "This computer has no OpenGL ES 3.0 context, so the 3D preview can't be shown.",
                "The 3D properties on the left still work and are used by the exports."]:
            fail("the notice's texts: %s" % area["noticeTexts"])
        if texts(state) != ["2D", "3D", "Axonometric", "Perspective", "Fit", "Undo", "Redo",
                            "Help", "Info"]:
            fail("the 3D stage tools: %s" % texts(state))
        if not (tool(state, "3D")["checked"] and tool(state, "Axonometric")["checked"]):
            fail("3D and an axonometric projection should be marked: %s" % state["tools"])
        labels = [c["label"] for c in state["controls"]]
        if "Face width:" not in labels or "Number of teeth (N):" in labels:
            fail("the panel should show the 3D properties alone: %s" % labels)
        # The 3D rows keep inside the panel: "Tooth form:" and its four choices wrap rather than
        # widen the column under the scroll area's edge.
        px, _, pw, _ = state["panel"]
        for b in state["buttons"] + state["controls"]:
            x, _, w, _ = b["rect"]
            if x < px + pw and x + w > px + pw:
                fail("%r runs out of the panel (%s): %s" % (b.get("text", b.get("label")),
                                                           state["panel"], b["rect"]))
        time.sleep(0.5)
        solid = os.path.join(out_dir, "stage_tools_3d.png")
        grab(display, env, solid)
        # Across the left half of the stage, just above the notice, the 2D grab crosses the
        # drawing and its grid; the 3D one only the stage's background. The notice's sheet is
        # drawn over that background.
        nx, ny, nw, nh = area["noticeRect"]
        strip = (sx + 10, ny - 20, sw // 2 - 10, 1)
        if colours(before, strip) < 2:
            fail("the 2D grab should show the drawing across %s" % (strip,))
        if colours(solid, strip) != 1:
            fail("the 2D drawing should be gone in 3D across %s" % (strip,))
        if pixel(solid, (nx + nw // 2, ny + 4)) == pixel(solid, (strip[0], strip[1])):
            fail("the notice's sheet is not drawn")

        click(env, centre_of(tool(state, "Perspective")["rect"]))
        state = app.wait_for("the perspective projection",
                             lambda s: tool(s, "Perspective")["checked"], 5)
        if tool(state, "Axonometric")["checked"]:
            fail("one projection at a time: %s" % state["tools"])

        # Back to 2D through the automation's own press, then 3D and back by clicks again.
        reply = command(app, "tool 2D")
        if '"pressed"' not in reply:
            fail("the tool command: %s" % reply)
        state = app.wait_for("2D mode", lambda s: s["viewMode"] == "2d", 5)
        area = state["stageArea"]
        if not (area["stage"] and not area["notice"] and area["scale"]):
            fail("back in 2D the stage and its scale should show again: %s" % area)
        if "Number of teeth (N):" not in [c["label"] for c in state["controls"]]:
            fail("back in 2D the panel should show the properties again")
        click(env, centre_of(tool(state, "3D")["rect"]))
        state = app.wait_for("3D mode again", lambda s: s["viewMode"] == "3d", 5)
        click(env, centre_of(tool(state, "2D")["rect"]))
        state = app.wait_for("2D mode again", lambda s: s["viewMode"] == "2d", 5)
        after = os.path.join(out_dir, "stage_tools_back.png")
        grab(display, env, after)
        if "disabled" not in command(app, "tool Help"):
            fail("a press on the disabled Help should be refused")
    finally:
        if app:
            app.quit()
        xvfb.terminate()
        xvfb.wait()
    print("ok: 2D, 3D with the notice, the projection and back; grabs in %s" % out_dir)


if __name__ == "__main__":
    main()
