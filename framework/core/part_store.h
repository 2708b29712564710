// PartStore holds one struct of each type asked of it, made by the type's default constructor on
// first use and kept until the store is dropped or emptied. It lets a lower framework layer own
// what the layers above it define: the layer above names its own struct, the store knows none of
// them, so no header of a lower layer includes a higher one. Dropping the store (State{}) brings
// every part back to its default at once.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace qz {

class PartStore {
 public:
  // The part of type `Part`, made now when the store has none.
  template <typename Part>
  Part& get() {
    const size_t i = index_of<Part>();
    if (i >= parts_.size()) parts_.resize(i + 1);
    if (!parts_[i]) parts_[i] = std::make_unique<Holder<Part>>();
    return static_cast<Holder<Part>&>(*parts_[i]).part;
  }
  // Every part dropped; the next get() makes it anew.
  void clear() { parts_.clear(); }

 private:
  struct Base {
    virtual ~Base() = default;
  };
  template <typename Part>
  struct Holder : Base {
    Part part{};
  };

  // Each part type gets the next free index once per process.
  static size_t next_index();
  template <typename Part>
  static size_t index_of() {
    static const size_t index = next_index();
    return index;
  }

  std::vector<std::unique_ptr<Base>> parts_;
};

}  // namespace qz
