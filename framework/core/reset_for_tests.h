// The framework's reset for tests: every mutable static of QZLIB back to what a fresh process
// holds. The program never calls it; a test fixture calls it after the run-time's reset (the
// public variables the framework binds are the run-time's).
//
// It covers the State with every subsystem's part (framework/elements, objects, comm, run keep
// their tables there), back to not started: the first use, or QZ_ON, makes it as QZ_ON leaves it;
// and the seams of every layer (none installed: a test that needs one registers the layer that
// installs it, after the reset).
//
// It leaves the index each part type gets in a PartStore: one per type for the process, given on
// first use, it changes nothing a test can see.
#pragma once

namespace qz {

void reset_for_tests();

}  // namespace qz
