// The bag tab in item mode: one card per stack, the detail panel of a tapped entry (items and
// emblems), and the use of the three usable items.

#include <algorithm>
#include <limits>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "engine/rich_text.h"
#include "heroes/wenyao_guize.h"
#include "shell/zhuye.h"

namespace {

// Crystals paid for one crystal bag; wupin_sy multiplies it by the number of bags used.
constexpr int64_t kShuijingMeiDai = 200;
constexpr int64_t kBaoCishu = 20;  // harvests one farm harvest pack pays

// Emblem name colours by quality, as the look book gives them.
constexpr const char* kPinzhiSe[] = {"#8FD4C9", "#59C96B", "#5AA9F0", "#B46CF0", "#FFB13B"};

// Null for an id outside the catalogue, so every caller tests the result before reading a field.
const wupin_gouzao* wupin_of(int32_t wid) {
  return wid >= 0 && wid < static_cast<int32_t>(globe::wupin_gouzao_sz.size()) ? &globe::wupin_gouzao_sz[wid]
                                                                               : nullptr;
}

// Multiplies without wrapping. On overflow the factors' signs pick the limit: differing signs give
// the lowest int64, equal signs the highest.
int64_t cheng(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_mul_overflow(a, b, &r)) return r;
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

// A stack's count as the 32-bit amount the use command takes; a count from a damaged save
// outside that range uses what fits and never takes away.
int32_t shiyong_shu(int64_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

// Adds without wrapping. A sum can only overflow when both terms have the same sign, so the sign
// of b alone tells which limit was passed.
int64_t jia64(int64_t a, int64_t b) {
  int64_t r;
  if (!__builtin_add_overflow(a, b, &r)) return r;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// The sum is formed in 64 bits and then clamped to 32. It relies on b being far from the 64-bit
// limits; the largest passed here is INT32_MAX * 200.
int32_t jia32(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}


}  // namespace

// Fills one card from stack i. An index past the stacks leaves the card untouched, while an id
// outside the catalogue still shows its count, with an empty picture name.
void zhuye::wupin_tian(lv::Control& card, size_t i) {
  const auto& stacks = wp_data.wupin_sz;
  if (i >= stacks.size()) return;
  const wupin_gouzao* w = wupin_of(stacks[i].wid);
  set_picture(&card, 2, w ? w->pic : "");
  set_text(&card, 0, globe::int_str(stacks[i].count));
  set_text(&card, 1, "");
  const int32_t wid = stacks[i].wid;
  // These three ids are the ones wupin_sy has a branch for; a new usable item has to be added in
  // both places.
  ren_dis(&card, (wid == wupin_id::harvest_pack || wid == wupin_id::crystal_bag || wid == wupin_id::farm_stone) && stacks[i].count > 0 ? 1 : 0);
}

// Puts the bag in item mode, joins repeated stacks, then redraws the list. The old mode is read
// before it is overwritten because the scroll call at the end needs to know whether the emblems
// were showing.
void zhuye::wupin_dis() {
  const bool from_emblems = beibao_int != 0;
  beibao_int = 0;
  // One stack per item: a later stack of an id joins the first.
  auto& stacks = wp_data.wupin_sz;
  // Index of the first stack seen for each item id, -1 while there is none. Ids outside the
  // catalogue have no slot here and are kept as they are.
  std::vector<int32_t> first(globe::wupin_gouzao_sz.size(), -1);
  // j moves on only when a stack is kept, since an erase brings the next stack to j. With ids 4,
  // 7, 4 and counts 10, 1, 5, the third stack joins stack 0, which becomes 15, and two stacks
  // remain. The erased stack lies behind every recorded index, so those stay valid.
  for (size_t j = 0; j < stacks.size();) {
    const int32_t wid = stacks[j].wid;
    const bool known = wid >= 0 && wid < static_cast<int32_t>(first.size());
    if (!known || first[wid] == -1) {
      if (known) first[wid] = static_cast<int32_t>(j);
      ++j;
      continue;
    }
    wupin& keep = stacks[first[wid]];
    keep.count = jia64(keep.count, stacks[j].count);
    stacks.erase(stacks.begin() + static_cast<std::ptrdiff_t>(j));
  }

  liebiao_tian(slot::box::bag_entries, stacks.size());
  lv::Control* kong = text(slot::txt::bag_empty);
  set_text(kong, 0, "背包空空的,去地图上探索收集物品吧。");
  panel_text_dis(kong, stacks.empty() ? 1 : 0);
  liebiao_gundong(container(slot::box::bag_entries), from_emblems);
}

// sz indexes the item stacks or the emblems, depending on beibao_int. It is stored before any
// range check, so wupin_sy has to check it again.
void zhuye::wupin_click(int32_t sz) {
  wp_zb_int = sz;
  if (beibao_int == 0) {
    if (sz < 0 || sz >= static_cast<int32_t>(wp_data.wupin_sz.size())) return;
    const wupin& s = wp_data.wupin_sz[sz];
    const wupin_gouzao* w = wupin_of(s.wid);
    if (!w) return;
    set_text(text(slot::txt::item_name), 0, w->name);
    set_text(text(slot::txt::item_description), 0, w->miaoshu);
    set_text(text(slot::txt::item_count), 0, "拥有:" + std::to_string(s.count));
    if (lv::Control* im = image(slot::img::item_picture)) im->picture = w->pic;
    panel_dis(button(slot::but::item_panel), 1);
    // In the item catalogue shiyong is a flag for usable items; on an emblem, further down, the
    // same name holds the socket code.
    panel_dis(button(slot::but::item_use), w->shiyong == 1 ? 1 : 0);
    return;
  }

  if (sz < 0 || sz >= static_cast<int32_t>(zhuangbei_data.zb_sz.size())) return;
  const zhuangbei& e = zhuangbei_data.zb_sz[sz];
  // p is bounded by the name table but also indexes kPinzhiSe, so a new quality name needs a
  // colour there too.
  const int32_t p = std::clamp<int32_t>(e.pinzhi, 0, static_cast<int32_t>(globe::wenyao_name.size()) - 1);
  if (lv::Control* t = text(slot::txt::emblem_name)) {
    t->text = globe::wenyao_name[p] + "文耀";
    lv::parse_hex_color(kPinzhiSe[p], t->color);
  }
  if (lv::Control* im = image(slot::img::emblem_picture)) im->picture = "wenyao" + std::to_string(p);

  const std::string jiacheng = std::to_string(wenyao::jichu(p));
  std::string s = "<color=#877F7F>  基础属性:</color>\n";
  s += "     攻击:+" + jiacheng + "%          血量:+" + jiacheng + "%     \n\n";
  s += "<color=#877F7F>  文耀技能:</color>\n";
  // Always two skill rows; a missing second skill leaves its row empty.
  for (size_t k = 0; k < 2; ++k) s += "     " + (k < e.jinneng.size() ? wenyao::jineng_line(e.jinneng[k]) : "") + "\n";
  set_text(text(slot::txt::emblem_lines), 0, s);

  std::string owner;
  // The code gives the owner's id, which is looked up in the hero list and then in the hero
  // catalogue. If a step fails, the empty text still overwrites the line of the emblem shown
  // before.
  if (e.shiyong != -1 && juese_data) {
    const int32_t at = ret_juese_sz(wenyao::owner_of(e.shiyong));
    if (at >= 0) {
      const int32_t jid = juese_data->juese_sz[at].jid;
      if (jid >= 0 && jid < static_cast<int32_t>(globe::juese_gouzao_sz.size()))
        owner = globe::juese_gouzao_sz[jid].name + "已穿戴";
    }
  }
  set_text(text(slot::txt::emblem_owner), 0, owner);
  panel_dis(button(slot::but::emblem_panel), 1);
}

void zhuye::wupin_sy() {
  const int32_t at = wp_zb_int;
  if (at < 0 || at >= static_cast<int32_t>(wp_data.wupin_sz.size())) return;
  // A copy, so the stack's id and count stay as they were while the calls below change the bag.
  const wupin s = wp_data.wupin_sz[at];
  auto& shop = shangdian_data;
  if (s.wid == wupin_id::farm_stone) {
    const int32_t n = shiyong_shu(s.count);
    // One level per stone. nongtian_max() adds nt_add to the base cap but stops at its own ceiling
    // however many stones are used.
    shop.nt_add = jia32(shop.nt_add, n);
    JsonSaveLoadModule::SaveData(shop);
    text_dis_f("农田最大等级提升:" + std::to_string(n) + "级");
    wupin_jian(wupin_id::farm_stone, n);
  } else if (s.wid == wupin_id::crystal_bag) {
    const int32_t n = shiyong_shu(s.count);
    // Widened first, because INT32_MAX bags times 200 is far beyond 32 bits.
    const int64_t gain = static_cast<int64_t>(n) * kShuijingMeiDai;
    shop.shuijing = jia32(shop.shuijing, gain);
    JsonSaveLoadModule::SaveData(shop);
    text_dis_f("获得水晶:" + std::to_string(gain));
    wupin_jian(wupin_id::crystal_bag, n);
  } else if (s.wid == wupin_id::harvest_pack) {
    const int64_t n = std::max<int64_t>(s.count, 0);
    int64_t g = 0, e = 0;
    for (const nongtian& t : nongtian_sz.nongtian_sz)
      (t.style == 0 ? g : e) += static_cast<int64_t>(t.level) * globe::nongtian_gain_int;
    // Each pack pays 20 harvests of the whole farm: 3 packs make 60, so plots yielding 100 gold a
    // harvest pay 6000.
    const int64_t b = cheng(n, kBaoCishu);
    const int64_t jin = cheng(b, g), jing = cheng(b, e);
    add_wupin(wupin_id::gold, jin);
    add_wupin(wupin_id::experience, jing);
    // With no yield at all, both amounts added above are 0 and the packs are kept.
    if (g != 0 || e != 0) {
      wupin_jian(wupin_id::harvest_pack, shiyong_shu(n));
      text_dis_f("使用成功");
      add_xinxi_dis("<color=#BF8E4B><color=#9D2980>使用成功:</color>收获啦,获得金币:<color=#9D2980>" +
                    std::to_string(jin) + "</color>,获得经验:<color=#9D2980>" + std::to_string(jing) +
                    "</color>.</color>");
    } else {
      text_dis_f("农田为空,暂不支持使用");
    }
  }
  // Redrawn before the save, so the record is written with its stacks already joined.
  wupin_dis();
  JsonSaveLoadModule::SaveData(wp_data);
  panel_dis(button(slot::but::item_panel), 0);
}
