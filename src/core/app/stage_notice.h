// The notice the stage area shows in 3D mode when there is no 3D view to show.
#pragma once

#include <string_view>

namespace cw {

struct StageNotice {
  std::string_view title;  // shown in bold
  std::string_view lines[2];
};

// Without an OpenGL ES 3.0 context the 3D properties still edit the document and reach the
// exports; only the preview is missing, and the notice says so.
inline constexpr StageNotice kNo3dNotice{
    "3D settings",
    {"This computer has no OpenGL ES 3.0 context, so the 3D preview can't be shown.",
     "The 3D properties on the left still work and are used by the exports."}};

}  // namespace cw
