#!/usr/bin/python3
"""Reads what `cogwright-cli export` writes with independent readers: every DXF passes
ezdxf's audit and its closed polylines are the part loops of the SVG of the same design;
every SVG parses as XML and renders with rsvg-convert.

Usage: export_readers_test.py CLI SAMPLE WORKDIR
"""
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import ezdxf

CLI, SAMPLE, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
SVG_NS = "{http://www.w3.org/2000/svg}"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def export(doc_path, fmt, *options):
    out = subprocess.run([CLI, "export", doc_path, "-f", fmt, "-o", "-", *options],
                         capture_output=True, check=False)
    check(out.returncode == 0, f"export {doc_path} {fmt} {options}: {out.stderr!r}")
    return out.stdout


def cubic(p0, p1, p2, p3, t):
    s = 1 - t
    return tuple(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def svg_loops(d, step):
    """Subpaths of a path as densely sampled polygons, in file coordinates."""
    tokens = re.findall(r"[MLCZ]|-?\d+(?:\.\d+)?", d)
    loops, i, current = [], 0, None
    while i < len(tokens):
        command = tokens[i]
        i += 1
        take = lambda n: [float(v) for v in tokens[i:i + n]]
        if command == "M":
            current = tuple(take(2))
            i += 2
            loops.append([current])
        elif command == "L":
            current = tuple(take(2))
            i += 2
            loops[-1].append(current)
        elif command == "C":
            v = take(6)
            i += 6
            c1, c2, end = (v[0], v[1]), (v[2], v[3]), (v[4], v[5])
            # Fine enough that the samples' own chords stay far below the tolerance.
            hull = math.dist(current, c1) + math.dist(c1, c2) + math.dist(c2, end)
            n = max(8, math.ceil(hull / step))
            loops[-1].extend(cubic(current, c1, c2, end, k / n) for k in range(1, n + 1))
            current = end
    return loops


def area(points):
    return 0.5 * sum(x0 * y1 - x1 * y0
                     for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]))


def bbox(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


def read_svg(data, name):
    path = os.path.join(WORK, name + ".svg")
    with open(path, "wb") as f:
        f.write(data)
    root = ET.fromstring(data)  # raises on anything that is not well-formed XML
    check(root.tag == SVG_NS + "svg", f"{name}: root element {root.tag}")
    png = os.path.join(WORK, name + ".png")
    r = subprocess.run(["rsvg-convert", "-o", png, path], capture_output=True, check=False)
    check(r.returncode == 0, f"{name}: rsvg-convert failed: {r.stderr!r}")
    with open(png, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{name}: rsvg-convert wrote no PNG")
    return root


def read_dxf(data, name):
    path = os.path.join(WORK, name + ".dxf")
    with open(path, "wb") as f:
        f.write(data)
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.has_errors,
          f"{name}: ezdxf audit errors {[e.message for e in auditor.errors]}")
    check(doc.dxfversion == "AC1009", f"{name}: version {doc.dxfversion}")
    return doc


def compare(doc_path, name, tolerance, units=1.0, options=()):
    """The DXF's closed polylines per layer against the SVG's subpaths per part id."""
    svg = read_svg(export(doc_path, "svg", *options), name)
    dxf = read_dxf(export(doc_path, "dxf", "--tolerance", str(tolerance), *options), name)
    # SVG file coordinates back to the world: x - a, c - y in file units.
    extmin, extmax = dxf.header["$EXTMIN"], dxf.header["$EXTMAX"]
    a, c = extmin[0] - 5 * units, extmax[1] + 5 * units
    by_layer = {}
    for e in dxf.modelspace().query("POLYLINE"):
        if e.is_closed:
            by_layer.setdefault(e.dxf.layer, []).append([(v[0], v[1]) for v in e.points()])
    # Parts of the same name share their layer, one after the other.
    loops_by_layer = {}
    for path in svg.find(SVG_NS + "g[@id='parts']").findall(SVG_NS + "path"):
        loops_by_layer.setdefault(path.get("id")[:31], []).extend(
            [(x + a, c - y) for x, y in loop] for loop in svg_loops(path.get("d"), 0.02 * units))
    seen = set(loops_by_layer)
    for layer, loops in loops_by_layer.items():
        polys = by_layer.get(layer, [])
        check(len(polys) == len(loops), f"{name}: layer {layer} has {len(polys)} closed "
              f"polylines for {len(loops)} loops")
        for k, (loop, poly) in enumerate(zip(loops, polys)):
            slack = (tolerance + 2e-5) * units * 2
            for u, v in zip(bbox(loop), bbox(poly)):
                check(abs(u - v) <= slack, f"{name}: {layer} loop {k} box {u} vs {v}")
            # Chords within the tolerance change the area by less than perimeter × tolerance.
            aa, ap = abs(area(loop)), abs(area(poly))
            perimeter = sum(math.dist(p, q) for p, q in zip(loop, loop[1:] + loop[:1]))
            check(abs(aa - ap) <= perimeter * slack,
                  f"{name}: {layer} loop {k} area {aa} vs {ap}")
    check(set(by_layer) <= seen, f"{name}: closed polylines on {set(by_layer) - seen}")
    return svg, dxf


os.makedirs(WORK, exist_ok=True)
compare(SAMPLE, "sample", 0.002)
compare(SAMPLE, "sample_coarse", 0.05, options=("--no-labels",))
compare(SAMPLE, "sample_inch", 0.002, 1 / 25.4, ("--units", "imperial"))
svg, dxf = compare(SAMPLE, "sample_gear", 0.0005, options=("--object", "2"))
check(len(svg.find(SVG_NS + "g[@id='parts']")) == 1, "one part for --object")

# Names with quotes, markup, control characters and long runs stay inside their attributes
# and layers.
with open(SAMPLE, encoding="utf-8") as f:
    hostile = json.load(f)
names = ['Gear "one" <b>&amp; </svg>', "\u0001\u001f\ttab & <!-- -->", "é" * 50,
         "x" * 40, "x" * 40]
for (key, obj), new_name in zip(sorted(hostile["objects"].items()), names):
    obj["name"] = new_name
hostile_path = os.path.join(WORK, "hostile.cw")
with open(hostile_path, "w", encoding="utf-8") as f:
    json.dump(hostile, f)
svg, dxf = compare(hostile_path, "hostile", 0.002)
ids = [p.get("id") for p in svg.find(SVG_NS + "g[@id='parts']")]
check(all(re.fullmatch(r"[A-Za-z0-9_-]+", i) for i in ids), f"hostile ids {ids}")
layers = [layer.dxf.name for layer in dxf.layers]
check(all(re.fullmatch(r"[A-Za-z0-9_-]{1,31}", n) for n in layers), f"hostile layers {layers}")
long_layers = [n for n in layers if n.startswith("xxxxx")]
check(len(long_layers) == 4 and len(set(long_layers)) == 4,
      f"a long name keeps four layers: {long_layers}")

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("export readers: every file read back")
