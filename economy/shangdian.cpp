// The shop: ten offers for crystals, redrawn every 300 counted seconds; the first one is free.

#include <algorithm>

#include "catalogue/globe.h"
#include "core/json_save_load_module.h"
#include "shell/zhuye.h"

namespace {

constexpr int kOffers = 10;
constexpr int32_t kRefreshEvery = 300;  // counted seconds
constexpr float kHangGao = 140;        // row pitch of the offer list

const wupin_gouzao* item(int32_t wid) {
  return wid >= 0 && wid < static_cast<int32_t>(globe::wupin_gouzao_sz.size()) ? &globe::wupin_gouzao_sz[wid]
                                                                               : nullptr;
}

}  // namespace

// The result is a price in tenths, as ret_jiage applies it: 10 is full price, 2 a fifth of it.
// Both draws happen on every call, so the generator advances equally whichever one decides.
int32_t zhuye::ret_zhekou() {
  const int32_t b = host.rng().range(5, 11);
  const int32_t r = host.rng().range(1, 31);
  return r == 30 ? 2 : b;
}

void zhuye::shangdian_shuaxin() {
  auto& shop = shangdian_data;
  shop.sp_sz.clear();
  // The limit is tested by subtracting from INT32_MAX, so the test itself can't overflow; at time
  // 1000 the next redraw is due at 1300.
  shop.time = tima_data.time > INT32_MAX - kRefreshEvery ? INT32_MAX : tima_data.time + kRefreshEvery;
  const int pool = static_cast<int>(globe::shangpin_sz.size());
  // Draws are independent, so an item may be offered twice. An empty pool leaves the list empty
  // and range is never asked for an index.
  for (int i = 0; i < kOffers && pool > 0; ++i) {
    shangpin offer;
    offer.shuliang = 5;
    offer.wid = globe::shangpin_sz[host.rng().range(0, pool)];
    offer.zhekou = ret_zhekou();
    shop.sp_sz.push_back(offer);
  }
  JsonSaveLoadModule::SaveData(shop);
}

void zhuye::shangpin_dis() {
  const auto& offers = shangdian_data.sp_sz;
  for (size_t i = 0; i < offers.size() && i < list_button_shangdian.size(); ++i) {
    const shangpin& o = offers[i];
    const wupin_gouzao* w = item(o.wid);
    // An offer whose id is outside the catalogue is skipped, so its button keeps what it showed
    // before.
    if (!w) continue;
    lv::Control* b = list_button_shangdian[i];
    // Rows are placed from the top of the parent box, whose origin is its centre: with a height of
    // 1400, row 0 sits at 700 - 70 = 630 and row 1 at 490.
    if (lv::Control* box = b->parent()) b->pos = {0, box->h / 2 - kHangGao / 2 - static_cast<float>(i) * kHangGao, 0};
    set_picture(b, 4, w->pic);
    set_text(b, 0, w->name + "X" + std::to_string(w->shuliang));
    std::string price;
    if (i == 0) {
      price = "<color=#FFB700>免费！</color>";
    } else {
      price = "水晶:" + std::to_string(ret_jiage(o));
      if (o.zhekou < 10) price += " <color=#A60B97>" + std::to_string(o.zhekou) + "折</color>";
      if (o.zhekou == 2) price += " <color=#FF3000>" + std::to_string(o.zhekou) + "折</color>";
    }
    set_text(b, 1, price);
    set_text(b, 2, "限购:" + std::to_string(o.shuliang) + "/5");
  }
  set_text(text(slot::txt::shop_crystals), 0, globe::int_str(shangdian_data.shuijing));
  // The countdown is also written every counted second; an opened shop shows it at once.
  const int64_t left = static_cast<int64_t>(shangdian_data.time) - tima_data.time;
  if (left > 0) set_text(text(slot::txt::shop_countdown), 0, "刷新时间:" + std::to_string(left));
}

// The price covers the whole bundle of w->shuliang pieces. It is widened before multiplying and
// the division drops the remainder: 55 at 7 tenths gives 385 / 10 = 38.
int64_t zhuye::ret_jiage(const shangpin& o) {
  const wupin_gouzao* w = item(o.wid);
  return w ? static_cast<int64_t>(w->jiage) * o.zhekou / 10 : 0;
}

void zhuye::shangdian_click(int32_t sz) {
  auto& shop = shangdian_data;
  if (sz < 0 || sz >= static_cast<int32_t>(shop.sp_sz.size())) return;
  shangpin& o = shop.sp_sz[sz];
  const wupin_gouzao* w = item(o.wid);
  if (!w) return;
  // Every refusal returns before anything is changed, so a failed purchase costs no crystals and
  // uses up no stock.
  if (o.shuliang < 1) {
    text_dis_f("限购啦!等待刷新哦!");
    return;
  }
  if (sz != 0) {
    const int64_t price = ret_jiage(o);
    if (shop.shuijing < price) {
      text_dis_f("水晶不够啦!");
      return;
    }
    shop.shuijing = static_cast<int32_t>(shop.shuijing - price);
  }
  --o.shuliang;
  add_wupin(o.wid, w->shuliang);
  text_dis_f("购买成功!");
  // A purchase changes both the bag and the shop, so both are saved.
  JsonSaveLoadModule::SaveData(wp_data);
  JsonSaveLoadModule::SaveData(shop);
  shangpin_dis();
  if (sz == 0 && shop.sp_sz[0].shuliang == 0) chushihua_red();
}
