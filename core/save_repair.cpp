#include "core/save_repair.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "catalogue/globe.h"
#include "core/record_rules.h"

namespace {

using Notes = std::vector<std::string>;

// Clamps `v` into [lo, hi] (hi below lo counts as lo), noting the change under `what`.
void clamp(int32_t& v, int32_t lo, int32_t hi, const std::string& what, Notes& notes) {
  hi = std::max(hi, lo);
  const int32_t fixed = std::clamp(v, lo, hi);
  if (fixed == v) return;
  notes.push_back(what + " was " + std::to_string(v) + ", set to " + std::to_string(fixed));
  v = fixed;
}

std::string at(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// The level cap of a star index (indices below 4 share the first cap).
int32_t dengji_shangxian(int32_t xingxing) {
  const auto& caps = globe::shengxing_int;
  return caps[static_cast<size_t>(std::clamp<int32_t>(xingxing - 4, 0, static_cast<int32_t>(caps.size()) - 1))];
}

}  // namespace

std::vector<std::string> repair(MyData& d, const TableSizes& t) {
  Notes notes;
  clamp(d.ditu_in, 0, t.maps - 1, "ditu_in", notes);
  for (size_t i = 0; i < d.ditu_sz.size(); ++i) {
    ditu& m = d.ditu_sz[i];
    const std::string name = at("ditu_sz", i);
    clamp(m.id, 0, t.maps - 1, name + ".id", notes);
    // Map levels stay within those the chain gives its first and last maps; the enemies and the
    // node count follow from them.
    clamp(m.level, ditu_dengji(0), ditu_dengji(std::clamp(t.maps, 1, 40000) - 1), name + ".level", notes);
    if (m.ditu_xj.size() > static_cast<size_t>(std::max(t.map_nodes, 0))) {
      notes.push_back(name + " held " + std::to_string(m.ditu_xj.size()) + " nodes, kept the first " +
                      std::to_string(t.map_nodes));
      m.ditu_xj.resize(static_cast<size_t>(t.map_nodes));
    }
    for (size_t k = 0; k < m.ditu_xj.size(); ++k) {
      ditu_xj& n = m.ditu_xj[k];
      const std::string node = name + "." + at("ditu_xj", k);
      clamp(n.wid, 0, t.items - 1, node + ".wid", notes);
      // A node of no known kind could never be used up, and its map never emptied.
      if (n.battle < -1 || n.battle > 2) {
        notes.push_back(node + ".battle was " + std::to_string(n.battle) + ", set to -1 (used up)");
        n.battle = -1;
      }
    }
  }
  return notes;
}

std::vector<std::string> repair(wupin_data& d, const TableSizes& t) {
  Notes notes;
  std::vector<wupin> merged;
  for (size_t i = 0; i < d.wupin_sz.size(); ++i) {
    wupin w = d.wupin_sz[i];
    clamp(w.wid, 0, t.items - 1, at("wupin_sz", i) + ".wid", notes);
    // Every spend is checked first, so a count below 0 only comes from a damaged file.
    if (w.count < 0) {
      notes.push_back(at("wupin_sz", i) + ".count was " + std::to_string(w.count) + ", set to 0");
      w.count = 0;
    }
    // One stack per item: a repeated id joins the first stack, saturating rather than wrapping.
    auto same = std::find_if(merged.begin(), merged.end(), [&](const wupin& m) { return m.wid == w.wid; });
    if (same == merged.end()) {
      merged.push_back(w);
      continue;
    }
    notes.push_back(at("wupin_sz", i) + " repeats item " + std::to_string(w.wid) + ", joined to its first stack");
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    if (w.count > 0 && same->count > kMax - w.count)
      same->count = kMax;
    else if (w.count < 0 && same->count < kMin - w.count)
      same->count = kMin;
    else
      same->count += w.count;
  }
  d.wupin_sz = std::move(merged);
  return notes;
}

std::vector<std::string> repair(nongtian_data& d, const TableSizes& t) {
  Notes notes;
  if (d.nongtian_sz.size() > kNongtianShangxian) {
    notes.push_back("nongtian_sz held " + std::to_string(d.nongtian_sz.size()) + " plots, kept the first " +
                    std::to_string(kNongtianShangxian));
    d.nongtian_sz.resize(kNongtianShangxian);
  }
  for (size_t i = 0; i < d.nongtian_sz.size(); ++i)
    clamp(d.nongtian_sz[i].style, 0, t.plot_kinds - 1, at("nongtian_sz", i) + ".style", notes);
  for (size_t i = 0; i < d.chengjiu_sz.size(); ++i)
    clamp(d.chengjiu_sz[i], 1, std::numeric_limits<int32_t>::max(), at("chengjiu_sz", i), notes);
  for (size_t i = 0; i < d.mingwen.size(); ++i)
    clamp(d.mingwen[i], 0, t.top_inscription, at("mingwen", i), notes);
  return notes;
}

std::vector<std::string> repair(juese_data& d, const TableSizes& t) {
  Notes notes;
  // Ids are kept below the socket code's step; an id past it gets a fresh one and the lineup
  // follows the hero.
  std::set<int32_t> ids;
  for (const juese& h : d.juese_sz)
    if (h.id >= 0 && h.id < kJueseIdShangxian) ids.insert(h.id);
  std::map<int32_t, int32_t> renamed;
  int32_t next = ids.empty() ? 0 : *ids.rbegin() + 1;
  for (size_t i = 0; i < d.juese_sz.size(); ++i) {
    juese& h = d.juese_sz[i];
    const std::string name = at("juese_sz", i);
    clamp(h.jid, 0, t.heroes - 1, name + ".jid", notes);
    clamp(h.xingxing, 0, t.top_star, name + ".xingxing", notes);
    clamp(h.level, 1, dengji_shangxian(h.xingxing), name + ".level", notes);
    clamp(h.juexing, 0, juexing_ding(h.xingxing), name + ".juexing", notes);
    if (h.id >= 0 && h.id < kJueseIdShangxian) continue;
    while (ids.count(next)) ++next;
    if (next >= kJueseIdShangxian) continue;  // a hundred thousand heroes: nothing left to give
    notes.push_back(name + ".id was " + std::to_string(h.id) + ", set to " + std::to_string(next));
    renamed.emplace(h.id, next);
    h.id = next;
    ids.insert(next);
  }
  // Lineup places name owned heroes, each at most once.
  std::set<int32_t> placed;
  for (size_t i = 0; i < d.shangzheng.size(); ++i) {
    int32_t& s = d.shangzheng[i];
    if (s == -1) continue;
    if (auto r = renamed.find(s); r != renamed.end()) s = r->second;
    if (!ids.count(s) || !placed.insert(s).second) {
      notes.push_back(at("shangzheng", i) + " named hero " + std::to_string(s) +
                      (ids.count(s) ? " a second time" : ", who is not owned") + "; the place is now empty");
      s = -1;
    }
  }
  // New heroes must never reuse an id, nor take one past the limit.
  const int32_t lowest = ids.empty() ? 0 : *ids.rbegin() + 1;
  if (d.max_id < lowest || d.max_id > kJueseIdShangxian) {
    notes.push_back("max_id was " + std::to_string(d.max_id) + ", set to " + std::to_string(lowest));
    d.max_id = lowest;
  }
  return notes;
}

std::vector<std::string> repair(time_data& d, const TableSizes&) {
  Notes notes;
  clamp(d.time, 0, std::numeric_limits<int32_t>::max(), "time", notes);
  return notes;
}

std::vector<std::string> repair(zhuangbei_data& d, const TableSizes& t) {
  Notes notes;
  std::set<int32_t> sockets_taken;
  for (size_t i = 0; i < d.zb_sz.size(); ++i) {
    zhuangbei& e = d.zb_sz[i];
    const std::string name = at("zb_sz", i);
    clamp(e.pinzhi, 0, t.emblem_grades - 1, name + ".pinzhi", notes);
    for (size_t k = 0; k < e.jinneng.size(); ++k)
      clamp(e.jinneng[k], 0, t.emblem_skill_codes - 1, name + "." + at("jinneng", k), notes);
    if (e.shiyong == -1) continue;
    // Code = socket * 100000 + owner id; a bad code or a socket already filled frees the emblem.
    const bool valid = e.shiyong >= 0 && e.shiyong / 100000 < t.emblem_sockets;
    if (!valid || !sockets_taken.insert(e.shiyong).second) {
      notes.push_back(name + ".shiyong was " + std::to_string(e.shiyong) +
                      (valid ? ", a socket another emblem fills" : "") + "; the emblem is now free");
      e.shiyong = -1;
    }
  }
  return notes;
}

std::vector<std::string> repair_owners(zhuangbei_data& d, const juese_data* heroes) {
  Notes notes;
  const int32_t ever = heroes ? heroes->max_id : 0;
  for (size_t i = 0; i < d.zb_sz.size(); ++i) {
    int32_t& code = d.zb_sz[i].shiyong;
    if (code < 0 || code % kJueseIdShangxian < ever) continue;
    notes.push_back(at("zb_sz", i) + ".shiyong was " + std::to_string(code) + ", a hero never owned; the emblem is now free");
    code = -1;
  }
  return notes;
}

std::vector<std::string> repair(shangdian_data& d, const TableSizes& t) {
  Notes notes;
  for (size_t i = 0; i < d.sp_sz.size(); ++i) {
    shangpin& o = d.sp_sz[i];
    clamp(o.wid, 0, t.items - 1, at("sp_sz", i) + ".wid", notes);
    // A price factor below 0 would pay the buyer; above 10 no offer was ever drawn.
    clamp(o.zhekou, 0, 10, at("sp_sz", i) + ".zhekou", notes);
    clamp(o.shuliang, 0, 5, at("sp_sz", i) + ".shuliang", notes);
  }
  clamp(d.shuijing, 0, std::numeric_limits<int32_t>::max(), "shuijing", notes);
  clamp(d.nt_add, 0, std::numeric_limits<int32_t>::max(), "nt_add", notes);
  clamp(d.zhaohuan_level, 0, t.top_summon_level, "zhaohuan_level", notes);
  const size_t want = static_cast<size_t>(std::max(t.shop_offers, 0));
  if (d.sp_sz.size() < want) {
    // Sold-out fillers keep the shop's ten buttons backed; the offers are redrawn at once.
    notes.push_back("sp_sz held " + std::to_string(d.sp_sz.size()) + " offers; padded with sold-out ones and " +
                    "the shop redraws at the next counted second");
    while (d.sp_sz.size() < want) d.sp_sz.push_back(shangpin{.shuliang = 0, .zhekou = 10});
    d.time = 0;
  }
  return notes;
}
