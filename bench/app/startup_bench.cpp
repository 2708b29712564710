// Start-up to a shown main window, as a ratio against a minimal Qt program that shows one empty
// window ("ratio"), and against one whose window has a menu bar and an Arabic label
// ("ratio_to_text_window": what loading the fonts costs any program that shows text). All run as
// child processes on Qt's offscreen platform in the same working folder, one after the other in
// every iteration, and all end as soon as their window is up.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/gui/kit_state.h"
#include "tools/workfolder/work_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Wall time of one run of `program` from its start to its end; negative when it failed.
double run_seconds(const char* program, const char* option = nullptr) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return took.count();
}

void BM_StartUpToShownMainWindow(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("HOTEL_SCRIPT");  // straight to the exit item once the window is up
  gui::kit_init();           // the working folder's pictures are drawn with Qt
  const fs::path folder = fs::temp_directory_path() / "hotel-startup-bench";
  fs::remove_all(folder);
  if (!workfolder::make_work_folder(folder).ok()) {
    state.SkipWithError("cannot make the working folder");
    return;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  // One run of each first, so both find their libraries in the page cache.
  run_seconds(HOTEL_SCRIPTED_PATH);
  run_seconds(MINIMAL_QT_PATH);
  run_seconds(MINIMAL_QT_PATH, "--text");

  double program_total = 0;
  double qt_total = 0;
  double text_total = 0;
  for (auto _ : state) {
    const double program = run_seconds(HOTEL_SCRIPTED_PATH);
    const double qt = run_seconds(MINIMAL_QT_PATH);
    const double text = run_seconds(MINIMAL_QT_PATH, "--text");
    if (program < 0 || qt < 0 || text < 0) {
      state.SkipWithError("a child process failed");
      break;
    }
    program_total += program;
    qt_total += qt;
    text_total += text;
    state.SetIterationTime(program);
  }
  fs::current_path(previous);
  fs::remove_all(folder);
  const double runs = static_cast<double>(state.iterations());
  if (runs > 0 && qt_total > 0 && text_total > 0) {
    state.counters["program_ms"] = program_total / runs * 1000;
    state.counters["qt_window_ms"] = qt_total / runs * 1000;
    state.counters["text_window_ms"] = text_total / runs * 1000;
    state.counters["ratio"] = program_total / qt_total;
    state.counters["ratio_to_text_window"] = program_total / text_total;
  }
}
BENCHMARK(BM_StartUpToShownMainWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
