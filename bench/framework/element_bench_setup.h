// What the element store's benchmarks share: a fresh state with one server in data mode, the clock
// their rounds are timed by, and the report of a cost per item at two sizes as their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/framework/interleaved_rounds.h"
#include "framework/core/servers.h"
#include "platform/runtime/variables.h"

namespace qz_bench {

using Clock = std::chrono::steady_clock;

inline double nanoseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// The state QZ_ON leaves, with server "Server1" active and all three definition modes 1.
inline void fresh_server() {
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  rt::public_var("QZ_FLAG") = 1;
  rt::public_var("QZ_FLAG2") = 1;
  rt::public_var("QZ_FLAG3") = 1;
}

// The best of `rounds` rounds of each size's cost per item, rounds of both sizes interleaved, as
// the counters ns_per_<item>_<size> and their ratio.
inline void report_per_item(benchmark::State& state, double (*cost)(int), int small, int large,
                            int rounds, const std::string& item) {
  const auto [best_small, best_large] = best_of_interleaved_rounds(
      rounds, [&] { return cost(small); }, [&] { return cost(large); });
  state.counters["ns_per_" + item + "_" + std::to_string(small)] = best_small;
  state.counters["ns_per_" + item + "_" + std::to_string(large)] = best_large;
  state.counters["ratio"] = best_large / best_small;
}

}  // namespace qz_bench
