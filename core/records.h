#pragma once
// The save records: one root record per save file, fields in the order they are written.
// Plain structs; an absent list is an empty vector. Every member has an initialiser, so a
// designated initialiser may leave any of them out.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One node on a map.
struct ditu_xj {
  int32_t battle = 0;  // 0 resource, 1 battle, 2 emblem, -1 used up
  int32_t wid = 0;
  int32_t shuliang = 0;
  std::string name{};
  int32_t geshu = 0;
  std::string pic{};
  std::vector<int32_t> bat_sz{};

  bool operator==(const ditu_xj&) const = default;
};

// One map's state.
struct ditu {
  int32_t level = 0;
  int32_t id = 0;
  int32_t shuaxin_cs = 0;
  int32_t shuaxin_time = 0;  // -1: no regeneration pending
  std::vector<::ditu_xj> ditu_xj{};

  bool operator==(const ditu&) const = default;
};

// "save.json": map progress.
struct MyData {
  std::vector<ditu> ditu_sz{};
  int32_t ditu_in = 0;

  bool operator==(const MyData&) const = default;
};

// One inventory stack.
struct wupin {
  int32_t wid = 0;
  int64_t count = 0;

  bool operator==(const wupin&) const = default;
};

// "wupin.json": inventory.
struct wupin_data {
  std::vector<wupin> wupin_sz{};

  bool operator==(const wupin_data&) const = default;
};

// One farm plot.
struct nongtian {
  int32_t level = 0;
  int32_t style = 0;  // 0 gold, 1 experience

  bool operator==(const nongtian&) const = default;
};

// "nongtian.json": farm, achievement counters and inscription levels.
struct nongtian_data {
  std::vector<::nongtian> nongtian_sz{};
  std::vector<int32_t> chengjiu_sz{};
  std::array<int32_t, 5> mingwen{0, 0, 0, 0, 0};

  bool operator==(const nongtian_data&) const = default;
};

// One owned hero.
struct juese {
  int32_t level = 0;
  int32_t xingxing = 0;  // 0-based star index
  int32_t jid = 0;
  int32_t id = 0;
  int32_t juexing = 0;

  bool operator==(const juese&) const = default;
};

// "juese.json": owned heroes and the lineup.
struct juese_data {
  std::vector<::juese> juese_sz{};
  std::array<int32_t, 6> shangzheng{-1, -1, -1, -1, -1, -1};
  int32_t max_id = 0;
  int32_t max_level = 0;

  bool operator==(const juese_data&) const = default;
};

// "time.json": the world clock.
struct time_data {
  int32_t time = 0;

  bool operator==(const time_data&) const = default;
};

// One emblem.
struct zhuangbei {
  int32_t style = 0;
  int32_t pinzhi = 0;
  int32_t shiyong = 0;  // -1 free, else hero id + 100000 * socket
  std::vector<int32_t> jinneng{};

  bool operator==(const zhuangbei&) const = default;
};

// "zhuangbei.json": emblems.
struct zhuangbei_data {
  std::vector<::zhuangbei> zb_sz{};

  bool operator==(const zhuangbei_data&) const = default;
};

// One shop offer.
struct shangpin {
  int32_t shuliang = 5;
  int32_t wid = 0;
  int32_t zhekou = 0;  // price factor in tenths

  bool operator==(const shangpin&) const = default;
};

// "shangdian.json": shop, crystals and account-wide counters.
struct shangdian_data {
  std::vector<shangpin> sp_sz{};
  int32_t shuijing = 0;
  int32_t time = 0;
  int32_t zhaohuan_level = 0;
  int32_t nt_add = 0;
  int32_t gg = 0;
  int32_t nandu = 0;

  bool operator==(const shangdian_data&) const = default;
};
