// The element store's costs must not grow with the electron table, as ratios measured in one run:
// - QZ_LOADSUBSHELL and QZ_UPLOADSUBSHELL of a 20-electron subshell with 100,000 electrons of
//   other subshells in the table against 1,000 (target: at most 1.5; a plain walk of the table,
//   measured beside them, grows 100 times);
// - QZ_DAAE per element of a domain of 20,000 against 2,000 (target: at most 1.5), each after
//   the core's own cache was flushed, so that neither size finds the electrons its set-up just
//   made waiting there (2,000 of them fit, 20,000 do not) and the ratio shows the operation;
// - QZ_PUSH then QZ_POP per element for 100,000 against 1,000 (target: at most 2);
// - a drain of a stack of 20,000 from its front (QZ_FRONT) against one from its top (QZ_POP)
//   (target: at most 50): each front element taken renumbers all the others, a pop none.
// Each figure is the best of several rounds, rounds of both sizes interleaved.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/framework/element_bench_setup.h"
#include "framework/elements/atoms.h"
#include "framework/elements/domain.h"
#include "framework/elements/element_stack.h"
#include "framework/elements/element_tables.h"

namespace {

constexpr int kSubshellElectrons = 20;
constexpr int kFewOthers = 1000;
constexpr int kManyOthers = 100000;
constexpr int kSmallDomain = 2000;
constexpr int kLargeDomain = 20000;
constexpr int kFewPushes = 1000;
constexpr int kManyPushes = 100000;
constexpr int kLoadsPerRound = 2000;
constexpr int kRounds = 5;

using qz_bench::Clock;
using qz_bench::fresh_server;
using qz_bench::nanoseconds_since;

// Subshells of 20 variables named OTHER1, OTHER2 ... under the current shell, `electrons` in all.
void other_subshells(int electrons, int& numbered) {
  for (int made = 0; made < electrons; made += kSubshellElectrons) {
    qz::QZ_NEWSUBSHELL("OTHER" + std::to_string(++numbered));
    for (int e = 0; e < kSubshellElectrons; ++e) qz::QZ_NEWVAR("O" + std::to_string(e), 1, e);
  }
}

// The subshell TARGET of 20 variables between two halves of `others` electrons, selected.
void target_among(int others) {
  fresh_server();
  qz::QZ_NEWATOM("DATA");
  qz::QZ_NEWSHELL("K");
  int numbered = 0;
  other_subshells(others / 2, numbered);
  qz::QZ_NEWSUBSHELL("TARGET");
  for (int e = 0; e < kSubshellElectrons; ++e) qz::QZ_NEWVAR("T" + std::to_string(e), 1, e);
  other_subshells(others - others / 2, numbered);
  qz::QZ_SELECT(1, "DATA");
  qz::QZ_SELECT(2, "K");
  qz::QZ_SELECT(3, "TARGET");
}

struct LoadCosts {
  double load = 0, store = 0, walk = 0;  // nanoseconds per call
};

LoadCosts load_costs(int others) {
  target_among(others);
  LoadCosts c;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < kLoadsPerRound; ++i) qz::QZ_LOADSUBSHELL();
  c.load = nanoseconds_since(start) / kLoadsPerRound;
  start = Clock::now();
  for (int i = 0; i < kLoadsPerRound; ++i) qz::QZ_UPLOADSUBSHELL();
  c.store = nanoseconds_since(start) / kLoadsPerRound;
  // What a scan of the table for the subshell's electrons costs.
  const qz::ElectronTable& table = qz::element_tables().QZ_VARS;
  const qz::ElementId subshell(others / 2 / kSubshellElectrons + 1);
  start = Clock::now();
  constexpr int kWalks = 20;
  for (int i = 0; i < kWalks; ++i) {
    size_t found = 0;
    for (const qz::ElectronRecord& e : table.records())
      found += e.server == 1 && e.subshell_id == subshell;
    benchmark::DoNotOptimize(found);
  }
  c.walk = nanoseconds_since(start) / kWalks;
  return c;
}

void BM_LoadAndStoreAgainstOtherElectrons(benchmark::State& state) {
  LoadCosts few{1e300, 1e300, 1e300}, many{1e300, 1e300, 1e300};
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (auto [others, best] : {std::pair{kFewOthers, &few}, std::pair{kManyOthers, &many}}) {
        const LoadCosts c = load_costs(others);
        best->load = std::min(best->load, c.load);
        best->store = std::min(best->store, c.store);
        best->walk = std::min(best->walk, c.walk);
      }
    }
  }
  state.counters["load_ns_1000"] = few.load;
  state.counters["load_ns_100000"] = many.load;
  state.counters["load_ratio"] = many.load / few.load;  // target: at most 1.5
  state.counters["store_ns_1000"] = few.store;
  state.counters["store_ns_100000"] = many.store;
  state.counters["store_ratio"] = many.store / few.store;  // target: at most 1.5
  state.counters["plain_walk_ratio"] = many.walk / few.walk;
}
BENCHMARK(BM_LoadAndStoreAgainstOtherElectrons)->Iterations(1)->Unit(benchmark::kMillisecond);

void report_per_element(benchmark::State& state, double (*cost)(int), int small, int large) {
  qz_bench::report_per_item(state, cost, small, large, kRounds, "element");
}

// Writes a buffer larger than one core's cache, so that what the set-up left there is gone.
void flush_core_cache() {
  constexpr size_t kBytes = 32 << 20;
  constexpr size_t kLine = 64;
  static std::vector<char> buffer(kBytes);
  for (size_t i = 0; i < kBytes; i += kLine) buffer[i] = static_cast<char>(buffer[i] + 1);
  benchmark::ClobberMemory();
}

// A domain of `elements` loaded from one subshell defined after 1,000 other electrons.
double daae_cost_per_element(int elements) {
  fresh_server();
  qz::QZ_NEWATOM("DATA");
  qz::QZ_NEWSHELL("K");
  int numbered = 0;
  other_subshells(kFewOthers, numbered);
  qz::QZ_NEWSUBSHELL("TARGET");
  for (int e = 0; e < elements; ++e) qz::QZ_NEWVAR("T", 2, e);
  qz::QZ_SELECT(1, "DATA");
  qz::QZ_SELECT(2, "K");
  qz::QZ_SELECT(3, "TARGET");
  qz::QZ_LOADSUBSHELL();
  flush_core_cache();
  const Clock::time_point start = Clock::now();
  qz::QZ_DAAE();
  return nanoseconds_since(start) / elements;
}

void BM_DaaePerElement(benchmark::State& state) {
  for (auto _ : state)
    report_per_element(state, daae_cost_per_element, kSmallDomain, kLargeDomain);  // target: 1.5
}
BENCHMARK(BM_DaaePerElement)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh server with the empty subshell STACK:K:S selected, where pushes go.
void stack_subshell() {
  fresh_server();
  qz::QZ_NEWATOM("STACK");
  qz::QZ_NEWSHELL("K");
  qz::QZ_NEWSUBSHELL("S");
  qz::QZ_SELECT(1, "STACK");
  qz::QZ_SELECT(2, "K");
  qz::QZ_SELECT(3, "S");
}

double push_pop_cost_per_element(int elements) {
  stack_subshell();
  const Clock::time_point start = Clock::now();
  for (int e = 0; e < elements; ++e) qz::QZ_PUSH(e);
  for (int e = 0; e < elements; ++e) benchmark::DoNotOptimize(qz::QZ_POP());
  return nanoseconds_since(start) / elements;
}

void BM_PushThenPopPerElement(benchmark::State& state) {
  for (auto _ : state)
    report_per_element(state, push_pop_cost_per_element, kFewPushes, kManyPushes);  // target: 2
}
BENCHMARK(BM_PushThenPopPerElement)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kDrained = 20000;

// A stack of 20,000 pushed into a fresh subshell, then drained by `take`: the drain's time.
double drain_cost(rt::Value (*take)()) {
  stack_subshell();
  for (int e = 0; e < kDrained; ++e) qz::QZ_PUSH(e);
  const Clock::time_point start = Clock::now();
  for (int e = 0; e < kDrained; ++e) benchmark::DoNotOptimize(take());
  const double cost = nanoseconds_since(start);
  if (!qz::element_tables().QZ_VARS.empty()) return 1e300;  // the drain missed elements
  return cost;
}

void BM_FrontDrainAgainstPopDrain(benchmark::State& state) {
  for (auto _ : state) {
    const auto [pop, front] = qz_bench::best_of_interleaved_rounds(
        kRounds, [] { return drain_cost(qz::QZ_POP); }, [] { return drain_cost(qz::QZ_FRONT); });
    state.counters["pop_drain_ms_20000"] = pop / 1e6;
    state.counters["front_drain_ms_20000"] = front / 1e6;
    state.counters["ratio"] = front / pop;  // target: at most 50
  }
}
BENCHMARK(BM_FrontDrainAgainstPopDrain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
