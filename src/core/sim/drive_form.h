// Affine functions of the drive angles: every rotation and travel in the train is one.
#pragma once

#include <utility>
#include <vector>

namespace cw {

// Value at drive angles θ: c + Σ kᵢθᵢ. Rate at drive speeds ω: Σ kᵢωᵢ.
struct DriveForm {
  std::vector<double> k;
  double c = 0;
  bool operator==(const DriveForm&) const = default;
};

DriveForm zeroForm(int driveCount);
DriveForm unitForm(int driveCount, int index);
// Always finite: a value that overflows is the constant part.
double formValue(const DriveForm& form, const std::vector<double>& thetas);
double formRate(const DriveForm& form, const std::vector<double>& omegas);
// Σ wⱼFⱼ + c′; the result has as many coefficients as the longest form.
DriveForm formSum(const std::vector<std::pair<double, const DriveForm*>>& terms, double constant);
// w·F + c′, the common case of a single term.
DriveForm scaled(const DriveForm& form, double weight, double constant);

}  // namespace cw
