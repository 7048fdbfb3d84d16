// The drive notes and the coupled loads of second drives, read from the store's forces.
#include <cmath>

#include "core/app/store.h"
#include "core/editor/format.h"

namespace cw {

namespace {

// Words the loads found in `forces_` for the drive fields. The first drive shows its input, later
// ones what their coupling to it requires, and both go through `torqueAndPower`, which drops the
// sign. `requiredLoad` returns the same requirement as a bare number for calculations or display.
std::string torqueAndPower(double torque, double power, UnitSystem units) {
  const UnitContext context{units, 4, "", Quantity::Plain};
  return formatQuantity(std::fabs(torque), Quantity::Torque, context, 3) + " \u00B7 " +
         formatQuantity(std::fabs(power), Quantity::Power, context, 2);
}

}  // namespace

std::string Store::driveNote(size_t driveIndex) const {
  if (driveIndex >= forces_.drives.size() || !hasDoc_) return "";
  const DriveLoadRecord& drive = forces_.drives[driveIndex];
  const UnitSystem units = doc_.settings.unitSystem;
  if (driveIndex == 0) return "Input: " + torqueAndPower(drive.torque, drive.power, units);
  if (!drive.required) return "";
  return "Coupled to Drive 1: " +
         torqueAndPower(drive.required->torque, drive.required->power, units);
}

std::optional<double> Store::requiredLoad(size_t driveIndex) const {
  if (driveIndex == 0 || driveIndex >= forces_.drives.size() || !hasDoc_ ||
      driveIndex >= doc_.drives.size())
    return std::nullopt;
  const std::optional<DriveRequirement>& required = forces_.drives[driveIndex].required;
  if (!required) return std::nullopt;
  // The drive's load mode picks the quantity: in torque mode a required torque of -12 is returned
  // as 12, in any other mode the power is used.
  return std::fabs(doc_.drives[driveIndex].load.mode == LoadMode::Torque ? required->torque
                                                                         : required->power);
}

}  // namespace cw
