#pragma once
// The main screen controller: owns the running game, its seven save records and every control
// of the screen (through the view slot arrays). Each feature's methods are declared in their own
// section here and defined in a source file of that feature's room.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/beifen.h"
#include "core/records.h"
#include "engine/control.h"
#include "engine/host.h"
#include "services/age_verification.h"
#include "services/rewarded_video.h"
#include "shell/slots.h"

namespace lv {
class RecyclingList;
}

class zhuye {
 public:
  explicit zhuye(lv::Host& host);
  ~zhuye();

  lv::Host& host;

  // ---- Fields several features share; a feature's own state is in its section below ------
  std::shared_ptr<services::AdLoader> adNative;       // created on first use
  std::shared_ptr<services::RewardVideoAd> rewardAd;  // the loaded ad; guarded by fuwu_bd's lock
  static std::thread::id mainThreadId;

  std::vector<lv::Control*> arry_but, arry_image, arry_text, funqin_sz;  // the scene's slots; reach them by name

  std::vector<lv::Control*> list_button_ditu;             // map node buttons
  std::vector<lv::Control*> list_button_wupin;            // bag cards
  std::vector<lv::Control*> list_button_candan;           // the five tab panels
  std::vector<lv::Control*> list_button_juese;            // hero tab cards
  std::vector<lv::Control*> list_button_zhoahuan;         // summon result cards
  std::vector<lv::Control*> list_button_shangdian;        // shop offers
  std::vector<lv::Control*> list_button_juese_xz;         // lineup chooser cards
  std::vector<lv::Control*> list_button_juese_jt;         // altar cards
  std::vector<lv::Control*> list_button_shengxing_xz;     // star-up chooser cards
  std::vector<lv::Control*> list_button_nongtian_caidan;  // the town tab's four menu buttons
  std::vector<lv::Control*> list_button_nongtian_sz;      // farm plot rows
  std::vector<lv::Control*> list_button_chengjiu_sz;      // achievement rows
  std::vector<lv::Control*> list_image_wenyao_sz;         // emblem chooser cards
  std::vector<lv::Control*> list_image_chengzhen_sz;      // the town tab's four pages
  std::vector<std::string> list_xinxi_sz;                 // message feed lines, oldest first
  std::vector<lv::Control*> texts_list;                   // pool of pop-up notices
  std::vector<juese> p_juese_sz;  // scratch heroes: the class filter's result, the star-up candidates
  std::vector<int32_t> juese_id_sz;  // ids of the heroes on the hero cards, in card order
  std::vector<int32_t> shengxing1, shengxing2, shengxing3;  // heroes chosen for the three star-up slots
  int32_t juese_int = 0;   // the selected hero, as an index into juese_data.juese_sz
  int32_t chakan_int = 0;  // class filter of the owned-hero list: 0 all, k class k - 1
  int32_t beibao_int = 0;  // bag page: 1 while it shows emblems

  // The seven save records as loaded.
  MyData data;
  wupin_data wp_data;
  nongtian_data nongtian_sz;
  std::optional<::juese_data> juese_data;  // absent until a starter is chosen
  time_data tima_data;
  ::zhuangbei_data zhuangbei_data;
  ::shangdian_data shangdian_data;

  int32_t candan_int = 2;         // the bottom tab shown; 2 is the map
  int32_t ditu_xq_int = 0;        // map node tapped last
  int32_t wp_zb_int = 0;          // the bag entry selected
  int32_t tijian_int = 0;         // hero card tapped last; in the gallery, the catalogue id shown
  int32_t saodang_time = 0;       // world time of the last sweep
  int32_t juese_chakan_int = 0;   // hero tab: 0 owned heroes, 1 the gallery
  bool shiming = false;  // age verification runs
  static bool callbackOnMainThread;  // how the ad service delivers its callbacks

  // ---- Shell: view helpers, red dots, feed, notices (shell/) -----------------------------
  // A view slot by its name in shell/slots.h, or null when the scene has none there. Every
  // helper below accepts null.
  lv::Control* button(slot::Button s) const { return slot_at(arry_but, s.n); }
  lv::Control* image(slot::Image s) const { return slot_at(arry_image, s.n); }
  lv::Control* text(slot::Text s) const { return slot_at(arry_text, s.n); }
  lv::Control* container(slot::Container s) const { return slot_at(funqin_sz, s.n); }

 private:
  // Slot n of one slot array. Only the named accessors above reach it, so a bare slot number
  // does not compile outside this class.
  static lv::Control* slot_at(const std::vector<lv::Control*>& v, int n);

 public:
  // Sets text child k of c (k = 0: c's own text when c is a text); nothing when absent.
  static void set_text(lv::Control* c, int k, const std::string& s);
  static void set_picture(lv::Control* c, int k, const std::string& pic);  // image child k
  void panel_dis(lv::Control* b, int on);
  void panel_image_dis(lv::Control* im, int on);
  void panel_text_dis(lv::Control* t, int on);
  void panel_input_dis(lv::Control* in, int on);
  void ren_dis(lv::Control* b, int on);
  void heibai(lv::Control* b, int look);
  // The selector mark alone: where the grey look also means "not available", the page shown says
  // which selector is current.
  void xuanbiao_dis(lv::Control* b, bool on);
  void chushihua_red();
  void chushihua_yanse();
  void add_xinxi_dis(const std::string& line);
  void text_dis_f(const std::string& message);
  // A redrawn list in a scroll view: back to its top, or kept where it was but not past its end.
  void liebiao_gundong(lv::Control* box, bool top);

  // ---- Shell: one panel reads at a time (shell/panel_layers.cpp) --------------------------
  struct Mianban {
    lv::Control* panel;
    std::vector<size_t> order;         // its place in the drawing order
    std::vector<lv::Control*> ribbon;  // its title ribbon, title and close mark
  };
  void mianban_zhunbei();
  const Mianban* dingceng_mianban();  // the topmost open panel, or null
  // After `changed` was shown or hidden: the topmost open panel shows its ribbon and close
  // mark, every open panel beneath it hides them.
  void mianban_cengci(lv::Control* changed);
  void ye_qiehuan(lv::Control* im);  // after image `im` was shown: a new page of a panel?
  // The height nearest `base` at which a notice, reaching `below` under it and `above` over it
  // as it floats, covers no word or button of the topmost open panel; where none is free, the
  // height at which it covers the least of them.
  float tishi_weizhi(float base, float below, float above);
  void tishi_gengxin();    // puts the notices' layer at that height for the topmost open panel
  struct {
    std::vector<Mianban> mianban_sz;  // every panel of the scene, found on first use
    float tishi_jizhun = 0;           // the notices' layer's own height in the scene
    bool tishi_jizhun_you = false;    // that height is known
  } mianban_zt;

  // ---- Shell: command table and generated controls (shell/) -----------------------------
  void bangding_anniu();     // wires the fixed commands
  // The button of each fixed command, row by row (null where this scene has none).
  std::vector<lv::Control*> command_buttons();
  void chushihua_kongjian();  // creates the generated control lists and wires them
  // The long lists (hero tab, bag, lineup and star-up choosers, altar, farm, emblem chooser) are
  // recycling lists in their container, made there once: the list, if this scene has it; n
  // entries, those in sight bound afresh; entry i's card while it is in sight, else null.
  lv::RecyclingList* liebiao(slot::Container box) const;
  void liebiao_tian(slot::Container box, size_t n);
  lv::Control* liebiao_kapian(slot::Container box, size_t i) const;

  // ---- Core: start-up, tick, reset (core/) -----------------------------------------------
  void Start();
  void FixedUpdate();
  void chushihua();
  void reload_chishu();
  void reload_time();
  void reload();
  void reload_wp();
  void reload_juese();
  void reload_nongtian();
  void reload_zhuangbei();
  void reload_shangdian();
  void time_dis();
  void ditu_daojishi();  // each counted second: the current map's refresh countdown
  void nongtian_bu();    // each counted second: the farm's progress bar and harvest
  void shouhuo();        // the farm harvest
  void chongkai();
  struct {
    int32_t int_50 = 0;     // ticks since the last counted second (fifty make one)
    int32_t nt_int_10 = 0;  // counted seconds since the last farm harvest (ten make one)
  } shizhong_zt;
  void reload_youxi();  // the game as the save files hold it, shown from the map tab

  // ---- Core: backups, export and import (core/beifen_caozuo.cpp) --------------------------
  // The rotating backups are made from the records in memory, so each is whole and consistent.
  CundangBao beifen_kuaizhao() const;
  // Into the oldest writable slot, now; false (with why) when no slot took it. True with
  // nothing written before a starter is chosen.
  bool beifen_baocun(std::string* why = nullptr);
  beifen::Caoji& beifen_ji();     // the slots, known from one look at start
  void beifen_jishi();            // each counted second: a backup every five minutes of play
  void beifen_dis();              // the reset panel's list, newest first
  void beifen_xuanze(int32_t k);  // row k of the list: asks before restoring it
  void daochu_cundang();
  void daoru_cundang();           // checks the export file whole, then asks
  void beifen_queren();           // the confirmation: replaces the game with the chosen save
  struct {
    int32_t beifen_miao = 0;                      // counted seconds since the last backup
    std::vector<int32_t> beifen_hang;             // reset panel list row -> backup slot
    std::optional<CundangBao> beifen_daiding;     // the save the confirmation would restore
    std::shared_ptr<beifen::Caoji> beifen_caoji;  // the slots as known; shared with the writer's thread
  } beifen_zt;

  // ---- Shell: the top bar's resources (shell/top_bar.cpp) ---------------------------------
  void ziyuan_dis();  // crystals, gold and experience, through int_str; each tick, when they change

  // ---- Shell: the Back key and the app's lifecycle (shell/back_key.cpp) -------------------
  // Closes the topmost open panel the way the player would, or asks whether to quit.
  void fanhui();
  // Sent to the background or about to be stopped: every record is written.
  void baocun_quanbu();

  // ---- Economy: inventory (economy/) -----------------------------------------------------
  void add_wupin(int32_t wid, int64_t count);
  int64_t wupin_count(int32_t wid);
  void wupin_jian(int32_t wid, int32_t count);

  // ---- Economy: the bag (economy/beibao.cpp) ----------------------------------------------
  void wupin_dis();
  void wupin_click(int32_t sz);
  void wupin_sy();
  void wupin_tian(lv::Control& card, size_t i);  // card i in item mode

  // ---- Heroes: emblems in the bag (heroes/wenyao_beibao.cpp) -----------------------------
  void zhuangbei_dis();
  void zhuangbei_tian(lv::Control& card, size_t i);  // card i in emblem mode

  // ---- Economy: shop (economy/) ----------------------------------------------------------
  void shangdian_shuaxin();
  void shangpin_dis();
  void shangdian_click(int32_t sz);
  static int64_t ret_jiage(const shangpin& o);  // an offer's price in crystals, before the free first offer
  int32_t ret_zhekou();

  // ---- Economy: farm (economy/nongtian.cpp) ---------------------------------------------
  void tian_dis();
  void chuangjian_nt(int32_t sz);
  void chuangjian_send();
  void nongtian_shengji(int32_t sz);
  int32_t sheng1ji(int32_t sz);
  void zhineng_shengji();
  void nongtian_click(int32_t sz);
  int32_t nongtian_max() const;  // the level no plot may pass: 30 plus the farm stones used
  void nongtian_wenzi(lv::Control* b, const nongtian& t);  // a plot row's four texts and icon
  void nongtian_zongji();  // the farm's gold and experience per harvest on text 44
  void nongtian_tian(lv::Control& row, size_t i);  // the farm list's row for plot i
  void nongtian_jiancha();  // after loading: plot levels from a damaged save back into range
  struct {
    int32_t chuangjian_int = 0;  // yield of the plot being built: 0 gold, 1 experience
  } nongtian_zt;

  // ---- Economy: achievements (economy/chengjiu.cpp) --------------------------------------
  bool chengjiu_heibai(int32_t i);
  void chengjiu_dis();
  void chengjiu_click(int32_t i);
  int64_t chengjiu_jindu(int32_t i);          // progress of achievement i
  int64_t chengjiu_mubiao(int32_t i) const;   // its next target: step times the next tier
  struct {
    std::vector<bool> chengjiu_liang;  // per row: drawn claimable at the last redraw
  } chengjiu_zt;

  // ---- Adventure: maps and map view (adventure/) -----------------------------------------
  // The initial fill of catalogue map i (start-up appends one per missing record).
  ditu xin_ditu(int32_t i);
  void add_ditu_wp(ditu& d, int32_t wid, int32_t shuliang, int32_t geshu, const std::string& name);
  void add_ditu_zb(ditu& d, int32_t geshu, const std::string& name);
  void add_ditu_bat(ditu& d, int32_t geshu, const std::string& name, const std::vector<int32_t>& bat_sz);
  void chongzai_ditu();  // refills the current map and writes save.json
  void ditu_weihu();     // map upkeep: prune spent nodes, start or finish the countdown
  void qiehuan_ditu(int32_t sz);
  int32_t re_max_ditu();
  static void ditu_xj_jian(::ditu_xj& x);  // takes one collection from a node
  // The current map; a ditu_in outside the list is brought back to 0. Null only with no maps.
  ditu* dangqian_ditu();
  void ditu_dis();
  struct {
    std::vector<int32_t> ditu_weizhi;  // trail place of each node of the map last drawn, kept until it refills
    int32_t ditu_weizhi_ditu = -1;     // the map those places belong to
  } ditu_zt;
  void ditu_click(int32_t sz, int32_t dian);

  // ---- Adventure: hero stats (adventure/shuxing_jisuan.cpp) -----------------------------
  // A combatant from a hero record: sty 0 the player's (with this controller's inscriptions
  // and emblems), 1 an enemy. The type is battle/shuxing_obj.h.
  struct shuxing_obj shuxing_jisuan(const juese& jobj, int32_t sty) const;
  static int32_t leveltoxingxing(int32_t sz);

  // ---- Adventure: battle set-up, settlement and sweep (adventure/) -----------------------
  void jinruzhandou();
  void ditu_bat_chushihua();
  void jiesuan(int32_t sz);
  void ditu_shengyu_dis();  // on the result panel: what the won map still holds
  void saodang_dis();  // the sweep button: opens the sweep dialog with the texts for the sweep right
  void saodang();
  void sandang_send(int32_t dint, float i);
  void saodang_huizong();  // the sweep's one closing feed line
  // What the sweep under way has brought so far, and how many of its steps are still to run.
  struct Saodang_shouhuo {
    std::map<int32_t, int64_t> wupin;  // item id -> amount
    int64_t wenyao = 0;                // emblems
    int32_t shengyu = 0;               // steps still to run
  };
  struct {
    // Sweep steps carry the round they belong to; the full reset starts a new one, so steps of
    // a sweep begun before it never run on the fresh save.
    int32_t saodang_lun = 0;
    Saodang_shouhuo saodang_shouhuo;  // the sweep under way
  } saodang_zt;
  struct {
    int32_t zhandou_ditu = -1, zhandou_jiedian = -1;  // the map and node a map battle was started from; settlement spends that node
  } zhandou_zt;

  // ---- Adventure: battle speed (adventure/zhandou_beisu.cpp) ------------------------------
  // Battle steps per fixed tick (1, 2 or 4), remembered in its own file in the data directory.
  int32_t zhandou_beisu = 1;
  void reload_beisu();   // at start-up: the speed last chosen; a missing or damaged file gives 1
  void beisu_qiehuan();  // the battle screen's speed button: the next speed, written at once
  void beisu_dis();      // the button's label

  // ---- Heroes: roster and lineup (heroes/) -----------------------------------------------
  void xuanze_juese(int32_t sz);
  void candai_dis(int32_t sz);
  void heibai_sz(const std::vector<lv::Control*>& but_sz, int32_t sb);
  void shangzhen_dis();
  void shangzhen_click(int32_t sz);
  void shangzhen_tian(lv::Control& card, size_t i);  // the lineup chooser's card for entry i
  void qingkong_shangzhen();
  void juese_dis();
  void juese_dis_all(int32_t sz);
  void juese_tujian();
  void juese_yongyou_anniu();  // back to the owned heroes
  void juese_tujian_anniu();   // the gallery
  static int Compare_juese(const juese& x, const juese& y);
  int32_t ret_juese_sz(int32_t jid);
  // The owned hero a lineup place names; a stale id falls back to the first owned hero.
  const juese* shangzhen_juese(int32_t id) const;
  void juese_lie_dingbu();  // scrolls the hero tab's list back to its top
  void juese_lie_tian(lv::Control& card, size_t i);  // the hero tab's card for entry i
  // What the hero tab's cards show, and how they were chosen.
  struct {
    std::vector<juese> juese_lie_sz;  // the heroes the cards show, in order (the gallery: none)
    int32_t juese_lie_moshi = -1;     // 0 every owned hero, 1..5 one class, 6 the gallery, -1 nothing yet
  } juese_lie_zt;

  // ---- Heroes: detail panel, levelling, star-up, summoning (heroes/) ---------------------
  void juese_click(int32_t sz);
  void juese_xq_dis();
  void jineng_chakan(int32_t sz);
  void juese_tuibian(int32_t sbz);
  void shengji();
  // Levels the hero on view up to n times by shengji's rule, stopping at the first refusal;
  // kDaoShangxian means as many as her level cap leaves (one at the cap, to be refused).
  void shengji_piliang(int32_t n);
  static constexpr int32_t kDaoShangxian = -1;
  const char* shengji_yiji(juese& h);  // one level, unsaved; the refusal's notice, or null
  static int32_t shengji_shangxian(const juese& h);             // the level cap of her stars
  static int32_t shengji_cishu(const juese& h, int32_t n);      // levels a batch of n would take
  static int64_t shengji_feiyong(const juese& h, int32_t n);    // their experience (and gold) cost
  void shengji_dis(const juese& h);  // the level-up buttons with their batches' costs
  static int32_t shengji_need_jy(int32_t sz);
  static int32_t shengji_need_jb(int32_t sz);
  void shengxing_xuanze(int32_t sz);
  void shengxing_click(int32_t sz);
  void shengxing_tian(lv::Control& card, size_t i);  // the star-up chooser's card for entry i
  void shengxing_start();
  struct {
    int32_t xuanze_button_int = 0;  // star-up slot whose chooser is open
  } shengxing_zt;
  void zhaohuan();
  void DelayOperation(int32_t i, int32_t jid, int32_t xingxing);
  void zhaohuan_dis();
  void zhaohuan_shengji();
  void juese_gm();
  // The selected hero: found again by its id (re-sorts move it), with juese_int kept in step;
  // null when no owned hero has that id any more.
  juese* xuanzhong_juese();
  int32_t xuanzhong_id = -1;

  // ---- Heroes: the town tab's pages (heroes/chengzhen.cpp) --------------------------------
  void chengzhen_dis(int32_t sz);  // page 0 farm, 1 achievements, 2 inscriptions, 3 altar

  // ---- Services: rewarded video and age verification (services/) -------------------------
  // Given by the host before Start(); either may be absent, and then its feature does nothing.
  std::shared_ptr<services::RewardedVideoService> ad_sdk;
  std::shared_ptr<services::AgeVerificationService> shiming_sdk;
  std::string ad_code_id;         // the placement's nine digits
  std::string shiming_client_id;  // the game's 18-character client identifier
  // Lets service callbacks, from any thread, find this controller while it lives.
  std::shared_ptr<struct fuwu_bangding> fuwu_bd;
  void callbackmethod(bool success, const std::string& message);
  void kan_gg();
  void LoadRewardAd(const std::string& slot);
  std::shared_ptr<services::AdLoader> ad_loader();
  void ShowRewardAd();
  void ad_zhuangtai(const std::string& line);  // the status line, on the main thread only
  void shiming_fun();
  void shiming_jieguo(const services::AgeCheckResult& r);
  void shiming_cuowu(const std::string& message);

  // ---- Heroes: awakening (heroes/juexing.cpp) ---------------------------------------------
  static int32_t juexing_shangxian(int32_t xingxing);  // highest awakening at a star index
  void juexing_shuaxin();
  void juexing_xq();
  void juexing_send();

  // ---- Heroes: emblems (heroes/wenyao_*.cpp) ----------------------------------------------
  void add_ditu_wenyao();
  int32_t ret_wenyao_tf(int32_t sz);
  void get_xiangqian(int32_t wz);
  void wenyao_xiangqian(int32_t sz);
  void wenyao_xz_tian(lv::Control& row, size_t i);  // the socket chooser's row for entry i
  void xiezai_wenyao();
  void chongzhu_wenyao();
  void wenyaohecheng_dis();
  void yijiantianjia();
  void hecheng_wenyao();
  struct {
    int32_t wenyao_int = 0;  // socket whose chooser is open
    int32_t isz_int = 0;     // emblems laid in the merge slots, 0 to 5
    int32_t iii_int = 0;     // quality of the emblems laid there
    // The emblems as the socket chooser shows them (best first), by place in the saved list:
    // the chooser orders its view, never the record.
    std::vector<int32_t> wenyao_xz_sz;
  } wenyao_zt;

  // ---- Heroes: inscriptions (heroes/mingwen.cpp) ------------------------------------------
  void mingwen_dis();
  void mingwen_click(int32_t sz);
  void mingwen_send();
  struct {
    int32_t mingwen_int = 0;  // inscription kind shown in the detail panel
  } mingwen_zt;

  // ---- Heroes: altar (heroes/jitan.cpp) ---------------------------------------------------
  void jitan_dis();
  void jitan_click(int32_t sz);
  void jitan_tian(lv::Control& card, size_t i);  // the altar's card for entry i
  void jitan_xz();
  void jitan_cs();
  struct {
    std::vector<juese> juese_jt;  // the heroes the altar lists, in card order
  } jitan_zt;
};
