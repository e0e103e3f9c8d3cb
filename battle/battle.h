#pragma once
// The battle controller: plays the current battle (battle/zhandou.h) one action at a time on the
// fixed tick, and does nothing while no battle runs. There is one for the life of the game; it is
// attached to the battle screen, or driven headless by calling FixedUpdate.
//
// A battle starts through kaizhan (battle/kaizhan.h), which fills the battle's list_players /
// list_enemys (list position = slot, or slot - 6 for enemies), the turn order, round 1 and its
// log, and raises its bating. The result comes back in globe.jiesuan, for the controller's tick.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/canshu.h"
#include "battle/shuxing_obj.h"
#include "battle/zhandou.h"
#include "engine/control.h"
#include "engine/random.h"

class battle : public lv::Behaviour {
 public:
  explicit battle(lv::Random& rng, zhandou& zd = dangqian_zhandou()) : rng(rng), zd(zd) {}

  // ---- Fields; they live from battle to battle ------------------------------------------
  std::string zt = "chushihua";  // "chushihua" choose the actor, "start" lunge, "attact" hit plays out
  int32_t js = 0;                // ticks within the current state
  std::string rizhi_str;         // log text of the action in progress
  // The actor's side and the other side for the current action: zd.list_players or
  // zd.list_enemys (never null; an empty list until the first action).
  std::vector<shuxing_obj>* subject_sz = &kong_sz;
  std::vector<shuxing_obj>* target_sz = &kong_sz;
  int32_t geqian = 0;  // ticks the whole machine still waits
  int32_t pps = 0;     // next floating text of the ring

  lv::Random& rng;
  zhandou& zd;  // the battle it plays

  // ---- Turn loop ---------------------------------------------------------------------------
  // One step of the battle, the whole of what one fixed tick does. A faster battle calls it
  // several times per tick; nothing else in a step depends on the tick.
  void FixedUpdate();
  void add_huihe();  // round-start effects of both sides

  // ---- Normal attack and damage ----------------------------------------------------------
  void akt_pg(int32_t sid, const std::vector<int32_t>& e_sz, int32_t wid);
  // One hit of a normal attack (sty 0) or a skill (sty 1) by A on T, as both play it: the
  // damage taken and counted, the after-hit rules, the hit pulse, bars and energy, the fade of a
  // fallen target, the floating number and the log. Returns the damage.
  int32_t daji(shuxing_obj& A, shuxing_obj& T, float add_sh, int32_t sty);
  // The close of every action: the banner with the action's name and the log flushed.
  void xingdong_jieshu(const std::string& name);
  int32_t ret_sh(const shuxing_obj& sub, const shuxing_obj& tar, float add_sh);
  // Final damage of one hit (sty 0 normal attack, 1 skill); changes statuses and the attacker's
  // hp, not the target's.
  int32_t return_zs(int32_t sh, shuxing_obj& zs_obj, shuxing_obj& zs_tar, int32_t sty);
  // After the damage was taken: the target's new hp (execute, death save).
  float return_jiesuanzhihou(shuxing_obj& zs_sub, shuxing_obj& zs_obj, int32_t sty);

  // ---- Skills ------------------------------------------------------------------------------
  void jineng_atk(int32_t sid, std::vector<int32_t> e_sz, int32_t wid);

  // ---- Statuses, death and revival -----------------------------------------------------
  static int32_t return_id(const shuxing_obj& obj_dis, int32_t id);
  static std::vector<int32_t> return_id_sz(const shuxing_obj& obj_dis, int32_t id);
  void zhuangtai_delet(std::vector<shuxing_obj>& juese);
  void zhuangtai_dis(const shuxing_obj& obj_dis, lv::Control* but_dis);
  static int32_t ret_minhp(const std::vector<shuxing_obj>& ls_sz);
  static int32_t ret_dead(const std::vector<shuxing_obj>& ls_sz);
  void fuhuo(shuxing_obj& jobj, float addhp);

  // ---- Log and presentation --------------------------------------------------------------
  void rizhi_shuaxin();
  void text_pp(int32_t s, const std::string& sh, int32_t ls_wid, int32_t sty);
  static void panel_transform_dis(lv::Control* obj, int32_t sz);
  static void panel_image_dis(lv::Control* obj, int32_t sz);

  // ---- Helpers shared by the parts above -------------------------------------------------
  // Star tier of the turn loop and the normal-attack passives: 0 up to index 5, 1 to 9, 2 beyond.
  static int32_t xing_tier(int32_t xingxing) { return canshu::xing_tier(xingxing); }
  // Float to int toward zero; NaN gives 0 and values beyond int32 saturate.
  static int32_t jieduan(float v);
  static lv::Control* danwei_view(int32_t wid);     // the view of a battle slot, or null
  shuxing_obj* danwei(int32_t wid) const;           // the unit of a battle slot, or null
  static std::string mingzi(const shuxing_obj& u);  // hero name, "" for an unknown hero
  static std::string zhenying_mingzi(const shuxing_obj& u);  // the name in its side's log colour
  void xueliang_dis(const shuxing_obj& u);  // hp bar
  void nengliang_dis(const shuxing_obj& u);  // energy bar
  void shouji(const shuxing_obj& u);         // hit pulse
  void xiaoshi(const shuxing_obj& u);        // fade-out of a fallen unit
  void jineng_name_dis(const std::string& name);  // the action-name banner
  // Appends a new status to u and redraws its badges.
  void add_zhuangtai(shuxing_obj& u, const zhuangtai& z);
  void remove_zhuangtai(shuxing_obj& u, int32_t index);
  void zhuangtai_dis(const shuxing_obj& u) { zhuangtai_dis(u, danwei_view(u.wid)); }
  int32_t roll() { return rng.range(1, 101); }  // uniform 1 to 100

  // Lifecycle as a behaviour of the battle screen.
  const char* type_name() const override { return "battle"; }
  void fixed_tick() override { FixedUpdate(); }
  std::unique_ptr<lv::Behaviour> clone() const override { return std::make_unique<battle>(*this); }

 private:
  // Whether the battle in zd can be played without reading outside a list; logs why not.
  bool jiancha() const;
  void jujue();  // refuses the battle in zd: logged, ended as a loss, pursuits dropped
  void zhunbei_xingdong();  // "chushihua"
  void tuijin();            // "start"
  void jieshu();            // "attact"
  void xia_yige();          // next actor in the turn order
  void xin_huihe();         // the turn order wrapped

  static std::vector<shuxing_obj> kong_sz;
};
