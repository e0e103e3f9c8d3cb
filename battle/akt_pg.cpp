// The normal attack, and the hit sequence that it and the skills share.

#include <algorithm>
#include <string>

#include "battle/battle.h"
#include "battle/zhandou.h"
#include "catalogue/globe.h"

void battle::akt_pg(int32_t sid, const std::vector<int32_t>& e_sz, int32_t /*wid: A's slot*/) {
  shuxing_obj& A = (*subject_sz)[sid];
  rizhi_str += zhenying_mingzi(A) + "发起了普攻,";

  const bool all = (A.jid == 5 && zd.huihe_int == 1) || A.jid == 12 || A.jid == 14;
  const size_t n = all ? e_sz.size() : std::min<size_t>(1, e_sz.size());
  for (size_t k = 0; k < n; ++k) daji(A, (*target_sz)[e_sz[k]], 0, 0);

  if (!zd.zhuiji) {
    A.nl = std::min(A.nl + canshu::energy_attacking, canshu::energy_full);
    nengliang_dis(A);
  }
  xingdong_jieshu("普攻");
}

int32_t battle::daji(shuxing_obj& A, shuxing_obj& T, float add_sh, int32_t sty) {
  const int32_t dmg = return_zs(ret_sh(A, T, add_sh), A, T, sty);
  T.hp -= static_cast<float>(dmg);
  A.shanghai += dmg;
  T.hp = return_jiesuanzhihou(A, T, sty);
  shouji(T);
  xueliang_dis(T);
  // A pursuit feeds nobody's energy; a skill is never a pursuit.
  if (sty == 1 || !zd.zhuiji) {
    T.nl = std::min(T.nl + canshu::energy_hit, canshu::energy_full);
    nengliang_dis(T);
  }
  if (T.hp <= 0) xiaoshi(T);
  text_pp(0, std::to_string(dmg), T.wid, 0);
  rizhi_str += mingzi(T) + "收到了,<color=#E03685>" + std::to_string(dmg) + "</color>点伤害,";
  return dmg;
}

void battle::xingdong_jieshu(const std::string& name) {
  jineng_name_dis(name);
  rizhi_str += "攻击结束.\n";
  rizhi_shuaxin();
}
