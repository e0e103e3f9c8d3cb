/*
 * Ties the members of the save records to JSON keys, so that SaveData() can turn a record into
 * text and LoadData() can rebuild it. Element records such as wupin are described ahead of the
 * root records that hold lists of them; only the root records have a file of their own. The quoted
 * string is the key in files already written, so a member may be renamed but its string may not,
 * or old saves no longer match.
 */
#pragma once
// The save records' fields as the files hold them: one row per field, in declaration order.

#include <tuple>

#include "core/records.h"
#include "engine/json_io.h"

namespace lv::json {

template <>
struct Schema<ditu_xj> {
  static constexpr std::tuple fields{
      field("battle", &ditu_xj::battle),
      field("wid", &ditu_xj::wid),
      field("shuliang", &ditu_xj::shuliang),
      field("name", &ditu_xj::name),
      field("geshu", &ditu_xj::geshu),
      field("pic", &ditu_xj::pic),
      field("bat_sz", &ditu_xj::bat_sz),
  };
};

template <>
struct Schema<ditu> {
  static constexpr std::tuple fields{
      field("level", &ditu::level),
      field("id", &ditu::id),
      field("shuaxin_cs", &ditu::shuaxin_cs),
      field("shuaxin_time", &ditu::shuaxin_time),
      field("ditu_xj", &ditu::ditu_xj),
  };
};

// A list shorter than the map catalogue is topped up by zhuye::reload(): with 31 maps in the
// catalogue and 29 in the file, entries 29 and 30 are created and saved.
template <>
struct Schema<MyData> {
  static constexpr std::tuple fields{
      field("ditu_sz", &MyData::ditu_sz),
      field("ditu_in", &MyData::ditu_in),
  };
};

template <>
struct Schema<wupin> {
  static constexpr std::tuple fields{
      field("wid", &wupin::wid),
      field("count", &wupin::count),
  };
};

template <>
struct Schema<wupin_data> {
  static constexpr std::tuple fields{
      field("wupin_sz", &wupin_data::wupin_sz),
  };
};

template <>
struct Schema<nongtian> {
  static constexpr std::tuple fields{
      field("level", &nongtian::level),
      field("style", &nongtian::style),
  };
};

// On load chengjiu_sz is padded with 1 up to the achievement list's length, while mingwen is a
// fixed array of five.
template <>
struct Schema<nongtian_data> {
  static constexpr std::tuple fields{
      field("nongtian_sz", &nongtian_data::nongtian_sz),
      field("chengjiu_sz", &nongtian_data::chengjiu_sz),
      field("mingwen", &nongtian_data::mingwen),
  };
};

template <>
struct Schema<juese> {
  static constexpr std::tuple fields{
      field("level", &juese::level),
      field("xingxing", &juese::xingxing),
      field("jid", &juese::jid),
      field("id", &juese::id),
      field("juexing", &juese::juexing),
  };
};

// Without this file no default record is made; reload_juese() opens the starter choice instead.
template <>
struct Schema<juese_data> {
  static constexpr std::tuple fields{
      field("juese_sz", &juese_data::juese_sz),
      field("shangzheng", &juese_data::shangzheng),
      field("max_id", &juese_data::max_id),
      field("max_level", &juese_data::max_level),
  };
};

template <>
struct Schema<time_data> {
  static constexpr std::tuple fields{
      field("time", &time_data::time),
  };
};

// shiyong packs two numbers: 200007 is socket 2 of hero 7, as 2 * 100000 + 7.
template <>
struct Schema<zhuangbei> {
  static constexpr std::tuple fields{
      field("style", &zhuangbei::style),
      field("pinzhi", &zhuangbei::pinzhi),
      field("shiyong", &zhuangbei::shiyong),
      field("jinneng", &zhuangbei::jinneng),
  };
};

template <>
struct Schema<zhuangbei_data> {
  static constexpr std::tuple fields{
      field("zb_sz", &zhuangbei_data::zb_sz),
  };
};

template <>
struct Schema<shangpin> {
  static constexpr std::tuple fields{
      field("shuliang", &shangpin::shuliang),
      field("wid", &shangpin::wid),
      field("zhekou", &shangpin::zhekou),
  };
};

// When no record is loaded, shuijing starts at 0 + 5000 and the shop is refreshed.
template <>
struct Schema<shangdian_data> {
  static constexpr std::tuple fields{
      field("sp_sz", &shangdian_data::sp_sz),
      field("shuijing", &shangdian_data::shuijing),
      field("time", &shangdian_data::time),
      field("zhaohuan_level", &shangdian_data::zhaohuan_level),
      field("nt_add", &shangdian_data::nt_add),
      field("gg", &shangdian_data::gg),
      field("nandu", &shangdian_data::nandu),
  };
};

}  // namespace lv::json
