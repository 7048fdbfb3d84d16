// The status line's texts: how far the selection and its mesh partners have turned and how
// many teeth, rollers or belt teeth are in contact, or each drive's turns; and the hint.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "core/sim/kinematics.h"
#include "core/sim/solution.h"

namespace cw {

// The texts at drive angles `thetas` for the selected object, or one per drive without a
// selection (none for a selection that is not placed).
std::vector<std::string> statusLines(const Document& doc, const Solution& geo,
                                     const Kinematics& kin, const std::vector<double>& thetas,
                                     std::optional<int> selected);

// The navigation hint after the texts, for the 2D stage or the 3D view.
std::string statusHint(bool view3d);

}  // namespace cw
