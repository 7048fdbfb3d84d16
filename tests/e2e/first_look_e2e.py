#!/usr/bin/env python3
"""What a new user sees first, on a virtual X server with real clicks, in each colour theme
and at the smallest window: the info box of a chain set and of a planetary set holding every
row `cogwright-cli info --rows` prints, each value whole and each label whole or wrapped in
full; an open drop-down whose items read against its list (WCAG contrast from the list view's
palette); a value field too long for its input showing its start; and a serial train of 300
gears whose list stays readable within a bounded height. Screen grabs of each are kept.

Usage: first_look_e2e.py PROGRAM CLI OUTPUT_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from panel_and_stage_e2e import Program, centre_of, click, fail, start_xvfb  # noqa: E402
from properties_e2e import control, grab, key  # noqa: E402
from shell_e2e import choose  # noqa: E402

THEMES = ["Light", "Blueprint", "Dark"]
SMALLEST = (800, 600)
LIST_LINES = 10  # the most lines the Gears list shows before it scrolls


class Opened(Program):
    """The program started on a document file, asked for its panel and windows only: where
    each of 300 gears shows on the stage is not needed here and takes long to find."""

    def __init__(self, path, document, env):  # noqa: super().__init__ takes no file
        self.proc = subprocess.Popen([path, "--automation", document], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                     bufsize=1)

    def state(self):
        self.proc.stdin.write("panel\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            fail("the program closed its output (exit status %s)" % self.proc.poll())
        return json.loads(line)


def luminance(rgba):
    def linear(c):
        c = c / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgba[:3]
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def cli_rows(cli, document, object_id):
    """The texts the info box must show for an object, in order: headings, each row's label
    and value, then the warnings."""
    out = subprocess.run([cli, "info", document, "--rows", str(object_id)], capture_output=True,
                         text=True, check=True).stdout
    texts, values = [], []
    for line in out.splitlines():
        if not line:
            continue
        parts = line.split("\t")
        if len(parts) >= 2:
            texts += parts[:2]
            values.append(parts[1])
        else:
            texts.append(line)
    return texts, values


def inside(rect, outer):
    x, y, w, h = rect
    ox, oy, ow, oh = outer
    return ox <= x and x + w <= ox + ow


def check_info_box(state, cli, document, object_id, what):
    info = state["info"]
    if not info["visible"]:
        fail("%s: the info box is hidden" % what)
    expected, values = cli_rows(cli, document, object_id)
    labels = info["labels"]
    texts = [label["text"] for label in labels]
    if texts != expected:
        fail("%s: the info box shows\n%s\nbut the CLI's rows are\n%s" % (what, texts, expected))
    value_texts = set(values)
    for label in labels:
        x, y, w, h = label["rect"]
        if not inside(label["rect"], info["viewport"]):
            fail("%s: %r reaches out of the box %s: %s" %
                 (what, label["text"], info["viewport"], label["rect"]))
        if label["text"] in value_texts and w < label["needed"]:
            fail("%s: the value %r is cut: %d px for %d" % (what, label["text"], w,
                                                            label["needed"]))
        # A label narrower than its text is wrapped, with the height of all its lines.
        if w < label["needed"] and not (label["wraps"] and h >= label["neededHeight"]):
            fail("%s: the label %r is cut: %s for %d px" % (what, label["text"],
                                                           label["rect"], label["needed"]))
    wrapped = sum(1 for label in labels if label["rect"][2] < label["needed"])
    print("%s: %d rows whole in a box of %d px (%d labels wrapped)" %
          (what, len(values), info["rect"][2], wrapped))


def check_drop_down(app, env, state, label, what):
    click(env, centre_of(control(state, label)["rect"]))
    state = app.wait_for("the %s drop-down open" % label, lambda s: s["dropDown"], 5)
    drop = state["dropDown"]
    pal = drop["palette"]
    items = contrast(pal["text"], pal["base"])
    chosen = contrast(pal["highlightedText"], pal["highlight"])
    print("%s: drop-down items %.2f:1, chosen item %.2f:1" % (what, items, chosen))
    if items < 4.5 or chosen < 4.5:
        fail("%s: the drop-down's text does not read on its list: %s" % (what, pal))
    if not any(item["current"] for item in drop["items"]):
        fail("%s: the drop-down marks no item as chosen: %s" % (what, drop["items"]))
    return state


def scroll_into_view(app, env, state, label):
    """Turns the mouse wheel over the panel until the control is in its view."""
    for _ in range(30):
        x, y, w, h = control(state, label)["rect"]
        px, py, pw, ph = state["panel"]
        if py <= y and y + h <= py + ph:
            return state
        subprocess.run(["xdotool", "mousemove", "--sync", str(px + pw // 2), str(py + ph // 2),
                        "click", "5" if y + h > py + ph else "4"], env=env, check=True)
        time.sleep(0.2)
        state = app.state()
    fail("could not scroll %r into the panel's view" % label)


def check_clipped_field(state, label, what):
    c = control(state, label)
    shown, text = c["shown"], c["text"]
    if shown == text:
        fail("%s: %r was expected too long for its input: %s" % (what, text, c))
    if not shown.endswith("\u2026") or not text.startswith(shown[:-1]) or len(shown) < 4:
        fail("%s: a cut value should show its start and an ellipsis: %r for %r" %
             (what, shown, text))
    if c["shownWidth"] > c["room"]:
        fail("%s: %r is wider than its input: %s" % (what, shown, c))
    print("%s: %r shown as %r" % (what, text, shown))


def check_train_list(state, what):
    lines, area = state["lines"], state["listArea"]
    if len(lines) != 300:
        fail("%s: the list should have 300 lines, not %d" % (what, len(lines)))
    line_height = lines[0]["rect"][3]
    if area[3] > LIST_LINES * line_height + 4:
        fail("%s: the list is %d px tall, more than %d lines" % (what, area[3], LIST_LINES))
    for line in lines:
        x, _, w, _ = line["rect"]
        # At least a third of the line's width is left for its own text.
        if line["textLeft"] > x + 2 * w // 3 or x + w > area[0] + area[2]:
            fail("%s: line %r starts its text at %d of %s" %
                 (what, line["text"], line["textLeft"], line["rect"]))
    selected = [line for line in lines if line["selected"]]
    if len(selected) != 1:
        fail("%s: one line should be selected: %s" % (what, selected))
    _, y, _, h = selected[0]["rect"]
    if y < area[1] or y + h > area[1] + area[3]:
        fail("%s: the selected line %s is out of the list's view %s" %
             (what, selected[0]["rect"], area))
    teeth = control(state, "Number of teeth (N):")["rect"]
    below = teeth[1] - (area[1] + area[3])
    if below > 400:
        fail("%s: the selected gear's rows start %d px below the list" % (what, below))
    print("%s: the list shows %d px of 300 lines; the selection's rows %d px below it" %
          (what, area[3], below))


def shot(display, env, state, path):
    """A grab of the window alone."""
    whole = path + ".screen.png"
    grab(display, env, whole)
    x, y, w, h = state["window"]
    subprocess.run(["convert", whole, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", path],
                   check=True)
    os.remove(whole)


def set_theme(app, env, theme):
    _, item = choose(app, env, "View", "Color Theme", theme)
    click(env, centre_of(item["rect"]))
    app.wait_for("the %s theme" % theme, lambda s: s["theme"] == theme.lower(), 5)


def select(app, env, object_id):
    state = app.state()
    line = [line for line in state["lines"] if line["id"] == object_id][0]
    for _ in range(3):
        if state["selected"] == object_id:
            break
        click(env, centre_of(line["rect"]))
        state = app.state()
    state = app.wait_for("#%d selected" % object_id, lambda s: s["selected"] == object_id, 5)
    time.sleep(0.5)  # the info box and the panel laid out for it
    return app.state()


def resize(app, env, title, size):
    subprocess.run(["xdotool", "search", "--name", title, "windowsize", str(size[0]),
                    str(size[1])], env=env, check=True)
    app.wait_for("the window at %dx%d" % size, lambda s: s["window"][2:] == list(size), 5)
    time.sleep(0.5)


def write_documents(folder):
    sets = {
        "version": 1,
        "settings": {"unitSystem": "metric"},
        "drives": [{"id": 1, "target": {"objectId": 1, "member": None}, "rpm": 6,
                    "load": {"mode": "torque", "value": 1}}],
        "objects": {
            "1": {"id": 1, "type": "gear", "parentId": None, "connection": None, "x": 0, "y": 0,
                  "N": 15, "module": 2},
            "2": {"id": 2, "type": "planetary", "parentId": 1, "connection": "axle"},
            "3": {"id": 3, "type": "chain", "parentId": 1, "connection": "axle"},
            "4": {"id": 4, "type": "rack", "parentId": 1, "connection": "mesh",
                  "angle": 3.141592653589793, "teeth": 16, "module": 2, "display": "fade"},
        },
        "rootId": 1, "nextId": 5, "nextDriveId": 2, "selectedId": 1,
    }
    train = json.loads(json.dumps(sets))
    train["objects"] = {"1": sets["objects"]["1"]}
    for i in range(2, 301):
        train["objects"][str(i)] = {"id": i, "type": "gear", "parentId": i - 1,
                                    "connection": "axle", "N": 12 + i % 5, "module": 2}
    train.update(nextId=301, selectedId=150)
    paths = []
    for name, doc in (("sets.cw", sets), ("train.cw", train)):
        paths.append(os.path.join(folder, name))
        with open(paths[-1], "w", encoding="utf-8") as f:
            json.dump(doc, f)
    return paths


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    program, cli, out_dir = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    xvfb, display = start_xvfb()
    home = tempfile.TemporaryDirectory()
    sets, train = write_documents(home.name)
    env = dict(os.environ, DISPLAY=display, HOME=home.name,
               XDG_CONFIG_HOME=os.path.join(home.name, "config"),
               XDG_DATA_HOME=os.path.join(home.name, "data"), QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    app = None
    try:
        app = Opened(program, sets, env)
        state = app.wait_for("the window to be ready", lambda s: s.get("ready"))
        if state["playing"]:
            stop = [b for b in state["buttons"] if b["text"] == "Start/Stop"][0]
            click(env, centre_of(stop["rect"]))
            app.wait_for("the train stopped", lambda s: not s["playing"], 5)
        _, item = choose(app, env, "View", "Info Box")
        click(env, centre_of(item["rect"]))
        app.wait_for("the info box", lambda s: s["info"]["visible"], 5)

        for size in (None, SMALLEST):
            if size:
                resize(app, env, "sets.cw - Cogwright Pro", size)
            suffix = "_smallest" if size else ""
            for theme in THEMES:
                set_theme(app, env, theme)
                name = theme.lower() + suffix
                what = "%s, %s" % (theme, "smallest window" if size else "full window")
                state = select(app, env, 3)
                check_info_box(state, cli, sets, 3, "chain set info box, " + what)
                shot(display, env, state, os.path.join(out_dir, "first_look_chain_%s.png" % name))
                if not size:
                    state = check_drop_down(app, env, state, "Chain:", what)
                    shot(display, env, state,
                         os.path.join(out_dir, "first_look_drop_down_%s.png" % name))
                    key(env, "Escape")
                    app.wait_for("the drop-down closed", lambda s: not s["dropDown"], 5)
                state = select(app, env, 2)
                check_info_box(state, cli, sets, 2, "planetary set info box, " + what)
                shot(display, env, state,
                     os.path.join(out_dir, "first_look_planetary_%s.png" % name))
                state = select(app, env, 4)
                state = scroll_into_view(app, env, state, "End margin:")
                check_clipped_field(state, "End margin:", "rack's end margin, " + what)
                shot(display, env, state, os.path.join(out_dir, "first_look_field_%s.png" % name))
        status = app.quit()
        if status != 0:
            fail("the program exited with status %d" % status)

        app = Opened(program, train, env)
        state = app.wait_for("the train to be ready", lambda s: s.get("ready"), 40)
        for size in (None, SMALLEST):
            if size:
                resize(app, env, "train.cw - Cogwright Pro", size)
            suffix = "_smallest" if size else ""
            for theme in THEMES:
                set_theme(app, env, theme)
                time.sleep(0.5)
                state = app.state()
                check_train_list(state, "300 gears, %s%s" % (theme, suffix))
                shot(display, env, state,
                     os.path.join(out_dir, "first_look_train_%s%s.png" % (theme.lower(), suffix)))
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
