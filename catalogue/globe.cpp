/*
 * Gives the mutable statics of globe their storage and starting values. The flags start out as
 * idle or none, and the catalogue lists start empty, the state in which loaders such as
 * chushihua_ditu agree to fill them.
 */
#include "catalogue/globe.h"

// Hand-off flags and the working state; the balance tables live in balance_tables.cpp.

std::atomic<int32_t> globe::ad_int{-1};
std::string globe::ad_string;
int32_t globe::time_js = -1;
int32_t globe::jiesuan = -1;
std::vector<wupin_gouzao> globe::wupin_gouzao_sz;
std::vector<juese_gouzao> globe::juese_gouzao_sz;
std::vector<ditu_gouzao> globe::ditu_gouzao_sz;
std::vector<jineng_gouzao> globe::jineng_gouzao_sz;
std::vector<zhuangtai_gouzao> globe::jineng_str_sz;
std::vector<chengjiu> globe::list_chengjiu;
std::vector<int32_t> globe::list_zt_addsz;
std::vector<int32_t> globe::list_zt_fumian_sz;
std::vector<int32_t> globe::list_zt_kongzhi_sz;
std::vector<int32_t> globe::jitan_xz_sz;
std::vector<int32_t> globe::tian_wp_sz;
std::vector<int32_t> globe::shangpin_sz;
int32_t globe::nt_max = 30;
