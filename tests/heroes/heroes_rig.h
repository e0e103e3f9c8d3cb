#pragma once
// Heroines added straight into the record and selected as the detail panel would select them.

#include "adventure/adventure_rig.h"

// Appends a heroine and returns her id.
inline int32_t add_juese(zhuye& z, int32_t xingxing, int32_t juexing = 0, int32_t jid = 0, int32_t level = 1) {
  auto& j = *z.juese_data;
  const int32_t id = j.max_id++;
  j.juese_sz.push_back({.level = level, .xingxing = xingxing, .jid = jid, .id = id, .juexing = juexing});
  return id;
}

inline juese& select_juese(zhuye& z, int32_t id) {
  z.juese_int = z.ret_juese_sz(id);
  z.xuanzhong_id = id;
  return z.juese_data->juese_sz[z.juese_int];
}

inline std::string text_of(lv::Control* c, int k = 0) {
  lv::Control* t = c ? c->text_child(k) : nullptr;
  return t ? t->text : "<none>";
}
