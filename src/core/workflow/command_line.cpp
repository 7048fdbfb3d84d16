// Reading the command line.
#include "core/workflow/command_line.h"

#include "core/workflow/file_names.h"

namespace cw {

// Turns the arguments into one CommandLine and builds the usage, version and help texts. The scan
// runs left to right, and the first help, version or faulty option ends it at once: `a.cw --help
// b.cw` gives Help with a.cw already in the paths and b.cw unread. When the scan reaches the end
// the action stays Run, and the flags, the screenshot file and the paths may all be set together.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      cl.action = CommandLine::Action::Help;
      return cl;
    }
    if (a == "--version") {
      cl.action = CommandLine::Action::Version;
      return cl;
    }
    if (a == "--automation") {
      cl.automation = true;
    } else if (a == "--startup-time") {
      cl.startupTime = true;
    } else if (a == "--screenshot") {
      if (i + 1 >= args.size()) {
        cl.action = CommandLine::Action::Usage;
        cl.problem = "--screenshot needs a file";
        return cl;
      }
      // The next argument is the file whatever it looks like, so `--screenshot --help` names a
      // file "--help". When the option is repeated the last file wins.
      cl.screenshot = args[++i];
    } else if (a == "--") {
      // The inner loop advances the outer index to the end, so nothing after "--" is tested as an
      // option.
      for (++i; i < args.size(); ++i) cl.paths.push_back(args[i]);
    } else if (a.size() > 1 && a[0] == '-') {
      cl.action = CommandLine::Action::Usage;
      cl.problem = "unknown option " + a;
      return cl;
    } else {
      // A lone "-" lands here too, because the option test above wants more than one character.
      cl.paths.push_back(a);
    }
  }
  return cl;
}

std::string usageLine() { return "Usage: cogwright [--help] [--version] [FILE.cw]"; }

// These texts are appended rather than added to temporaries: GCC 12 warns falsely about the
// bounds of `temporary + literal` once <string> comes from a precompiled header.
std::string versionText() {
  std::string text = kProductName;
  text += ' ';
  text += kProductVersion;
  return text;
}

std::string helpText() {
  std::string text = usageLine();
  text +=
      "\n\nInvolute gear designer and simulator.\n\n"
      "  FILE.cw          open a document (handed to the running window if there is one)\n"
      "  --help           show this text\n"
      "  --version        show the version\n"
      "  --screenshot F   save a picture of the window to F once it is ready\n"
      "  --startup-time   print the milliseconds to the first painted frame\n"
      "  --automation     read test commands on standard input\n";
  return text;
}

}  // namespace cw
