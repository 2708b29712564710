/*
 * Keeps the bindings in a vector and two hash indexes from (server number, address) to a position
 * in it. Adding records the position under both keys before appending, so that position is the new
 * entry's index. Lookups normalise the queried address the same way as its index and return a
 * pointer into the vector, valid only until the next add.
 */
#include "framework/core/resistance_registry.h"

#include <functional>

#include "platform/runtime/text.h"

namespace qz {

size_t ResistanceRegistry::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>{}(k.address);
  const double server = k.server == 0 ? 0.0 : k.server;  // -0 equals 0: one hash for both
  // Folds the server's hash into the address hash, with shifts, so equal addresses of different
  // servers land apart.
  return h ^ (std::hash<double>{}(server) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

void ResistanceRegistry::add(ResistanceBinding binding) {
  // Taken before push_back, so it is the index the new binding will have.
  const size_t position = entries_.size();
  // try_emplace keeps an existing key: the first binding of an address stays the one found.
  trimmed_.try_emplace(Key{binding.server, rt::upper(rt::trim(binding.address))}, position);
  // Kept apart from the trimmed index: after adding " a1" and then "A1", the trimmed key "A1"
  // names entry 0, while the untrimmed keys " A1" and "A1" name entries 0 and 1.
  untrimmed_.try_emplace(Key{binding.server, rt::upper(binding.address)}, position);
  entries_.push_back(std::move(binding));
}

const ResistanceBinding* ResistanceRegistry::find(const Index& index,
                                                  const std::vector<ResistanceBinding>& e,
                                                  double server, std::string address) {
  // Keys compare the server as a double, so a NaN server number never equals itself and finds
  // nothing.
  auto it = index.find(Key{server, std::move(address)});
  return it == index.end() ? nullptr : &e[it->second];
}

const ResistanceBinding* ResistanceRegistry::find_trimmed(double server,
                                                          std::string_view address) const {
  return find(trimmed_, entries_, server, rt::upper(rt::trim_view(address)));
}

const ResistanceBinding* ResistanceRegistry::find_untrimmed(double server,
                                                            std::string_view address) const {
  return find(untrimmed_, entries_, server, rt::upper(address));
}

}  // namespace qz
