// The hero detail panel: the hero of a tapped card, its figures, skills and attribute list, for
// an owned hero or a gallery preview, and the skill popup.

#include <string>

#include "adventure/shuxing_jisuan.h"
#include "battle/shuxing_obj.h"
#include "catalogue/globe.h"
#include "heroes/juese_kapian.h"
#include "shell/zhuye.h"
#include "heroes/xingxing.h"

namespace {


// A gallery preview is no owned hero: an id far below every socket code, so no emblem is worn.
constexpr int32_t kYulanId = -1000000;

// The name comes back by reference, so the fallback is a static empty string that outlives the
// call. An id below zero or past the catalogue lands there instead of indexing out of range.
const std::string& mingzi(int32_t jid) {
  static const std::string none;
  const auto& cat = globe::juese_gouzao_sz;
  return jid >= 0 && jid < static_cast<int32_t>(cat.size()) ? cat[jid].name : none;
}

// The cast drops the fraction toward zero, so 1234.9 is shown as 1234.
std::string zhengshu(float v) { return globe::int_str(static_cast<int64_t>(v)); }

// "held/needed", in red while the player cannot pay it.
void xiaohao(lv::Control* t, int64_t you, int64_t yao) {
  if (!t) return;
  t->text = globe::int_str(you) + "/" + globe::int_str(yao);
  // Holding exactly the needed amount counts as payable: 100 of 100 gets the first colour, 99 of
  // 100 the red one.
  t->color = you >= yao ? lv::Color{1, 201 / 255.0f, 74 / 255.0f, 1} : lv::Color{1, 107 / 255.0f, 107 / 255.0f, 1};
}

// The four battle figures, the stars, the skill names and both attribute columns.
void tian_shuxing(zhuye& z, const shuxing_obj& F, int32_t jid, int32_t xingxing) {
  using namespace slot;
  zhuye::set_text(z.text(txt::detail_attack), 0, zhengshu(F.atk));
  zhuye::set_text(z.text(txt::detail_defence), 0, zhengshu(F.def));
  zhuye::set_text(z.text(txt::detail_hp), 0, zhengshu(F.hp));
  zhuye::set_text(z.text(txt::detail_speed), 0, zhengshu(F.sudu));
  // The clamp keeps the index between 0 and 15, so an odd star value in a record still picks an
  // entry of the table.
  zhuye::set_text(z.text(txt::detail_stars), 0, xingxing_color[std::clamp(xingxing, 0, 15)]);
  const auto& jn = globe::jineng_gouzao_sz;
  for (int k = 0; k < 4; ++k) {
    // The hero id and the skill position are both checked before either table is read. A hero with
    // fewer than four names gets blank buttons for the rest, which also wipes the names of the
    // hero shown before.
    const bool known = jid >= 0 && jid < static_cast<int32_t>(jn.size()) && k < static_cast<int>(jn[jid].jineng_name.size());
    zhuye::set_text(z.button(but::skill(k)), 0, known ? jn[jid].jineng_name[k] : "");
  }
  // These attributes are whole percents, one per line. Both columns are built with eight lines, so
  // a new attribute on one side needs a partner on the other to keep the rows level.
  const auto bfb = [](const char* name, int32_t v) { return name + globe::int_str(v) + "%\n"; };
  std::string zuo = "攻击:" + zhengshu(F.atk) + "\n" + "血量:" + zhengshu(F.hp) + "\n";
  zuo += bfb("暴击:", F.cri) + bfb("免伤:", F.mianshang) + bfb("回春:", F.huichun) + bfb("增伤:", F.zengshang) +
         bfb("掌控:", F.zhangkong) + bfb("急袭:", F.jixi);
  std::string you = "防御:" + zhengshu(F.def) + "\n" + "速度:" + zhengshu(F.sudu) + "\n";
  you += bfb("暴伤:", F.crish) + bfb("抵抗:", F.dikang) + bfb("医术:", F.yishu) + bfb("穿甲:", F.chuanjia) +
         bfb("霸体:", F.bati) + bfb("吸血:", F.xixue);
  zhuye::set_text(z.text(txt::detail_attributes_left), 0, zuo);
  zhuye::set_text(z.text(txt::detail_attributes_right), 0, you);
}

}  // namespace

// The selection is kept as an id and looked up again on each call, because sorting the lineup or
// consuming star-up materials moves heroes within the list. The lookup also refreshes juese_int.
// Use the returned pointer only until the list is next reordered or shortened.
juese* zhuye::xuanzhong_juese() {
  const int32_t i = ret_juese_sz(xuanzhong_id);
  if (i < 0) return nullptr;
  juese_int = i;
  return &juese_data->juese_sz[i];
}

// What sz means depends on juese_chakan_int: at 0 it is a card position in juese_id_sz, otherwise
// a catalogue id. It is kept in tijian_int, which the gallery branches of juese_xq_dis and
// jineng_chakan read back as the hero id.
void zhuye::juese_click(int32_t sz) {
  using namespace slot;
  juese_int = 0;
  tijian_int = sz;
  if (juese_chakan_int == 0) {
    if (sz < 0 || sz >= static_cast<int32_t>(juese_id_sz.size())) return;  // a card no hero is on
    // An id that is not found gives a negative index, and max turns it into 0, the first hero.
    juese_int = std::max(0, ret_juese_sz(juese_id_sz[sz]));
  } else if (sz < 0 || sz >= static_cast<int32_t>(globe::juese_gouzao_sz.size())) {
    return;
  }
  const bool you = juese_data && juese_int < static_cast<int32_t>(juese_data->juese_sz.size());
  // With no owned heroes index 0 is already past the end, so the id becomes -1 and no record is
  // read.
  xuanzhong_id = you ? juese_data->juese_sz[juese_int].id : -1;
  if (const juese* h = xuanzhong_juese()) {
    set_text(text(txt::detail_name), 0, mingzi(h->jid));
    if (lv::Control* p = image(img::detail_portrait)) p->picture = "juese/" + std::to_string(h->jid);
  }
  if (lv::Control* b = button(but::detail_page_attributes))
    if (lv::Control* t = b->text_child(0)) t->color = {.r = 1, .g = 73 / 255.0f, .b = 0, .a = 1};
  juese_tuibian(0);
  panel_dis(button(but::hero_detail_panel), 1);
}

void zhuye::juese_xq_dis() {
  using namespace slot;
  const int64_t jinbi = wupin_count(wupin_id::gold), jinyan = wupin_count(wupin_id::experience);
  // A gallery hero has no record, so a temporary one is built and run through the same attribute
  // calculation as an owned hero.
  if (juese_chakan_int == 1) {
    const int32_t j = tijian_int;
    set_text(text(txt::detail_name), 0, mingzi(j));
    if (lv::Control* p = image(img::detail_portrait)) p->picture = "juese/" + std::to_string(j);
    set_text(text(txt::detail_level), 0, "Lv " + std::to_string(100));
    // One million is what the level formula gives at the level 100 shown above: 100 * 100 * 100.
    xiaohao(text(txt::detail_gold), jinbi, 1000000);
    xiaohao(text(txt::detail_exp), jinyan, 1000000);
    const juese yulan{.level = 100, .xingxing = 4, .jid = j, .id = kYulanId, .juexing = 0};
    // The attribute list shows the preview too, never the figures of the hero opened before.
    tian_shuxing(*this, shuxing_jisuan(yulan, 0), j, 4);
    heibai(button(but::detail_page_attributes), 0);
    heibai(button(but::detail_page_star_up), 0);
    heibai(button(but::detail_page_awakening), 0);
    xuanbiao_dis(button(but::detail_page_star_up), false);  // grey here means "not for the gallery"
    xuanbiao_dis(button(but::detail_page_awakening), false);
    panel_dis(button(but::level_up), 0);
    panel_dis(button(but::level_up_10), 0);
    panel_dis(button(but::level_up_max), 0);
    panel_dis(button(but::gallery_buy), 1);
    return;
  }
  // Without a selected hero the panel keeps what it last showed.
  const juese* h = xuanzhong_juese();
  if (!h) return;
  const int32_t L = h->level;
  set_text(text(txt::detail_level), 0, "Lv " + std::to_string(L));
  xiaohao(text(txt::detail_gold), jinbi, shengji_need_jb(L));
  xiaohao(text(txt::detail_exp), jinyan, shengji_need_jy(L));
  tian_shuxing(*this, shuxing_jisuan(*h, 0), h->jid, h->xingxing);
  // This also shows the three level buttons again, which the gallery branch hides.
  shengji_dis(*h);
  panel_dis(button(but::gallery_buy), 0);
}

void zhuye::jineng_chakan(int32_t sz) {
  using namespace slot;
  int32_t j = tijian_int;
  if (juese_chakan_int != 1) {
    const juese* h = xuanzhong_juese();
    if (!h) return;
    j = h->jid;
  }
  const auto& jn = globe::jineng_gouzao_sz;
  // Both indexes are checked here because the skill table and the four-entry array below are read
  // without further tests.
  if (j < 0 || j >= static_cast<int32_t>(jn.size()) || sz < 0 || sz > 3) return;
  const jineng_gouzao& g = jn[j];
  const std::vector<std::string>* ceng[] = {&g.jineng1, &g.jineng2, &g.jineng3, &g.jineng4};
  const auto& t = *ceng[sz];
  // A skill with fewer than three level texts leaves the missing lines blank after their "Lv"
  // label.
  const auto at = [&](size_t k) { return k < t.size() ? t[k] : std::string(); };
  set_text(text(txt::skill_popup_name), 0, sz < static_cast<int32_t>(g.jineng_name.size()) ? g.jineng_name[sz] : "");
  set_text(text(txt::skill_popup_levels), 0,
           "    Lv1." + at(0) + "\n\n    Lv2." + at(1) + "\n\n    Lv3." + at(2));
  panel_dis(button(but::skill_popup), 1);
}
