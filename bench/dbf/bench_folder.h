// run_in_folder() is the main of a table benchmark: a fresh temporary folder, the engine
// installed, the tables made by `make`, the benchmarks run, and the folder removed at the end
// whatever happened.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "platform/dbf/work_areas.h"
#include "tests/support/temp_folder.h"

namespace dbf_bench {

// Returns the exit code: 1 when the tables cannot be made.
inline int run_in_folder(int argc, char** argv,
                         const std::function<bool(const std::string&)>& make) {
  const test::TempFolder dir("dbf_bench");
  dbf::install();
  int code = 0;
  if (!make(dir.string())) {
    std::fprintf(stderr, "cannot write the tables in %s\n", dir.path().c_str());
    code = 1;
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  dbf::close_all();
  return code;
}

}  // namespace dbf_bench
