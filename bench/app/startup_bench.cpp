// Start-up to a shown main window, as the whole process: the program against Qt programs that
// show one window of its size, all ending at the first turn of their event loop with the window
// up. "ratio_to_content_window" is against a window with the kinds of content the program's main
// window shows (menu bar, the same picture, a status bar with two items, Arabic texts);
// "ratio_to_text_window" against one with a menu bar and an Arabic label; "ratio" against an
// empty window; all from the medians of the wall times. Every iteration runs each once, one after
// the other in the same working folder, on Qt's offscreen platform and on an X server of its own
// (Xvfb), in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gui/kit_state.h"
#include "tests/support/temp_folder.h"
#include "tools/workfolder/work_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// What the bench's program ends with once its main window is up (its own ends give 0).
constexpr int kProgramWindowShown = 10;

// One run of a child: its wall time from start to end, and the processor time it used.
struct RunTime {
  double wall = -1;  // negative when the run failed
  double cpu = 0;
};

// Runs `program` with `option` and waits for it; a run that ends with another code than
// `expected` failed.
RunTime run_child(const char* program, const char* option = nullptr, int expected = 0) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return {};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != expected) return {};
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {took.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// An X server on a display number it picks itself, for the runs on the X back end; stopped
// when this goes away.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>("Xvfb"),
                    const_cast<char*>("-displayfd"),
                    const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"),
                    const_cast<char*>("0"),
                    const_cast<char*>("1280x1024x24"),
                    const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),
                    nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv, environ) != 0) pid_ = 0;
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (pid_ != 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

XServer* g_x_server = nullptr;

void BM_StartUpToShownMainWindow(benchmark::State& state, const char* platform) {
  if (std::string(platform) == "xcb") {
    if (g_x_server == nullptr || g_x_server->display().empty()) {
      state.SkipWithError("no X server (Xvfb) could be started");
      return;
    }
    setenv("DISPLAY", g_x_server->display().c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", platform, 1);
  // The program, then the yardsticks: an empty window, one with text, one with the content.
  struct Child {
    const char* name;
    const char* path;
    const char* option;
    int expected;
    std::vector<double> wall;
    std::vector<double> cpu;
  };
  Child children[] = {{"program", STARTUP_PROGRAM_PATH, nullptr, kProgramWindowShown, {}, {}},
                      {"qt_window", MINIMAL_QT_PATH, nullptr, 0, {}, {}},
                      {"text_window", MINIMAL_QT_PATH, "--text", 0, {}, {}},
                      {"content_window", MINIMAL_QT_PATH, "--content", 0, {}, {}}};
  // One run of each first, so all find their libraries in the page cache.
  for (const Child& c : children) run_child(c.path, c.option, c.expected);

  for (auto _ : state) {
    for (Child& c : children) {
      const RunTime t = run_child(c.path, c.option, c.expected);
      if (t.wall < 0) {
        state.SkipWithError((std::string(c.name) + " failed").c_str());
        return;
      }
      c.wall.push_back(t.wall);
      c.cpu.push_back(t.cpu);
    }
    state.SetIterationTime(children[0].wall.back());
  }
  // Medians, so that a run slowed by the machine's other work does not carry the figures.
  const double program = median(children[0].wall);
  const double program_cpu = median(children[0].cpu);
  for (const Child& c : children)
    state.counters[std::string(c.name) + "_ms"] = median(c.wall) * 1e3;
  state.counters["ratio"] = program / median(children[1].wall);
  state.counters["ratio_to_text_window"] = program / median(children[2].wall);
  state.counters["ratio_to_content_window"] = program / median(children[3].wall);
  // The processor time the process itself used (an X server's drawing is not in it).
  state.counters["cpu_ratio_to_content_window"] = program_cpu / median(children[3].cpu);
}
BENCHMARK_CAPTURE(BM_StartUpToShownMainWindow, offscreen, "offscreen")
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUpToShownMainWindow, xvfb, "xcb")
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The working folder is made once, with the program's tables and pictures; every child runs in it.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  unsetenv("HOTEL_SCRIPT");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  gui::kit_init();  // the working folder's pictures are drawn with Qt
  const test::TempFolder folder("hotel-startup-bench");
  if (!workfolder::make_work_folder(folder.path()).ok()) {
    std::fprintf(stderr, "cannot make the working folder %s\n", folder.path().c_str());
    return 1;
  }
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  {
    XServer x_server;
    g_x_server = &x_server;
    benchmark::RunSpecifiedBenchmarks();
    g_x_server = nullptr;
  }
  fs::current_path(previous);
  benchmark::Shutdown();
  return 0;
}
