// 1,000 reads of "VSL3.DATASTR" with 1,000 unrelated electrons in the electron table and with
// 100,000: the cost must not grow with the table (target: ratio at most 2). The unrelated
// electrons stand before and after VSL3's attribute subshell, in subshells of other atoms; both
// tables have the same atoms, shells and subshells, so only the electrons differ.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <tuple>

#include "bench/framework/interleaved_rounds.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "framework/elements/element_tables.h"
#include "framework/elements/register_elements.h"
#include "framework/objects/classes.h"
#include "framework/objects/dotted_expressions.h"
#include "framework/objects/register.h"
#include "platform/runtime/builtins.h"
#include "platform/runtime/eval.h"
#include "platform/runtime/variables.h"

namespace {

constexpr int kSmallTable = 1000;
constexpr int kLargeTable = 100000;
constexpr int kReads = 1000;
constexpr int kRounds = 5;
constexpr int kOtherSubshells = 50;  // per atom, before and after VSL3's

// `electrons` unrelated variable electrons in a fresh atom, spread over its subshells.
void define_unrelated(const std::string& atom, int electrons) {
  rt::eval("QZ_NEWATOM('" + atom + "')");
  rt::eval("QZ_NEWSHELL('L')");
  for (int i = 0; i < kOtherSubshells; ++i) {
    rt::eval("QZ_NEWSUBSHELL('S" + std::to_string(i) + "')");
    for (int e = 0; e < electrons / kOtherSubshells; ++e) rt::eval("QZ_NEWVAR('OTHER', 1)");
  }
}

// A fresh framework: VSL3 with its five attributes and DATASTR assigned, and `unrelated`
// electrons elsewhere, half defined before VSL3's subshell and half after it.
void define_program(int unrelated) {
  qz::QZ_ON();
  qz::QZ_NEWSERVER("Server1", "Slave", "000");
  rt::public_var("QZ_FLAG") = 1;
  rt::public_var("QZ_FLAG2") = 1;
  define_unrelated("BEFORE", unrelated / 2);
  rt::eval("QZ_NEWATOM('DATA')");
  rt::eval("QZ_NEWSHELL('L')");
  rt::eval("QZ_NEWSUBSHELL('S')");
  for (const char* name : {"Socket_Address", "Socket_Port", "DATASTR", "Feedback", "MultiSend"})
    rt::eval(std::string("QZ_NEWVAR('") + name + "', 1)");
  define_unrelated("AFTER", unrelated / 2);
  qz::QZ_NCLASS("VSL3", "", "DATA:L:S", "SYS_C1\\B1");
  qz::QZ_OOP1("VSL3.DATASTR", "data");
}

double nanoseconds_per_read(int unrelated, size_t* electrons) {
  define_program(unrelated);
  *electrons = qz::element_tables().QZ_VARS.size();
  if (qz::QZ_OOP2("VSL3.DATASTR").text() != "data") return -1;  // not the attribute's value
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize(qz::QZ_OOP2("VSL3.DATASTR"));
  std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / kReads;
}

void BM_DottedReadLargeAgainstSmallElectronTable(benchmark::State& state) {
  rt::register_builtins();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_object_routines();
  double small = 0, large = 0;
  size_t small_electrons = 0, large_electrons = 0;
  for (auto _ : state) {
    std::tie(small, large) = qz_bench::best_of_interleaved_rounds(
        kRounds, [&] { return nanoseconds_per_read(kSmallTable, &small_electrons); },
        [&] { return nanoseconds_per_read(kLargeTable, &large_electrons); });
    if (small < 0 || large < 0) state.SkipWithError("VSL3.DATASTR read no value");
  }
  state.counters["ns_per_read_1000"] = small;
  state.counters["ns_per_read_100000"] = large;
  state.counters["electrons_small"] = static_cast<double>(small_electrons);
  state.counters["electrons_large"] = static_cast<double>(large_electrons);
  state.counters["ratio"] = large / small;  // target: at most 2
}
BENCHMARK(BM_DottedReadLargeAgainstSmallElectronTable)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
