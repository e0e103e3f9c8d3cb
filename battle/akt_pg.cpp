// The normal attack.

#include <algorithm>
#include <string>

#include "battle/battle.h"
#include "catalogue/globe.h"

void battle::akt_pg(int32_t sid, const std::vector<int32_t>& e_sz, int32_t /*wid: A's slot*/) {
  shuxing_obj& A = (*subject_sz)[sid];
  rizhi_str += lv_mingzi(A) + "发起了普攻,";

  const bool all = (A.jid == 5 && globe::huihe_int == 1) || A.jid == 12 || A.jid == 14;
  const size_t n = all ? e_sz.size() : std::min<size_t>(1, e_sz.size());
  for (size_t k = 0; k < n; ++k) {
    shuxing_obj& T = (*target_sz)[e_sz[k]];
    const int32_t dmg = return_zs(ret_sh(A, T, 0), A, T, 0);
    T.hp -= static_cast<float>(dmg);
    A.shanghai += dmg;
    T.hp = return_jiesuanzhihou(A, T, 0);
    shouji(T);
    xueliang_dis(T);
    if (!globe::zhuiji) {
      T.nl = std::min(T.nl + 15, 100.f);
      nengliang_dis(T);
    }
    if (T.hp <= 0) xiaoshi(T);
    text_pp(0, std::to_string(dmg), T.wid, 0);
    rizhi_str += mingzi(T) + "收到了,<color=#E03685>" + std::to_string(dmg) + "</color>点伤害,";
  }

  if (!globe::zhuiji) {
    A.nl = std::min(A.nl + 50, 100.f);
    nengliang_dis(A);
  }
  jineng_name_dis("普攻");
  rizhi_str += "攻击结束.\n";
  rizhi_shuaxin();
}
