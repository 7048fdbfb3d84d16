// Affine functions of the drive angles.
#include "core/sim/drive_form.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cw {

DriveForm zeroForm(int driveCount) {
  return DriveForm{std::vector<double>(std::max(0, driveCount), 0.0), 0};
}

DriveForm unitForm(int driveCount, int index) {
  DriveForm form = zeroForm(driveCount);
  if (index >= 0 && index < driveCount) form.k[static_cast<std::size_t>(index)] = 1;
  return form;
}

namespace {
double weighted(const std::vector<double>& k, const std::vector<double>& values) {
  double sum = 0;
  const std::size_t n = std::min(k.size(), values.size());
  for (std::size_t i = 0; i < n; ++i) sum += k[i] * values[i];
  return sum;
}
}  // namespace

double formValue(const DriveForm& form, const std::vector<double>& thetas) {
  // A train that gears a drive up past the double range has no meaningful angle; it is
  // drawn at rest rather than with NaN transforms. Its rate stays non-finite, so reports
  // can say so.
  const double value = form.c + weighted(form.k, thetas);
  if (std::isfinite(value)) return value;
  return std::isfinite(form.c) ? form.c : 0;
}

double formRate(const DriveForm& form, const std::vector<double>& omegas) {
  return weighted(form.k, omegas);
}

DriveForm formSum(const std::vector<std::pair<double, const DriveForm*>>& terms, double constant) {
  DriveForm out;
  out.c = constant;
  for (const auto& [w, f] : terms) {
    if (f->k.size() > out.k.size()) out.k.resize(f->k.size(), 0.0);
    for (std::size_t i = 0; i < f->k.size(); ++i) out.k[i] += w * f->k[i];
    out.c += w * f->c;
  }
  return out;
}

DriveForm scaled(const DriveForm& form, double weight, double constant) {
  DriveForm out = form;
  for (double& k : out.k) k *= weight;
  out.c = weight * form.c + constant;
  return out;
}

}  // namespace cw
