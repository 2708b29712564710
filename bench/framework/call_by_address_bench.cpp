// QZ_CALLR of a bound address with 10 bindings and with 10,000: the cost per call must not grow
// with the table (target: ratio at most 1.5). Each table is called at its last binding, where a
// scan from the first entry would cost the most. A direct call of the routine is the floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "framework/core/call_by_address.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/routines.h"

namespace {

constexpr int kSmallTable = 10;
constexpr int kLargeTable = 10000;
constexpr int kCallsPerRound = 20000;
constexpr int kRounds = 5;

std::string address(int i) {
  return "Circuits\\Main\\Branch\\Resistance" + std::to_string(i);
}

// A fresh framework whose server has `bindings` bound addresses; returns the last one.
std::string bind_table(int bindings) {
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  for (int i = 1; i <= bindings; ++i) qz::QZ_NEWR("BENCH_R()", address(i));
  return address(bindings);
}

template <typename Fn>
double nanoseconds_per_call(Fn fn) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCallsPerRound; ++i) fn();
  std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / kCallsPerRound;
}

double callr_cost(int bindings) {
  const std::string target = bind_table(bindings);
  return nanoseconds_per_call([&] { benchmark::DoNotOptimize(qz::QZ_CALLR(target)); });
}

void BM_CallrLargeAgainstSmallTable(benchmark::State& state) {
  rt::register_builtins();
  qz::register_routines();
  rt::define_routine("BENCH_R", [](std::span<const rt::Value>) -> rt::Value { return 1; });
  double small = 0, large = 0, direct = 0;
  for (auto _ : state) {
    // The best round of each, rounds interleaved, so that noise on the machine hits both alike.
    double best_small = 1e300, best_large = 1e300, best_direct = 1e300;
    for (int round = 0; round < kRounds; ++round) {
      best_small = std::min(best_small, callr_cost(kSmallTable));
      best_large = std::min(best_large, callr_cost(kLargeTable));
      best_direct = std::min(
          best_direct, nanoseconds_per_call([] { benchmark::DoNotOptimize(rt::call("BENCH_R")); }));
    }
    small = best_small;
    large = best_large;
    direct = best_direct;
  }
  state.counters["ns_per_call_10"] = small;
  state.counters["ns_per_call_10000"] = large;
  state.counters["ratio"] = large / small;  // target: at most 1.5
  state.counters["against_direct_call"] = small / direct;
}
BENCHMARK(BM_CallrLargeAgainstSmallTable)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
