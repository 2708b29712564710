// A virtual data file's record operations must cost the same per record for any record count, as
// ratios measured in one run, 20,000 records against 2,000 (target: at most 1.5 each):
// - a QZ_SEARABOUT that finds nothing, per record tested;
// - a walk of every record with QZ_LR and QZ_GOTONR, per record;
// - beside them, as a yardstick, finding each record of the walk by counting the data subshell's
//   electrons from the start of the table, which grows with the record count (about 10 times).
// Each figure is the best of several rounds, rounds of both sizes interleaved; each round times
// the same number of records for both sizes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/framework/element_bench_setup.h"
#include "framework/elements/atoms.h"
#include "framework/elements/element_tables.h"
#include "framework/elements/virtual_data_files.h"

namespace {

constexpr int kFewRecords = 2000;
constexpr int kManyRecords = 20000;
constexpr int kRounds = 7;
constexpr int kYardstickRounds = 2;

using qz_bench::Clock;
using qz_bench::fresh_server;
using qz_bench::nanoseconds_since;

// The file PEOPLE with the fields NAME_C_30 and AGE_N_3 and `records` records, open.
void people(int records) {
  fresh_server();
  qz::QZ_NEWATOM("PEOPLE");
  qz::QZ_NEWSHELL("K");
  qz::QZ_NEWSUBSHELL("DETAILS");
  qz::QZ_NEWVAR("NAME_C_30", 1);
  qz::QZ_NEWVAR("AGE_N_3", 1);
  qz::QZ_NEWSUBSHELL("DATA");
  qz::QZ_NVDF("PEOPLE", "PEOPLE", "K", "DETAILS", "PEOPLE", "K", "DATA");
  qz::QZ_OVDF("PEOPLE");
  for (int r = 0; r < records; ++r) qz::QZ_ADDNR();
}

// Each timing covers as many records as the larger file holds: the smaller file is searched or
// walked that many times over.
int repeats(int records) {
  return kManyRecords / records;
}

double failed_search_cost(int records) {
  people(records);
  const Clock::time_point start = Clock::now();
  for (int i = repeats(records); i > 0; --i) qz::QZ_SEARABOUT("AGE < 0");
  const double cost = nanoseconds_since(start) / (records * repeats(records));
  if (qz::QZ_TAR().is_true() || qz::QZ_GRN() != records) return 1e300;  // not the failed search
  return cost;
}

double walk_cost(int records) {
  people(records);
  const Clock::time_point start = Clock::now();
  for (int i = repeats(records); i > 0; --i) {
    qz::QZ_GOTOFR();
    for (int r = 0; r < records; ++r) {
      qz::QZ_LR();
      qz::QZ_GOTONR();
    }
  }
  return nanoseconds_since(start) / (records * repeats(records));
}

// Record k found as a plain count: the k-th electron of the data subshell from the table's start.
double counted_walk_cost(int records) {
  people(records);
  const qz::ElectronTable& table = qz::element_tables().QZ_VARS;
  const qz::ElementId data(2);
  const Clock::time_point start = Clock::now();
  for (int k = 1; k <= records; ++k) {
    int seen = 0;
    size_t found = 0;
    for (size_t i = 1; i <= table.size() && found == 0; ++i)
      if (table[i].subshell_id == data && ++seen == k) found = i;
    benchmark::DoNotOptimize(found);
  }
  return nanoseconds_since(start) / records;
}

void report(benchmark::State& state, double (*cost)(int), int rounds) {
  qz_bench::report_per_item(state, cost, kFewRecords, kManyRecords, rounds, "record");
}

void BM_FailedSearchPerRecord(benchmark::State& state) {
  for (auto _ : state) report(state, failed_search_cost, kRounds);  // target: at most 1.5
}
BENCHMARK(BM_FailedSearchPerRecord)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WalkWithLoadPerRecord(benchmark::State& state) {
  for (auto _ : state) report(state, walk_cost, kRounds);  // target: at most 1.5
}
BENCHMARK(BM_WalkWithLoadPerRecord)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_YardstickCountedWalkPerRecord(benchmark::State& state) {
  for (auto _ : state) report(state, counted_walk_cost, kYardstickRounds);
}
BENCHMARK(BM_YardstickCountedWalkPerRecord)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
