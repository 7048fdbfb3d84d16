#!/usr/bin/env python3
"""Writes documents that push every bound of the reader and the solver into a folder.

Usage: hostile_documents.py FOLDER

Each document is a valid file in the document format (examples/*.cw) that a hostile or
careless writer could produce: the largest trains the format allows, arrays and names far
beyond anything the program writes, numbers that clamp into nonsense, and drive ids that
repeat or overflow. Feed them to every command of cogwright-cli under a memory and time
limit to see that each one is answered or refused within bounds.
"""

import json
import os
import sys

MAX_OBJECTS = 1000
PRESSURE_ANGLE = 0.3490658503988659  # 20 degrees


def settings():
    return {"unitSystem": "metric", "curveTolerance": 0.002}


def base(obj_id, kind, parent, connection="axle"):
    return {
        "id": obj_id,
        "type": kind,
        "name": "",
        "parentId": parent,
        "connection": None if parent is None else connection,
        "angle": 0,
        "loadShare": None,
        "x": 0,
        "y": 0,
    }


def document(objects, drives=None, next_drive_id=None):
    if drives is None:
        drives = [{"id": 1, "target": {"objectId": 1, "member": None}, "rpm": 6,
                   "load": {"mode": "torque", "value": 1}}]
    return {
        "version": 1,
        "settings": settings(),
        "drives": drives,
        "objects": {str(o["id"]): o for o in objects},
        "rootId": 1,
        "nextId": len(objects) + 1,
        "nextDriveId": next_drive_id if next_drive_id is not None else len(drives) + 1,
        "selectedId": 1,
    }


def axle_train(count, make):
    """`count` objects, each on the axle of the one before."""
    return [make(i, base(i, None, None if i == 1 else i - 1)) for i in range(1, count + 1)]


def gear(i, o, teeth=400):
    o.update(type="gear", N=teeth, module=1 + i * 0.001, pressureAngle=PRESSURE_ANGLE,
             shift=0, backlash=0, thickness=6)
    return o


def ring(i, o):
    o.update(type="internal", N=400, module=1 + i * 0.001, pressureAngle=PRESSURE_ANGLE,
             shift=0, backlash=0, rim=6, thickness=6)
    return o


def planetary(i, o, roles=None, sun=12, planet=9, ring_teeth=30, module=None, planets=3):
    o.update(type="planetary", sunN=sun, planetN=planet, ringN=ring_teeth, planets=planets,
             module=module if module is not None else 1 + i * 0.001,
             pressureAngle=PRESSURE_ANGLE, backlash=0.05, autoShift=True, rim=6, thickness=6,
             roles=roles or {"sun": "input", "carrier": "output", "ring": "fixed"})
    return o


def wheel(teeth):
    return {"N": teeth, "hole": {"type": "round", "d": 4},
            "screws": {"count": 0, "r": 0, "d": 3, "angle": 0},
            "hub": {"side": "none", "d": 0, "w": 0}}


def chain(i, o):
    o.update(type="chain", chain="08A", distanceTarget=100 + i % 50,
             wheels=[wheel(12 + i % 40), wheel(20 + i % 60)])
    return o


def belt(i, o):
    o.update(type="belt", belt="HTD5M", distanceTarget=90 + i % 50, thickness=8,
             wheels=[dict(wheel(16 + i % 40), D=30), dict(wheel(24 + i % 60), D=50)])
    return o


def drives_over_planetary(second_inputs, listed=64):
    """A thousand planetary sets of twelve planets (the most a set takes; 30 + 90 = 120
    spaces them equally, and every planet is two more rotation forms), the first
    `second_inputs` after the driver taking a second input on the carrier. The file lists
    at most `listed` drives; reading adds the others the roles ask for."""
    second = {"sun": "input", "carrier": "input2", "ring": "output"}

    def make(i, o):
        return planetary(i, o, roles=second if 1 < i <= second_inputs + 1 else None,
                         sun=30, planet=30, ring_teeth=90, planets=12)

    objects = axle_train(MAX_OBJECTS, make)
    drives = [{"id": 1, "target": {"objectId": 1, "member": None}, "rpm": 6,
               "load": {"mode": "torque", "value": 1}}]
    for i in range(2, min(second_inputs, listed - 1) + 2):
        drives.append({"id": i, "target": {"objectId": i, "member": "carrier"}, "rpm": 3,
                       "load": {"mode": "torque", "value": 0}})
    return document(objects, drives)


def write_huge_array(path, elements=30_000_000):
    """A document whose unknown top-level key holds a flat array of small numbers."""
    head = json.dumps(document(axle_train(1, gear)))[:-1]
    with open(path, "w") as f:
        f.write(head)
        f.write(', "junk": [')
        chunk = ",".join(["0"] * 100_000)
        for _ in range(elements // 100_000):
            f.write(chunk)
            f.write(",")
        f.write("0]}")


def long_name(size=63 * 1024 * 1024):
    doc = document(axle_train(2, gear))
    doc["objects"]["1"]["name"] = "é" + "W" * (size - 2)
    return doc


def clamped_planetary(sun=100, ring_teeth=1000):
    # Planet teeth far above their ceiling clamp to 300 while the ring stops at 400 or
    # below: the ring is smaller than sun + 2 x planet, and with a ring of fewer teeth than
    # the planet the planet-ring centre distance would come out negative.
    o = planetary(1, base(1, None, None), sun=sun, planet=1000, ring_teeth=ring_teeth,
                  module=2)
    o["autoShift"] = False
    return document([o])


def negative_shifts():
    objects = axle_train(1, lambda i, o: gear(i, o, teeth=8))
    child = gear(2, base(2, None, 1, "mesh"), teeth=8)
    objects[0].update(shift=-1, module=2)
    child.update(shift=-1, module=2)
    return document(objects + [child])


def drive_id_cases():
    second = {"sun": "input", "carrier": "input2", "ring": "output"}
    objects = [planetary(1, base(1, None, None)),
               planetary(2, base(2, None, 1), roles=second),
               planetary(3, base(3, None, 2), roles=dict(second, carrier="output",
                                                          ring="input2"))]
    drives = [
        {"id": 1000000001, "target": {"objectId": 1, "member": None}, "rpm": 6,
         "load": {"mode": "torque", "value": 1}},
        {"id": 1000000001, "target": {"objectId": 2, "member": "carrier"}, "rpm": 3,
         "load": {"mode": "torque", "value": 0}},
        {"id": 5, "target": {"objectId": 3, "member": "ring"}, "rpm": 2,
         "load": {"mode": "torque", "value": 0}},
        {"id": 5, "target": {"objectId": 3, "member": "ring"}, "rpm": 1,
         "load": {"mode": "torque", "value": 0}},
    ]
    return document(objects, drives, next_drive_id=2000000000)


def huge_herringbone():
    """One 400-tooth herringbone gear of module 100 and the largest face width at the finest
    precision: a solid of billions of triangles if nothing stopped it."""
    objects = axle_train(1, gear)
    objects[0].update(module=100, thickness=100000,
                      helix={"form": "herringbone", "angle": 0.785, "hand": "right"})
    doc = document(objects)
    doc["settings"]["curveTolerance"] = 0.0001
    return doc


def big_gears():
    """A thousand distinct 400-tooth gears of module 100: 2D files of gigabytes."""
    objects = axle_train(MAX_OBJECTS, gear)
    for o in objects:
        o.update(module=100, shift=-0.5 + o["id"] * 0.001)
    return document(objects)


def chamfered_sprockets():
    """A chain set with the steepest tooth chamfer and hubs on both sides of both wheels at
    the largest diameter they take."""
    o = chain(1, base(1, None, None))
    for w in o["wheels"]:
        w["hub"] = {"side": "both", "d": 100000, "w": 10}
    o["chamfer"] = 0.785
    return document([o])


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    docs = {
        "gears_400": document(axle_train(MAX_OBJECTS, gear)),
        "planetary_sets": document(axle_train(MAX_OBJECTS, planetary)),
        "chain_sets": document(axle_train(MAX_OBJECTS, chain)),
        "belt_sets": document(axle_train(MAX_OBJECTS, belt)),
        "ring_gears": document(axle_train(MAX_OBJECTS, ring)),
        "drives_64": drives_over_planetary(63),
        "drives_1000": drives_over_planetary(MAX_OBJECTS - 1),
        "long_name": long_name(),
        "clamped_planetary": clamped_planetary(),
        "clamped_planetary_small_ring": clamped_planetary(sun=4, ring_teeth=30),
        "negative_shifts": negative_shifts(),
        "drive_ids": drive_id_cases(),
        "huge_herringbone": huge_herringbone(),
        "big_gears": big_gears(),
        "chamfered_sprockets": chamfered_sprockets(),
    }
    for name, doc in docs.items():
        with open(os.path.join(folder, name + ".cw"), "w") as f:
            json.dump(doc, f, ensure_ascii=False)
    write_huge_array(os.path.join(folder, "huge_array.cw"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
