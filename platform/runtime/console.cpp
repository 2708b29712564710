#include "platform/runtime/console.h"

#include <deque>

namespace rt {

namespace {
constexpr size_t kMaxLines = 10000;  // the sink keeps the newest lines only
struct Sink {
  std::deque<std::string> lines;
  size_t touches = 0;
};
Sink& sink() {
  static Sink s;
  return s;
}
}  // namespace

void console_print(std::string_view line) {
  Sink& s = sink();
  ++s.touches;
  s.lines.emplace_back(line);
  if (s.lines.size() > kMaxLines) s.lines.pop_front();
}

void console_clear() { ++sink().touches; }

std::vector<std::string> console_lines() { return {sink().lines.begin(), sink().lines.end()}; }

void console_reset() { sink() = Sink{}; }

size_t console_touches() { return sink().touches; }

}  // namespace rt
