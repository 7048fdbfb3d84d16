{
 "version": 1,
 "settings": {
  "unitSystem": "metric",
  "curveTolerance": 0.002
 },
 "drives": [
  {"id": 1, "target": {"objectId": 1, "member": null}, "rpm": 12, "load": {"mode": "torque", "value": 1}}
 ],
 "objects": {
  "1": {"id": 1, "type": "chain", "name": "chain", "parentId": null, "connection": null, "angle": 0, "loadShare": null, "x": 0, "y": 0,
        "chain": "04C", "distanceTarget": 70, "chamfer": 0.17453292519943295,
        "wheels": [{"N": 18, "hole": {"type": "round", "d": 5}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}, "hub": {"side": "one", "d": 20, "w": 8}},
                   {"N": 12, "hole": {"type": "round", "d": 4}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}, "hub": {"side": "none", "d": 0, "w": 0}}]},
  "2": {"id": 2, "type": "belt", "name": "belt", "parentId": 1, "connection": "axle", "angle": -1.5707963267948966, "loadShare": null,
        "belt": "HTD5M", "distanceTarget": 90, "thickness": 8,
        "wheels": [{"N": 20, "D": 30, "hole": {"type": "round", "d": 6}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}},
                   {"N": 32, "D": 50, "hole": {"type": "round", "d": 8}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}}]},
  "3": {"id": 3, "type": "belt", "name": "flat", "parentId": 2, "connection": "axle", "angle": 3.141592653589793, "loadShare": null,
        "belt": "FLAT", "distanceTarget": 30, "thickness": 8,
        "wheels": [{"N": 20, "D": 30, "hole": {"type": "round", "d": 6}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}},
                   {"N": 32, "D": 50, "hole": {"type": "round", "d": 8}, "screws": {"count": 0, "r": 0, "d": 3, "angle": 0}}]}
 },
 "rootId": 1,
 "nextId": 4,
 "nextDriveId": 2,
 "selectedId": 1
}
