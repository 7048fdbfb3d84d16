// Shader texts. Faces and lines share the belt bend; the grid antialiases its lines from the
// pixel footprint of the plane; decorations dash in screen pixels.
#include "core/render/shaders.h"

namespace cw {

namespace {

// The bend of a straight belt strip onto its two-wheel path (x along the belt, y across it
// from the pitch line, z across its width), in pitches s = (uS0 + x/p) modulo the loop.
const char* const kBendChunk = R"(
uniform float uBend;
uniform vec4 uB0;  // RA, RB, d, p
uniform vec4 uB1;  // phiT, beta, uA, uB
uniform vec4 uB2;  // WA, L, WB, total
uniform float uS0;

void bendStrip(inout vec3 position, inout vec3 normal) {
  float RA = uB0.x, RB = uB0.y, d = uB0.z, p = uB0.w;
  float phiT = uB1.x, beta = uB1.y, uA = uB1.z, uB = uB1.w;
  float WA = uB2.x, L = uB2.y, WB = uB2.z, total = uB2.w;
  float s = mod(uS0 + position.x / p, total);
  vec2 q;
  vec2 t;
  if (s < WA) {
    float g = -phiT - s * uA;
    q = RA * vec2(cos(g), sin(g));
    t = vec2(sin(g), -cos(g));
  } else if (s < WA + L) {
    t = vec2(cos(beta), -sin(beta));
    q = RA * vec2(cos(phiT), sin(phiT)) + t * (s - WA) * p;
  } else if (s < WA + L + WB) {
    float g = phiT - (s - WA - L) * uB;
    q = vec2(d, 0.0) + RB * vec2(cos(g), sin(g));
    t = vec2(sin(g), -cos(g));
  } else {
    t = vec2(-cos(beta), -sin(beta));
    q = vec2(d + RB * cos(phiT), -RB * sin(phiT)) + t * (s - WA - L - WB) * p;
  }
  vec2 n = vec2(t.y, -t.x);
  position = vec3(q + n * position.y, position.z);
  normal = vec3(t * normal.x + n * normal.y, normal.z);
}
)";

const char* const kFacesVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
out vec3 vNormal;

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
  if (uBend > 0.5) bendStrip(position, normal);
  vNormal = mat3(uModel) * normal;
  gl_Position = uProj * uView * uModel * vec4(position, 1.0);
}
)";

// Headlight shading, the same on both sides of a face; a degenerate triangle has no normal
// and takes the darkest shade rather than a NaN.
const char* const kFacesFragment = R"(
precision highp float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToEye;
out vec4 fragColor;

void main() {
  float len = length(vNormal);
  float k = len > 0.0 ? abs(dot(vNormal / len, uToEye)) : 0.0;
  fragColor = vec4(uColor.rgb * (0.78 + 0.22 * k), uColor.a);
}
)";

const char* const kLinesVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;

void main() {
  vec3 position = aPosition;
  vec3 normal = vec3(0.0);
  if (uBend > 0.5) bendStrip(position, normal);
  gl_Position = uProj * uView * uModel * vec4(position, 1.0);
}
)";

const char* const kFlatFragment = R"(
precision highp float;
uniform vec4 uColor;
out vec4 fragColor;

void main() { fragColor = uColor; }
)";

const char* const kGridVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec2 uCenter;
uniform float uRadius;
uniform float uZ;
out vec2 vPlane;

void main() {
  vPlane = uCenter + aCorner * uRadius;
  gl_Position = uProj * uView * vec4(vPlane, uZ, 1.0);
}
)";

// A line of step s and width w (device pixels) covers the part of the pixel within w/2 of
// it; steps under 1.5 device-independent pixels fade out, so a far grid turns into nothing
// rather than into moiré.
const char* const kGridFragment = R"(
precision highp float;
in vec2 vPlane;
uniform vec2 uCenter;
uniform float uRadius;
uniform float uMajor;
uniform float uSub;
uniform float uDpr;
uniform vec4 uColor;
out vec4 fragColor;

float level(float s, float w) {
  vec2 fw = max(fwidth(vPlane), vec2(1e-9));
  vec2 d = abs(fract(vPlane / s + 0.5) - 0.5) * s / fw;
  vec2 fade = smoothstep(1.5, 3.5, s / fw / uDpr);
  vec2 cover = max(vec2(0.0), min(d + w / 2.0, vec2(0.5)) - max(d - w / 2.0, vec2(-0.5)));
  vec2 a = cover * fade;
  return max(a.x, a.y);
}

void main() {
  float sub = max(uSub, 1.0);
  float a = level(uMajor, uDpr);
  if (mod(sub, 2.0) < 0.5) a = max(a, level(uMajor / 2.0, 0.5 * uDpr));
  a = max(a, level(uMajor / sub, 0.25 * uDpr));
  a *= 1.0 - smoothstep(0.55, 1.0, length(vPlane - uCenter) / uRadius);
  fragColor = vec4(uColor.rgb, uColor.a * min(a, 1.0));
}
)";

const char* const kDecorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aLen;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
out float vLen;

void main() {
  vLen = aLen;
  gl_Position = uProj * uView * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kDecorFragment = R"(
precision highp float;
in float vLen;
uniform vec4 uColor;
uniform vec2 uDash;  // on, off in pixels; no dashes when off is 0
uniform float uPx;   // world length of one pixel
out vec4 fragColor;

void main() {
  if (uDash.y > 0.0 && mod(vLen / uPx, uDash.x + uDash.y) > uDash.x) discard;
  fragColor = uColor;
}
)";

ShaderSources makeBuiltinShaders() {
  ShaderSources s;
  s.faces = {std::string(kBendChunk) + kFacesVertex, kFacesFragment};
  s.lines = {std::string(kBendChunk) + kLinesVertex, kFlatFragment};
  s.grid = {kGridVertex, kGridFragment};
  s.decorations = {kDecorVertex, kDecorFragment};
  return s;
}

}  // namespace

const ShaderSources& builtinShaders() {
  static const ShaderSources sources = makeBuiltinShaders();
  return sources;
}

std::string versionedSource(ShaderDialect dialect, const std::string& body) {
  const char* line =
      dialect == ShaderDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n";
  return line + body;
}

}  // namespace cw
