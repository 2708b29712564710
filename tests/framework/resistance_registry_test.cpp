#include "framework/core/resistance_registry.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/runtime/text.h"

namespace {

// The lookups as a scan from the first entry states them; the index must give the same answer.
const qz::ResistanceBinding* scan(const qz::ResistanceRegistry& r, double server,
                                  std::string_view address, bool trimmed) {
  auto key = [trimmed](std::string_view a) { return rt::upper(trimmed ? rt::trim(a) : a); };
  for (const qz::ResistanceBinding& b : r.entries())
    if (b.server == server && key(b.address) == key(address)) return &b;
  return nullptr;
}

// Addresses from a few letters in either case with blanks around them, so that many collide
// under one comparison and not under the other.
std::string random_address(std::mt19937& gen) {
  static constexpr std::string_view kLetters = "abAB\\";
  std::string a(gen() % 3, ' ');
  for (size_t n = 1 + gen() % 3; n > 0; --n) a += kLetters[gen() % kLetters.size()];
  a.append(gen() % 3, ' ');
  return a;
}

TEST(ResistanceRegistry, IndexGivesTheFirstMatchOfAScan) {
  std::mt19937 gen(20261216);
  qz::ResistanceRegistry registry;
  for (int i = 0; i < 3000; ++i) {
    registry.add({static_cast<double>(gen() % 3),
                  std::string("R").append(std::to_string(i)).append("()"), random_address(gen)});
    const double server = gen() % 4;
    const std::string query = random_address(gen);
    EXPECT_EQ(registry.find_trimmed(server, query), scan(registry, server, query, true)) << query;
    EXPECT_EQ(registry.find_untrimmed(server, query), scan(registry, server, query, false))
        << query;
  }
  EXPECT_EQ(registry.size(), 3000u);
}

}  // namespace
