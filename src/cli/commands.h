// The commands of cogwright-cli beyond the report, each in its own file.
#pragma once

#include <string>

namespace cw::cli {

// Larger inputs are refused (a file before a byte of it is read).
inline constexpr long long kMaxInputBytes = 64LL * 1024 * 1024;

// Reads a whole file ("-" is standard input); false with `error` set when it cannot, when
// the path is not a regular file ("is a directory", "is not a regular file") or when the
// input is larger than kMaxInputBytes.
bool readInput(const std::string& path, std::string& text, std::string& error);

// What the user is told of a file that is not a document: why, when the reader said
// ("plan.cw has a list with more than 100000 elements"), else that it is none.
std::string refusedText(const std::string& path, const std::string& refusal);

// info FILE [--rows ID [--units metric|imperial]]
int infoCommand(int argc, char** argv);

// export FILE -f svg|dxf|stl|obj [--object ID] [-o PATH] [--units metric|imperial]
//        [--tolerance MM] [--no-marks] [--no-labels] [--no-guides]
int exportCommand(int argc, char** argv);

// format FILE: the document's canonical file text on standard output.
int formatCommand(int argc, char** argv);

inline constexpr const char* kInfoUsage =
    "  info FILE     Read a Cogwright document (JSON), solve it and print one JSON report:\n"
    "                per object its derived geometry (r, rb, ra, rf, rStar, undercut, stats,\n"
    "                ...), placement (x, y, level), rpm and loads (Tin, Tout, power and per\n"
    "                child link its share, torque T and tooth forces Ft, Fr, Fa, Fn); per\n"
    "                mesh (keyed by its child) kind, a, alphaW, contactRatio and lag; per\n"
    "                drive its torque, power and what a second drive must supply; and per\n"
    "                object its warnings (texts, lengths in the file's units) and in\n"
    "                warningKinds their kinds (\"undercut\", \"hub-trimmed\", ...) in the\n"
    "                same order. Lengths are in millimetres, angles in radians, torques in\n"
    "                N\u00B7m, forces in N, powers in W (signed); a value that does not exist\n"
    "                as a number is null.\n"
    "  info FILE --rows ID [--units metric|imperial]\n"
    "                Print the info rows of object ID as the application's info box shows\n"
    "                them: a heading alone on its line, a row as label TAB value (TAB warn\n"
    "                when the value is flagged), then the object's warnings after a warning\n"
    "                sign. --units overrides the file's unit system. \"Select an object\n"
    "                first.\" (an unknown ID) goes to standard error with status 1.\n";

inline constexpr const char* kExportUsage =
    "  export FILE -f svg|dxf|stl|obj [OPTIONS]\n"
    "                Write the design as an SVG drawing (exact curves) or an AutoCAD R12 DXF\n"
    "                file (polylines, one layer per part plus _marks, _guides and _texts),\n"
    "                at the pose it was saved in; or one object as closed solids for 3D\n"
    "                printing, each part standing on z = 0 in a row along x with 5 mm gaps,\n"
    "                at rest, built at the curve precision but never finer than 0.005 mm:\n"
    "                binary STL or Wavefront OBJ (one object per part):\n"
    "                  --object ID       only that object (default: every object for svg\n"
    "                                    and dxf; the file's selected object, else its\n"
    "                                    first, for stl and obj)\n"
    "                  -o PATH           where to write; \"-\" is standard output; default:\n"
    "                                    the proposed name (cw_...) in the current folder\n"
    "                  --units metric|imperial   millimetres or inches (default: the file's)\n"
    "                  --tolerance MM    curve precision, 0.0001 to 0.05 (default: the file's)\n"
    "                  --no-marks, --no-labels, --no-guides   leave those out\n"
    "                \"Select an object first.\" (an unknown ID) and \"Nothing to export.\"\n"
    "                go to standard error with status 1.\n";

inline constexpr const char* kFormatUsage =
    "  format FILE   Read any document file (\"-\": standard input) and write its canonical\n"
    "                text to standard output, as the application saves it, so that files can\n"
    "                be normalised and compared.\n";

}  // namespace cw::cli
