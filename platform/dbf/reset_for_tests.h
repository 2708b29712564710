// The table engine's reset for tests: every mutable static of platform/dbf back to what a fresh
// process holds. The program never calls it; a test fixture calls it after rt::reset_for_tests.
//
// It covers the work areas (every table closed, the areas as at start with area 1 current, no
// filter, found flag or locate condition left), the network-error flag (off) and whether the
// engine's end work is registered (not: the run-time's reset dropped it, so the next
// dbf::install registers it again; install also puts the engine back into name resolution).
//
// It closes the descriptors kept between a close and the next open (kept_descriptors.h). The
// engine keeps no other static: tables, their locks and their headers belong to the areas.
#pragma once

namespace dbf {

void reset_for_tests();

}  // namespace dbf
