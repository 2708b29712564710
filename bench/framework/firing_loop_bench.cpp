// One pass of the firing loop, per resistance, with 100 resistances and with 10,000 (target:
// ratio at most 1.5): the loop walks each circuit's branches and each branch's resistances, not
// the whole tables for every circuit. The resistances sit ten to a branch, one branch to a
// circuit, all switched on, each bound to a routine that does nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>

#include "bench/framework/interleaved_rounds.h"
#include "framework/comm/register.h"
#include "framework/core/call_by_address.h"
#include "framework/core/circuits.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "framework/elements/register_elements.h"
#include "framework/run/firing_loop.h"
#include "framework/run/register.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/variables.h"

namespace {

constexpr int kSmall = 100;
constexpr int kLarge = 10000;
constexpr int kPerBranch = 10;
constexpr int kRounds = 7;
constexpr int kFiringsPerRound = 5 * kLarge;  // five passes of the large table

// A fresh framework whose server has `resistances` resistances and a last circuit whose main
// resistance shuts the server down, so that one QZ_FIREON is one pass.
void build(int resistances) {
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  rt::public_var("QZ_FLAG") = 4;
  rt::public_var("QZ_FLAG2") = 3;
  rt::public_var("QZ_FLAG3") = 2;
  for (int c = 0; c < resistances / kPerBranch; ++c) {
    const std::string circuit = "C" + std::to_string(c);
    qz::QZ_NEWCIRCUIT(circuit);
    qz::QZ_MSWITCH("ON");
    qz::QZ_NEWBRANCH("B");
    qz::QZ_BSWITCH("ON");
    for (int r = 0; r < kPerBranch; ++r) {
      const std::string name = "R" + std::to_string(r);
      qz::QZ_NRESIS(name);
      qz::QZ_NEWR("BENCH_R()", "Circuits\\" + circuit + "\\B\\" + name);
    }
  }
  qz::QZ_NEWCIRCUIT("LAST");
  qz::QZ_MRESIS("STOP");
  qz::QZ_NEWR("BENCH_STOP()", "STOP");
}

// Nanoseconds per resistance fired, over as many passes as make kFiringsPerRound in all.
double nanoseconds_per_resistance(int resistances) {
  build(resistances);
  const int passes = kFiringsPerRound / resistances;
  qz::ServerRecord& server = qz::framework_state().QZ_SERVERS[0];
  const auto start = std::chrono::steady_clock::now();
  for (int pass = 0; pass < passes; ++pass) {
    server.shutdown = false;
    qz::QZ_FIREON();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / (double{1} * resistances * passes);
}

void BM_FiringPassLargeAgainstSmall(benchmark::State& state) {
  rt::register_builtins();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_comm_routines();
  qz::register_run_routines();
  rt::define_routine("BENCH_R", [](std::span<const rt::Value>) -> rt::Value { return {}; });
  rt::define_routine("BENCH_STOP", [](std::span<const rt::Value>) -> rt::Value {
    qz::framework_state().active_server()->shutdown = true;
    return {};
  });
  double small = 0, large = 0;
  for (auto _ : state)
    std::tie(small, large) = qz_bench::best_of_interleaved_rounds(
        kRounds, [] { return nanoseconds_per_resistance(kSmall); },
        [] { return nanoseconds_per_resistance(kLarge); });
  state.counters["ns_per_resistance_100"] = small;
  state.counters["ns_per_resistance_10000"] = large;
  state.counters["ratio"] = large / small;  // target: at most 1.5
}
BENCHMARK(BM_FiringPassLargeAgainstSmall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
