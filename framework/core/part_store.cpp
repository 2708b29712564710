/*
 * Gives each part type its index in order of first use; holds the one seam store.
 */
#include "framework/core/part_store.h"

#include "framework/core/seams.h"

namespace qz {

size_t PartStore::next_index() {
  static size_t next = 0;
  return next++;
}

PartStore& seam_store() {
  static PartStore store;
  return store;
}

void reset_seams() {
  seam_store().clear();
}

}  // namespace qz
