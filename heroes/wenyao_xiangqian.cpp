// Emblems on heroines: new emblems from the map, the socket chooser, socketing and taking off.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "heroes/wenyao_guize.h"
#include "shell/zhuye.h"

namespace {

// Indexed by socket from 0; wenyao_xz_tian tests the upper bound before it reads a sign.
const char* const kSocketSign[wenyao::kSockets] = {"①", "②", "③", "④"};

}  // namespace

// Appending keeps the indices of the older emblems valid. The new one starts with shiyong -1, the
// mark of an emblem in no socket.
void zhuye::add_ditu_wenyao() {
  zhuangbei_data.zb_sz.push_back({.style = 0, .pinzhi = 0, .shiyong = -1, .jinneng = {0}});
}

// sz is a socket code, made by socket_code from hero id and socket, not an index. The scan returns
// the index of the first emblem whose shiyong equals it, or -1 when the socket is empty. It relies
// on one code being held by at most one emblem, which wenyao_xiangqian keeps up.
int32_t zhuye::ret_wenyao_tf(int32_t sz) {
  const auto& zb = zhuangbei_data.zb_sz;
  auto it = std::find_if(zb.begin(), zb.end(), [&](const zhuangbei& e) { return e.shiyong == sz; });
  return it == zb.end() ? -1 : static_cast<int32_t>(it - zb.begin());
}

void zhuye::get_xiangqian(int32_t wz) {
  const juese* h = xuanzhong_juese();
  if (!h || wz < 0 || wz >= wenyao::kSockets) return;
  // Reaching the threshold exactly is enough. A refusal returns before wenyao_int changes, so the
  // socket chosen earlier stays the current one.
  if (h->juexing < wenyao::juexing_mw_sz[wz]) {
    text_dis_f("觉醒等级不够!");
    return;
  }
  panel_dis(button(slot::but::socket_chooser_panel), 1);
  // The chooser's rows, wenyao_xiangqian and xiezai_wenyao read the open socket from here, so it
  // has to be set before the list is filled.
  wenyao_zt.wenyao_int = wz;

  const auto& zb = zhuangbei_data.zb_sz;
  const int32_t in = ret_wenyao_tf(wenyao::socket_code(h->id, wz));
  if (in < 0) {
    set_text(text(slot::txt::socket_emblem_name), 0, "未镶嵌文耀");
    set_text(text(slot::txt::socket_emblem_base), 0, "");
    set_text(text(slot::txt::socket_emblem_skills), 0, "");
    panel_dis(button(slot::but::socket_take_off), 0);
  } else {
    const zhuangbei& e = zb[in];
    set_text(text(slot::txt::socket_emblem_name), 0, wenyao::pinzhi_name(e.pinzhi) + "文耀");
    set_text(text(slot::txt::socket_emblem_base), 0, wenyao::jichu_line(e.pinzhi));
    set_text(text(slot::txt::socket_emblem_skills), 0, wenyao::jineng_names(e.jinneng));
    panel_dis(button(slot::but::socket_take_off), 1);
  }

  // Best first; equal qualities keep their order, so the list does not shuffle between openings.
  // The order is the view's own: the saved emblems stay in the order they were found.
  wenyao_zt.wenyao_xz_sz.resize(zb.size());
  for (size_t j = 0; j < zb.size(); ++j) wenyao_zt.wenyao_xz_sz[j] = static_cast<int32_t>(j);
  // Indices are sorted, not emblems. With qualities 1, 3, 3, 0 the order becomes 1, 2, 0, 3, so
  // entry 0 of the chooser stands for emblem 1.
  std::stable_sort(wenyao_zt.wenyao_xz_sz.begin(), wenyao_zt.wenyao_xz_sz.end(),
                   [&](int32_t a, int32_t b) { return zb[a].pinzhi > zb[b].pinzhi; });
  liebiao_tian(slot::box::emblem_choices, wenyao_zt.wenyao_xz_sz.size());
  liebiao_gundong(container(slot::box::emblem_choices), true);
}

void zhuye::wenyao_xz_tian(lv::Control& c, size_t j) {
  const auto& zb = zhuangbei_data.zb_sz;
  const juese* h = xuanzhong_juese();
  // A negative index becomes a huge size_t in the cast, so it fails the same test as one past the
  // end.
  if (j >= wenyao_zt.wenyao_xz_sz.size() || static_cast<size_t>(wenyao_zt.wenyao_xz_sz[j]) >= zb.size() || !h) return;
  const zhuangbei& e = zb[wenyao_zt.wenyao_xz_sz[j]];
  set_picture(&c, 3, "wenyao" + std::to_string(e.pinzhi));
  set_text(&c, 0, wenyao::jichu_line(e.pinzhi));
  set_text(&c, 1, wenyao::jineng_names(e.jinneng));
  set_text(&c, 2, ret_wenyao_tf(wenyao::socket_code(h->id, wenyao_zt.wenyao_int)) < 0 ? "穿戴" : "替换");
  std::string owner;
  if (e.shiyong >= 0) {
    const int32_t k = ret_juese_sz(wenyao::owner_of(e.shiyong));
    const int32_t s = wenyao::socket_of(e.shiyong);
    // An owner who is not in the roster leaves the text empty. juese_data is only read once k
    // shows that she was found.
    if (k >= 0 && s < wenyao::kSockets) {
      const int32_t jid = juese_data->juese_sz[k].jid;
      if (jid >= 0 && jid < static_cast<int32_t>(globe::juese_gouzao_sz.size()))
        owner = globe::juese_gouzao_sz[jid].name + "已穿戴" + kSocketSign[s];
    }
  }
  set_text(&c, 3, owner);
}

void zhuye::wenyao_xiangqian(int32_t sz) {
  const juese* h = xuanzhong_juese();
  auto& zb = zhuangbei_data.zb_sz;
  // sz is the chooser's entry; the emblem it shows is found through the chooser's order.
  if (!h || sz < 0 || sz >= static_cast<int32_t>(wenyao_zt.wenyao_xz_sz.size())) return;
  const int32_t at = wenyao_zt.wenyao_xz_sz[sz];
  // The order dates from the last get_xiangqian, so the index is tested against the list as it is
  // now.
  if (at < 0 || at >= static_cast<int32_t>(zb.size())) return;
  const int32_t code = wenyao::socket_code(h->id, wenyao_zt.wenyao_int);
  const int32_t before = ret_wenyao_tf(code);
  zb[at].shiyong = code;  // whichever socket held it before is empty now
  // Choosing the emblem already in the socket takes it out.
  if (before >= 0) zb[before].shiyong = -1;
  panel_dis(button(slot::but::socket_chooser_panel), 0);
  juexing_shuaxin();
  JsonSaveLoadModule::SaveData(zhuangbei_data);
}

void zhuye::xiezai_wenyao() {
  const juese* h = xuanzhong_juese();
  if (!h) return;
  const int32_t in = ret_wenyao_tf(wenyao::socket_code(h->id, wenyao_zt.wenyao_int));
  if (in >= 0) zhuangbei_data.zb_sz[in].shiyong = -1;
  panel_dis(button(slot::but::socket_chooser_panel), 0);
  juexing_shuaxin();
  JsonSaveLoadModule::SaveData(zhuangbei_data);
}
