// Test checks shared by every wheel outline: closed chains and simple (non-crossing) loops.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "core/geometry/bezier.h"

namespace cw::checks {

// Each Bézier starts where the previous one ends and the last ends at the first start,
// within `relTol` times the loop's size.
::testing::AssertionResult isClosedChain(std::span<const Bezier> loop, double relTol = 1e-9);

// No two non-adjacent edges of the closed polygon meet (touching counts as meeting).
// Grid-bucketed, so thousands of edges take milliseconds.
::testing::AssertionResult isSimplePolygon(const std::vector<Point>& polygon);

// The loop flattened at `tol` is a simple polygon.
::testing::AssertionResult isSimpleLoop(std::span<const Bezier> loop, double tol);

// A wheel's toothed loop: finite, closed, simple when flattened at `tol`, counter-clockwise.
::testing::AssertionResult isSoundToothedLoop(std::span<const Bezier> loop, double tol);

// Positive for counter-clockwise polygons.
double signedArea(const std::vector<Point>& polygon);

// Whether every coordinate of every Bézier is finite.
bool allFinite(std::span<const Bezier> chain);

}  // namespace cw::checks
