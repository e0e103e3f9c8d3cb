#pragma once
// The one process-wide holder of shared state: balance tables, catalogues, and the few flags other
// parts hand to the controller's tick. The current battle is the battle's own (battle/zhandou.h).
// Everything is static; it is never instantiated. Stat order everywhere: attack, defence, HP, speed.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/chengjiu.h"
#include "catalogue/ditu_gouzao.h"
#include "catalogue/jineng_gouzao.h"
#include "catalogue/juese_gouzao.h"
#include "catalogue/wupin_gouzao.h"
#include "catalogue/zhuangtai_gouzao.h"
#include "engine/control.h"

struct globe {
  globe() = delete;

  static const std::array<int32_t, 4> xishu;             // growth per hero level, by stat
  static const std::array<std::string, 4> xishu_str;     // stat names
  static const std::array<int32_t, 18> mingwen_sx_need;  // inscription items from level n to n + 1
  static const std::array<int32_t, 17> mingwen_xx_sx;    // inscription strength by level
  static const std::array<std::array<int32_t, 2>, 5> mingwen_sx_fl;  // stats raised per kind
  static const std::array<std::string, 5> wenyao_name;   // emblem quality names
  static const std::array<std::array<int32_t, 6>, 36> bat_jid_sz;  // enemy hero ids per map
  static const int32_t nongtian_gain_int;

  // -1 idle, 1 requested, 2 loaded, 3 reward earned. Advertising callbacks may store it from
  // another thread, hence atomic.
  static std::atomic<int32_t> ad_int;
  static std::string ad_string;  // "shuijing" or "saodang"
  static int32_t time_js;        // -1: the tick counts no time
  static int32_t jiesuan;        // -1 none, 1 win, 0 loss, waiting for settlement
  static std::vector<wupin_gouzao> wupin_gouzao_sz;
  static std::vector<juese_gouzao> juese_gouzao_sz;
  static std::vector<ditu_gouzao> ditu_gouzao_sz;
  static std::vector<jineng_gouzao> jineng_gouzao_sz;
  static std::vector<zhuangtai_gouzao> jineng_str_sz;
  static std::vector<chengjiu> list_chengjiu;
  static std::vector<int32_t> list_zt_addsz;       // statuses that run out after some rounds
  static std::vector<int32_t> list_zt_fumian_sz;   // negative statuses
  static std::vector<int32_t> list_zt_kongzhi_sz;  // statuses that cost the bearer its action
  static std::vector<int32_t> jitan_xz_sz;         // hero record ids picked at the altar
  static std::vector<int32_t> tian_wp_sz;          // item ids of map item nodes
  static std::vector<int32_t> shangpin_sz;         // item ids the shop may offer
  static int32_t nt_max;
  static const std::array<float, 12> zxxx;  // battle slot positions on the battle screen
  static const std::array<float, 12> zyyy;
  static const std::array<std::string, 12> shengxing_miaoshu;  // by star index being left
  static const std::array<int32_t, 9> shengxing_int;  // level cap of star index g at max(g, 4) - 4
  static const std::array<std::string, 4> mingwen_pinzhi;  // emblem skill grade names
  static const std::array<std::array<int32_t, 4>, 10> wenyao_bfb_sz;  // kind x grade, percent
  static const std::array<std::string, 10> wenyao_miaoshu_sz;
  static const std::array<std::array<int32_t, 3>, 13> shengxing_need;  // star index x group
  static const std::array<std::array<float, 3>, 15> bat_jineng_sh;     // jid x tier
  static const std::array<std::array<int32_t, 3>, 15> bat_jineng_gl;   // -1: none
  static const std::array<std::array<int32_t, 3>, 15> bat_jineng_gl4;
  static const std::array<int32_t, 15> zhiye_sz;

  // Catalogue loaders, run at start-up in this order. Each fills its lists once; a later call
  // finds them filled and leaves them (and any references into them) alone.
  static void chushihua_zhuangtai();
  static void chushihua_wupin();
  static void chushihua_juese();
  static void chushihua_ditu();
  static void chushihua_jineng();  // builds on the hero list, loading it first if need be
  static void chushihua_chengjiu();

  // Compact count: plain below 10000, else truncated to 0.01 of ten-thousands ("1.23w") or of
  // hundred-millions ("1.23e").
  static std::string int_str(int64_t sz);
};
