// A mailbox poll with 1,000 records in the mailbox and with 100,000 (target: ratio at most 1.5):
// opening the mailbox and polling read its header and the one record to handle, never the table.
// Each poll reads one record addressed to another server, which it passes over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <tuple>

#include "bench/dbf/bench_folder.h"
#include "bench/framework/interleaved_rounds.h"
#include "framework/comm/mailbox_poll.h"
#include "framework/comm/register.h"
#include "framework/comm/shared_folder.h"
#include "framework/core/register.h"
#include "framework/core/servers.h"
#include "framework/elements/register_elements.h"
#include "platform/dbf/work_areas.h"
#include "platform/runtime/builtins.h"
#include "tools/workfolder/shared_tables.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;
constexpr int kPolls = 500;
constexpr int kRounds = 5;

std::string folder_of(int records, const std::string& dir) {
  return dir + "/" + std::to_string(records);
}

// A shared folder whose mailbox holds `records` requests for a server named OTHER.
bool make_mailbox(const std::string& folder, int records) {
  if (!workfolder::make_shared_tables(folder).ok()) return false;
  if (!dbf::use(folder + "/QZ2.DBF", {}, false)) return false;
  for (int i = 0; i < records; ++i)
    dbf::append_record({{"OP_CODE", "1"}, {"QZ_R1", "SENDER"}, {"QZ_R4", "OTHER"}});
  dbf::close_area();
  return true;
}

std::string bench_dir;

// Nanoseconds per poll, each reading one of the last kPolls records of the mailbox.
double poll_cost(int records) {
  qz::QZ_ON();
  qz::QZ_SVSL("2");
  qz::QZ_SVSP(folder_of(records, bench_dir));
  qz::QZ_NEWSERVER("POLLER", "Slave", "000");
  qz::ServerRecord& me = *qz::framework_state().active_server();
  me.first_poll = false;
  me.last_mailbox_record = records - kPolls;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPolls; ++i) qz::QZ_CVSER();
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / kPolls;
}

void BM_PollLargeAgainstSmallMailbox(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state)
    std::tie(small, large) = qz_bench::best_of_interleaved_rounds(
        kRounds, [] { return poll_cost(kSmall); }, [] { return poll_cost(kLarge); });
  state.counters["ns_per_poll_1000"] = small;
  state.counters["ns_per_poll_100000"] = large;
  state.counters["ratio"] = large / small;  // target: at most 1.5
}
BENCHMARK(BM_PollLargeAgainstSmallMailbox)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  rt::register_builtins();
  qz::register_routines();
  qz::register_element_routines();
  qz::register_comm_routines();
  return dbf_bench::run_in_folder(argc, argv, [](const std::string& dir) {
    bench_dir = dir;
    return make_mailbox(folder_of(kSmall, dir), kSmall) &&
           make_mailbox(folder_of(kLarge, dir), kLarge);
  });
}
