// run_in_folder() is the main of a table benchmark: a fresh folder under /tmp, the engine
// installed, the tables made by `make`, the benchmarks run, and the folder removed at the end
// whatever happened.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dbf/work_areas.h"

namespace dbf_bench {

// Returns the exit code: 1 when the folder or the tables cannot be made.
inline int run_in_folder(int argc, char** argv,
                         const std::function<bool(const std::string&)>& make) {
  char dir[] = "/tmp/dbf_bench_XXXXXX";
  if (!::mkdtemp(dir)) return 1;
  dbf::install();
  int code = 0;
  if (!make(dir)) {
    std::fprintf(stderr, "cannot write the tables in %s\n", dir);
    code = 1;
  } else {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  dbf::close_all();
  std::filesystem::remove_all(dir);
  return code;
}

}  // namespace dbf_bench
