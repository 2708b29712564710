// best_of_interleaved_rounds() measures two cases of a benchmark in alternating rounds and keeps
// the best of each, so that noise on the machine hits both alike and their ratio is fair.
#pragma once

#include <algorithm>
#include <utility>

namespace qz_bench {

template <typename Small, typename Large>
std::pair<double, double> best_of_interleaved_rounds(int rounds, Small small, Large large) {
  double best_small = 1e300, best_large = 1e300;
  for (int round = 0; round < rounds; ++round) {
    best_small = std::min(best_small, small());
    best_large = std::min(best_large, large());
  }
  return {best_small, best_large};
}

}  // namespace qz_bench
