// Star-up: choosing the heroes each material slot asks for, and raising the hero with them.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "heroes/juese_kapian.h"
#include "heroes/shengxing_guize.h"
#include "heroes/xingxing.h"
#include "shell/zhuye.h"

namespace shengxing {

// Both indexes are clamped, so a star index past the table uses its last row.
int32_t xuyao(int32_t x, int s) {
  const auto& need = globe::shengxing_need;
  return need[std::clamp<int32_t>(x, 0, static_cast<int32_t>(need.size()) - 1)][std::clamp(s, 0, 2)];
}

// The demand follows the hero's own stars up to a ceiling of 4 for the first two slots and 9 for
// the third. From index 3 all three slots ask for 3; from 6 they ask for 4, 4 and 6; from 11 for
// 4, 4 and 9.
int32_t yaoqiu_xing(int32_t x, int s) { return std::min(x, s < 2 ? 4 : 9); }

bool houxuan(const juese& H, const juese& S, int s, const std::array<int32_t, 6>& shangzheng,
             const std::array<const std::vector<int32_t>*, 3>& xuanding) {
  if (S.id == H.id) return false;
  if (std::find(shangzheng.begin(), shangzheng.end(), S.id) != shangzheng.end()) return false;
  // The slot's own list is skipped, so a hero already chosen for it still passes. The recheck in
  // shengxing_start depends on that.
  for (int o = 0; o < 3; ++o)
    if (o != s && xuanding[o] && std::find(xuanding[o]->begin(), xuanding[o]->end(), S.id) != xuanding[o]->end())
      return false;
  // The stars must match exactly; a hero with more stars does not fit either.
  if (S.xingxing != yaoqiu_xing(H.xingxing, s)) return false;
  switch (s) {
    case 0: return S.jid == H.jid;
    case 1: return juese_zhiye(S.jid) == juese_zhiye(H.jid);
    default: return true;
  }
}

}  // namespace shengxing

namespace {

// The reference is to the live list, so callers change the choice itself. Values of s other than 0
// and 1 reach the third list.
std::vector<int32_t>& xuanding_lie(zhuye& z, int s) {
  return s == 0 ? z.shengxing1 : s == 1 ? z.shengxing2 : z.shengxing3;
}

// The array holds pointers to the three lists, not copies, so it reflects later choices and must
// not outlive z.
std::array<const std::vector<int32_t>*, 3> xuanding(const zhuye& z) {
  return {&z.shengxing1, &z.shengxing2, &z.shengxing3};
}

// The slot's counter; the class and any-hero slots also show the first hero chosen for them.
void jishu(zhuye& z, int s, int32_t x) {
  lv::Control* b = z.button(slot::but::star_need(s));
  const auto& L = xuanding_lie(z, s);
  zhuye::set_text(b, 1, std::to_string(L.size()) + "/" + std::to_string(shengxing::xuyao(x, s)));
  if (s == 0) return;
  // An empty choice, or a first hero who is no longer owned, gives a negative index and the
  // placeholder picture.
  const int32_t i = L.empty() ? -1 : z.ret_juese_sz(L.front());
  zhuye::set_picture(b, 1, i < 0 ? "ui/kongwei" : "juese/" + std::to_string(z.juese_data->juese_sz[i].jid));
}

}  // namespace

// An empty chooser says in one line what the slot would take.
static std::string kongxuan_tishi(const juese& H, int s) {
  static const char* const kZhonglei[] = {"同名英雄", "同职业英雄", "任意英雄"};
  const int32_t xing = std::clamp(shengxing::yaoqiu_xing(H.xingxing, s), 0, 15);
  return std::string("需要: ") + kZhonglei[s] + " " + xingxing_color[xing] + " ×" +
         std::to_string(shengxing::xuyao(H.xingxing, s)) + ",上阵中的英雄不可选";
}

void zhuye::shengxing_xuanze(int32_t sz) {
  const juese* h = xuanzhong_juese();
  if (!h || sz < 0 || sz > 2 || h->xingxing >= shengxing::kDingxing) return;
  // The copy stays usable whatever the calls below do to the owned list that h points into.
  const juese H = *h;
  shengxing_zt.xuanze_button_int = sz;
  // Opening the chooser drops this slot's earlier choice; the other two slots keep theirs, and
  // their heroes are left out here.
  xuanding_lie(*this, sz).clear();
  // Card positions index this list of copies, and shengxing_tian reads it when it fills a card, so
  // it has to be complete before liebiao_tian is called.
  p_juese_sz.clear();
  for (const juese& s : juese_data->juese_sz)
    if (shengxing::houxuan(H, s, sz, juese_data->shangzheng, xuanding(*this))) p_juese_sz.push_back(s);
  liebiao_tian(slot::box::star_materials, p_juese_sz.size());
  set_text(text(slot::txt::star_chooser_hint), 0,
           p_juese_sz.empty() ? kongxuan_tishi(H, sz)
                              : "选择" + std::to_string(shengxing::xuyao(H.xingxing, sz)) + "位英雄,共" +
                                    std::to_string(p_juese_sz.size()) + "位可选");
  panel_dis(button(slot::but::star_chooser_panel), 1);
  liebiao_gundong(container(slot::box::star_materials), true);
  jishu(*this, sz, H.xingxing);
}

void zhuye::shengxing_click(int32_t sz) {
  const juese* h = xuanzhong_juese();
  if (!h || sz < 0 || static_cast<size_t>(sz) >= p_juese_sz.size()) return;
  const int s = std::clamp(shengxing_zt.xuanze_button_int, 0, 2);
  auto& L = xuanding_lie(*this, s);
  const int32_t id = p_juese_sz[sz].id;
  auto at = std::find(L.begin(), L.end(), id);
  if (at == L.end()) {
    // With the slot already full a further hero is ignored without a message. A second tap on a
    // chosen hero takes it out and frees the place.
    if (static_cast<int32_t>(L.size()) < shengxing::xuyao(h->xingxing, s)) L.push_back(id);
  } else {
    L.erase(at);
  }
  // Only the tapped card is refilled, as no other card's mark has changed.
  if (lv::Control* card = liebiao_kapian(slot::box::star_materials, static_cast<size_t>(sz))) shengxing_tian(*card, sz);
  jishu(*this, s, h->xingxing);
}

void zhuye::shengxing_tian(lv::Control& card, size_t i) {
  if (i >= p_juese_sz.size()) return;
  tian_kapian(&card, p_juese_sz[i], 2, "Lv ");
  const auto& L = xuanding_lie(*this, std::clamp(shengxing_zt.xuanze_button_int, 0, 2));
  panel_image_dis(card.image_child(5), std::find(L.begin(), L.end(), p_juese_sz[i].id) != L.end() ? 1 : 0);
}

void zhuye::shengxing_start() {
  juese* h = xuanzhong_juese();
  if (!h) return;
  const int32_t x = h->xingxing;
  if (x >= shengxing::kDingxing) {
    text_dis_f("已达最高星级");
    return;
  }
  // Every chosen hero must still be owned and still fit its slot (a lineup change or a damaged
  // save may have moved one since it was chosen); otherwise nobody is consumed.
  const juese H = *h;
  // These pointers serve both the check and the removal, so the lists must stay unchanged until
  // erase_if is done.
  const auto chosen = xuanding(*this);
  for (int s = 0; s < 3; ++s) {
    // Only heroes that pass count, and all three slots are checked before anyone is removed, so a
    // refusal leaves the list untouched.
    int32_t ok = 0;
    for (int32_t id : xuanding_lie(*this, s)) {
      const int32_t i = ret_juese_sz(id);
      if (i >= 0 && shengxing::houxuan(H, juese_data->juese_sz[i], s, juese_data->shangzheng, chosen)) ++ok;
    }
    if (ok < shengxing::xuyao(x, s)) {
      text_dis_f("角色需求不够啊!");
      return;
    }
  }
  auto& sz = juese_data->juese_sz;
  // Materials are matched by id, since positions shift as heroes are removed.
  std::erase_if(sz, [&](const juese& j) {
    for (const auto* l : chosen)
      if (std::find(l->begin(), l->end(), j.id) != l->end()) return true;
    return false;
  });
  // The removal moved records within the list, so h may now point at another hero; the raised one
  // is found again by id. Its old star index was saved in x beforehand.
  juese* raised = xuanzhong_juese();
  if (!raised) return;
  raised->xingxing = x + 1;
  if (lv::Control* b = button(slot::but::detail_page_star_up))
    if (lv::Control* t = b->text_child(0)) t->color = {.r = 1, .g = 73 / 255.0f, .b = 0, .a = 1};
  juese_tuibian(1);
  juese_xq_dis();
  juese_dis_all(chakan_int);
  // Called for its side effect: juese_int is set again to the hero's position after the list has
  // been redrawn.
  xuanzhong_juese();
  text_dis_f("升星成功!");
  JsonSaveLoadModule::SaveData(*juese_data);
}
