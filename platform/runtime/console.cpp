/*
 * Keeps console output in one process-wide in-memory sink: printing appends to a bounded line
 * queue, while clearing and colour changes only count as touches; the readers return copies, and
 * reset restores the empty sink.
 */
#include "platform/runtime/console.h"

#include <deque>

namespace rt {

namespace {
constexpr size_t kMaxLines = 10000;  // the sink keeps the newest lines only
struct Sink {
  std::deque<std::string> lines;
  size_t touches = 0;
  std::string color = "W/N";  // the run-time's default colours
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

void console_clear() {
  // The kept lines stay; a clear only counts as a touch.
  ++sink().touches;
}

void console_set_color(std::string_view color) {
  Sink& s = sink();
  ++s.touches;
  s.color = std::string(color);
}

std::string console_color() {
  return sink().color;
}

std::vector<std::string> console_lines() {
  return {sink().lines.begin(), sink().lines.end()};
}

void console_reset() {
  // Lines, touch count and colour ("W/N") return to their starting values at once.
  sink() = Sink{};
}

size_t console_touches() {
  return sink().touches;
}

}  // namespace rt
