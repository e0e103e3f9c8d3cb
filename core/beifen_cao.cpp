// The rotating set of backup slots: known from one look at each slot's head, then kept in memory.

#include <algorithm>

#include "core/beifen.h"
#include "engine/files.h"
#include "engine/log.h"

namespace beifen {

void kan(Caoji& set, lv::FileStore& fs) {
  std::lock_guard<std::mutex> lock(set.mu);
  if (set.known) return;
  set.known = true;
  for (int k = 0; k < kSlots; ++k) {
    Cao& c = set.cao[k];
    c = Cao{};
    const std::string name = slot_file(k);
    const lv::FileStore::Entry e = fs.entry(name);
    if (e == lv::FileStore::Entry::Absent) continue;
    std::string why;
    std::optional<std::string> head = e == lv::FileStore::Entry::Regular ? fs.read_head(name, kHeadBytes, &why) : std::nullopt;
    std::optional<Head> h = head ? read_head(*head) : std::nullopt;
    if (!h || h->version < kVersion || h->seq < 0) {
      c.zhuang = Cao::Zhuang::Huai;
      lv::log::warn("backup " + fs.path(name) + " cannot be used" + (why.empty() ? "" : ": " + why));
      continue;
    }
    c.seq = h->seq;
    c.saved_at = h->saved_at;
    if (h->version > kVersion) {
      c.zhuang = Cao::Zhuang::Xinban;  // kept for the newer game, never overwritten
      continue;
    }
    c.zhuang = Cao::Zhuang::Hao;
    if (h->shijian) {
      c.shijian = *h->shijian;
      continue;
    }
    // Made before bundles named their world time in the head: read once, whole.
    std::optional<std::string> text = fs.read(name, &why, kMaxBundleBytes);
    std::optional<CundangBao> b = text ? read_bundle(*text, table_sizes(), why) : std::nullopt;
    if (b) {
      c.shijian = b->tima_data.time;
    } else {
      c.zhuang = Cao::Zhuang::Huai;
      c.seq = -1;
      lv::log::warn("backup " + fs.path(name) + " cannot be used: " + why);
    }
  }
}

bool xie(Caoji& set, lv::FileStore& fs, CundangBao b, std::string& why) {
  std::unique_lock<std::mutex> lock(set.mu);
  int64_t newest = -1;
  for (const Cao& c : set.cao) newest = std::max(newest, c.seq);
  b.seq = newest + 1;
  lock.unlock();
  std::optional<std::string> text = write_bundle(b, why);
  if (!text) return false;
  lock.lock();
  for (;;) {
    // The oldest slot that can be written: empty and damaged ones count as oldest of all.
    int slot = -1;
    for (int k = 0; k < kSlots; ++k) {
      const Cao& c = set.cao[k];
      if (c.zhuang == Cao::Zhuang::Xinban || c.zhuang == Cao::Zhuang::Xiebujin) continue;
      const int64_t seq = c.zhuang == Cao::Zhuang::Hao ? c.seq : -1;
      if (slot < 0 || seq < (set.cao[slot].zhuang == Cao::Zhuang::Hao ? set.cao[slot].seq : -1)) slot = k;
    }
    if (slot < 0) {
      if (why.empty()) why = "no backup slot can be written";
      return false;
    }
    const std::string name = slot_file(slot);
    lock.unlock();
    std::string err;
    const bool ok = fs.write_now(name, *text, &err);
    lock.lock();
    if (ok) {
      set.cao[slot] = Cao{Cao::Zhuang::Hao, b.seq, b.tima_data.time, b.saved_at};
      return true;
    }
    // Skipped from now on; the others rotate on, and the player hears of it once.
    set.cao[slot].zhuang = Cao::Zhuang::Xiebujin;
    why = err;
    lv::log::error("cannot write backup " + fs.path(name) + ": " + err + "; that slot is skipped");
    if (!set.told && set.notice.empty()) set.notice = "备份" + name + "无法写入,已改用其他备份位置";
  }
}

}  // namespace beifen
