// A 30-tooth module 2 involute spur gear, 6 mm thick, with a 5 mm bore, as gear scripts for
// this modeller commonly draw it: each involute flank a polygon of 5 points, extruded.
z = 30;       // teeth
m = 2;        // module, mm
pa = 20;      // pressure angle, degrees
h = 6;        // face width, mm
bore = 5;     // bore diameter, mm
n = 5;        // points per flank

r = m * z / 2;
rb = r * cos(pa);
ra = r + m;
rf = r - 1.25 * m;

function inv(a) = tan(a) - a * PI / 180;                      // radians, a in degrees
function deg(t) = t * 180 / PI;
function involute(t) = [rb * (cos(deg(t)) + t * sin(deg(t))),
                        rb * (sin(deg(t)) - t * cos(deg(t)))];
function turned(p, a) = [p[0] * cos(a) - p[1] * sin(a), p[0] * sin(a) + p[1] * cos(a)];

ta = sqrt(pow(ra / rb, 2) - 1);                               // involute parameter at the tip
half = 90 / z + deg(inv(pa));                                 // half tooth at the base circle

function flank(side) = [for (i = [0 : n - 1])
    let(p = involute(ta * i / (n - 1))) turned([p[0], side * p[1]], -side * half)];
function tooth(k) = let(a = k * 360 / z) [
    turned([rf * cos(-half), rf * sin(-half)], a),
    each [for (p = flank(1)) turned(p, a)],
    each [for (i = [n - 1 : -1 : 0]) turned(flank(-1)[i], a)],
    turned([rf * cos(half), rf * sin(half)], a)];

difference() {
  linear_extrude(height = h) polygon([for (k = [0 : z - 1]) each tooth(k)]);
  translate([0, 0, -1]) cylinder(d = bore, h = h + 2, $fn = 48);
}
