{
 "version": 1,
 "settings": {
  "unitSystem": "metric",
  "curveTolerance": 0.002
 },
 "drives": [
  {"id": 1, "target": {"objectId": 1, "member": null}, "rpm": 6, "load": {"mode": "torque", "value": 1}}
 ],
 "objects": {
  "1": {"id": 1, "type": "gear", "name": "pinion", "parentId": null, "connection": null, "angle": 0, "loadShare": null, "x": 0, "y": 0,
        "N": 15, "module": 2, "pressureAngle": 0.3490658503988659, "shift": 0.5, "backlash": 0, "thickness": 6},
  "2": {"id": 2, "type": "gear", "name": "wheel", "parentId": 1, "connection": "mesh", "angle": 0, "loadShare": null,
        "N": 30, "module": 2, "pressureAngle": 0.3490658503988659, "shift": 0, "backlash": 0.1, "thickness": 6},
  "3": {"id": 3, "type": "gear", "name": "", "parentId": 2, "connection": "axle", "angle": 0, "loadShare": null,
        "N": 12, "module": 2, "pressureAngle": 0.3490658503988659, "shift": 0, "backlash": 0, "thickness": 6},
  "4": {"id": 4, "type": "internal", "name": "ring", "parentId": 3, "connection": "mesh", "angle": 1.5707963267948966, "loadShare": null,
        "N": 36, "module": 2, "pressureAngle": 0.3490658503988659, "shift": 0, "backlash": 0, "rim": 6, "thickness": 6},
  "5": {"id": 5, "type": "rack", "name": "", "parentId": 1, "connection": "mesh", "angle": 3.141592653589793, "loadShare": null,
        "teeth": 16, "module": 2, "pressureAngle": 0.3490658503988659, "bodyHeight": 6, "thickness": 6, "display": "fade", "endMargin": null}
 },
 "rootId": 1,
 "nextId": 6,
 "nextDriveId": 2,
 "selectedId": 1
}
