{
 "settings": {"curveTolerance": 0.005},
 "objects": {
  "1": {"type": "gear", "N": 30, "module": 2, "pressureAngle": 0.3490658503988659,
        "thickness": 6, "hole": {"type": "round", "d": 5}}
 },
 "rootId": 1
}
