#include "catalogue/globe.h"

// Hand-off flags and the working state; the balance tables live in balance_tables.cpp, and the
// current battle's sides and turn order, whose types are the battle's, in battle/dangqian_zhandou.cpp.

std::atomic<int32_t> globe::ad_int{-1};
std::string globe::ad_string;
int32_t globe::bat_id = 0;
int32_t globe::time_js = -1;
bool globe::bating = false;
std::string globe::bat_style;
int32_t globe::jiesuan = -1;
lv::Control* globe::jineng_name = nullptr;
lv::Control* globe::huihe_txt = nullptr;
lv::Control* globe::rizhi_txt = nullptr;
int32_t globe::huihe_int = 0;
std::vector<lv::Control*> globe::list_battle_player;
std::vector<lv::Control*> globe::list_battle_text;
std::vector<wupin_gouzao> globe::wupin_gouzao_sz;
std::vector<juese_gouzao> globe::juese_gouzao_sz;
std::vector<ditu_gouzao> globe::ditu_gouzao_sz;
std::vector<jineng_gouzao> globe::jineng_gouzao_sz;
std::vector<zhuangtai_gouzao> globe::jineng_str_sz;
std::vector<chengjiu> globe::list_chengjiu;
std::vector<std::string> globe::bat_rizhi_sz;
std::vector<int32_t> globe::list_zt_addsz;
std::vector<int32_t> globe::list_zt_fumian_sz;
std::vector<int32_t> globe::list_zt_kongzhi_sz;
std::vector<int32_t> globe::zhuiji_id_sz;
std::vector<int32_t> globe::jitan_xz_sz;
std::vector<int32_t> globe::tian_wp_sz;
std::vector<int32_t> globe::shangpin_sz;
int32_t globe::nt_max = 30;
bool globe::zhuiji = false;
lv::Control* globe::bat_image = nullptr;
