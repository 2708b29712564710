// ResistanceRegistry is QZ_RESISTANCES: the bindings of call texts to resistance addresses, in the
// order they were made, and an index from (QZ_AS, trimmed upper-cased address) to the first
// binding of that key. Bindings are only appended, never changed or removed, so the index always
// names the binding that a scan from the first entry would find first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qz {

// One entry of QZ_RESISTANCES.
struct ResistanceBinding {
  double server = 0;      // slot 1: QZ_AS when the binding was made, whatever number it held
  std::string call_text;  // slot 2
  std::string address;    // slot 3
};

class ResistanceRegistry {
 public:
  void add(ResistanceBinding binding);

  // The first binding of `server` whose address, trimmed and upper-cased, equals `address`
  // trimmed and upper-cased (the lookup of a call by address).
  const ResistanceBinding* find_trimmed(double server, std::string_view address) const;
  // The first binding of `server` whose address, upper-cased but untrimmed, equals `address`
  // upper-cased.
  const ResistanceBinding* find_untrimmed(double server, std::string_view address) const;

  const std::vector<ResistanceBinding>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  struct Key {
    double server;
    std::string address;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  using Index = std::unordered_map<Key, size_t, KeyHash>;
  static const ResistanceBinding* find(const Index& index, const std::vector<ResistanceBinding>& e,
                                       double server, std::string address);

  std::vector<ResistanceBinding> entries_;
  Index trimmed_;    // key address trimmed and upper-cased
  Index untrimmed_;  // key address upper-cased only
};

}  // namespace qz
