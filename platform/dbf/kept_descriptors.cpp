#include "platform/dbf/kept_descriptors.h"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/dbf/table_locks.h"

namespace dbf {

namespace {

struct Kept {
  std::string host;
  bool read_only = false;
  KeptDescriptor d;
  uint64_t kept_at = 0;  // when it was kept, in keep() calls
};

struct KeptList {
  std::mutex lock;
  std::array<Kept, kMaxKept> slots{};
  uint64_t keeps = 0;
  std::atomic<uint32_t> generation{0};
};

void close_slot(Kept& k) {
  if (k.d.fd >= 0) ::close(k.d.fd);
  k = Kept{};
}

KeptList& kept_list();

// Around fork(): the list is held still while the process is copied, and the child closes what
// it inherited without releasing a lock (they are its parent's open file descriptions).
void before_fork() { kept_list().lock.lock(); }
void after_fork_parent() { kept_list().lock.unlock(); }
void after_fork_child() {
  KeptList& list = kept_list();
  for (Kept& k : list.slots) close_slot(k);
  list.generation.fetch_add(1, std::memory_order_relaxed);
  list.lock.unlock();
}

KeptList& kept_list() {
  static KeptList* list = [] {
    auto* made = new KeptList;  // lives to the process's end, past every static's destructor
    ::pthread_atfork(before_fork, after_fork_parent, after_fork_child);
    return made;
  }();
  return *list;
}

}  // namespace

KeptDescriptor take_kept(const std::string& host, bool read_only) {
  KeptList& list = kept_list();
  std::lock_guard<std::mutex> hold(list.lock);
  // The one kept last, as the table closed last is the one most likely opened again.
  Kept* found = nullptr;
  for (Kept& k : list.slots)
    if (k.d.fd >= 0 && k.read_only == read_only && k.host == host &&
        (!found || k.kept_at > found->kept_at))
      found = &k;
  if (!found) return {};
  KeptDescriptor d = std::move(found->d);
  *found = Kept{};
  return d;
}

void keep_descriptor(std::string host, bool read_only, KeptDescriptor kept) {
  // As a close would: no lock of this open file description outlives it.
  release_lock(kept.fd, 0, 0);
  KeptList& list = kept_list();
  std::lock_guard<std::mutex> hold(list.lock);
  Kept* slot = &list.slots[0];
  for (Kept& k : list.slots) {
    if (k.d.fd < 0) {
      slot = &k;
      break;
    }
    if (k.kept_at < slot->kept_at) slot = &k;
  }
  close_slot(*slot);
  slot->host = std::move(host);
  slot->read_only = read_only;
  slot->d = std::move(kept);
  slot->kept_at = ++list.keeps;
}

void forget_kept(const std::string& host) {
  KeptList& list = kept_list();
  std::lock_guard<std::mutex> hold(list.lock);
  for (Kept& k : list.slots)
    if (k.d.fd >= 0 && k.host == host) close_slot(k);
}

void close_kept() {
  KeptList& list = kept_list();
  std::lock_guard<std::mutex> hold(list.lock);
  for (Kept& k : list.slots) close_slot(k);
}

int kept_count() {
  KeptList& list = kept_list();
  std::lock_guard<std::mutex> hold(list.lock);
  int n = 0;
  for (const Kept& k : list.slots) n += k.d.fd >= 0 ? 1 : 0;
  return n;
}

uint32_t fork_generation() {
  return kept_list().generation.load(std::memory_order_relaxed);
}

}  // namespace dbf
