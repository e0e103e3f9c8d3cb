// A player's first steps, played by the game itself headless and told as scenes: a new game, a
// starter, every node of the first map, the lineup from its battle node, the fight, the result,
// and on to map 1; the town, bag and shop; then an experience plot, the items of map 1, map 0
// cleared again until ten contracts are held, harvest packs, a summon of ten, the starter
// levelled, a star-up with chosen materials, a skill, inscriptions, and map 1 won. The game and
// its screenshots: tests/shell/headless_game.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/globe.h"
#include "catalogue/wupin_id.h"
#include "shell/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Journey : HeadlessGame {
  Journey() : HeadlessGame("journey", 11) {}

  // False: the scripts run without their screenshots, as when a later part of the story plays
  // the scenes before it again. A screenshot changes nothing in the game, so the saves come out
  // the same.
  bool shots = true;
  bool play(const std::string& name, const std::string& script) const {
    if (shots) return HeadlessGame::play(name, script);
    std::istringstream in(script);
    std::string kept, line;
    while (std::getline(in, line))
      if (line.rfind("shot ", 0) != 0) kept += line + "\n";
    return HeadlessGame::play(name, kept);
  }
};

// The dump entry of a view slot or of a list entry.
const json& entry(const json& dump, const std::string& kind, int slot) {
  for (const json& e : dump)
    if (e.value("kind", "") == kind && e.contains("slot") && e["slot"] == slot) return e;
  static const json none = json::object();
  return none;
}
const json& listed(const json& dump, const std::string& list, int index) {
  for (const json& e : dump)
    if (e.value("list", "") == list && e["index"] == index) return e;
  static const json none = json::object();
  return none;
}
std::string first_text(const json& e) { return e.contains("texts") && !e["texts"].empty() ? e["texts"][0] : ""; }

// Taps that collect every item node of map m as saved, from the trail's first node on.
std::string collect_all(const json& save, int m) {
  std::string walk;
  for (const json& x : save["ditu_sz"][m]["ditu_xj"])
    if (x["battle"] != 1)
      for (int t = 0; t < x["geshu"].get<int>(); ++t) walk += "click list_button_ditu 0\ntick 2\n";
  return walk;
}

int64_t count_of(const json& wupin, int wid) {
  for (const json& w : wupin["wupin_sz"])
    if (w["wid"] == wid) return w["count"].get<int64_t>();
  return 0;
}

// The hero tab's card order: highest level first, then more stars, higher catalogue id, newer.
std::vector<json> card_order(const json& juese) {
  std::vector<json> sz(juese["juese_sz"].begin(), juese["juese_sz"].end());
  const auto key = [](const json& h) {
    return std::tuple(h["level"].get<int>(), h["xingxing"].get<int>(), h["jid"].get<int>(), h["id"].get<int>());
  };
  std::stable_sort(sz.begin(), sz.end(), [&](const json& a, const json& b) { return key(a) > key(b); });
  return sz;
}

// The story, scene by scene: each plays on from the saves the scene before it left, and hands
// on what the next one checks against.
struct Story {
  Journey j;
  std::map<int, int64_t> gained;  // what the first map's items gave
  std::map<int, int64_t> held;    // the bag as last read
  int bag_at = -1;                // the crystal bag's place in the bag
  int64_t contracts = 0;          // contracts of light held before the summon
  json roster;                    // the heroines after the summon

  // A new game: a starter, every item node of map 0, the lineup from its battle node, the fight,
  // the result, and on to map 1.
  void new_game_and_the_first_map() {
    ASSERT_TRUE(fs::exists(j.bin)) << "no game at " << j.bin;

    ASSERT_TRUE(j.play("start", "tick 5\n"
                                "shot " + j.shot("01-starter") + "\n"
                                "click button starter_1\n"
                                "tick 5\n"
                                "shot " + j.shot("02-map0") + "\n"));
    const json map0 = j.save("save.json")["ditu_sz"][0]["ditu_xj"];
    ASSERT_EQ(map0.size(), 6u);
    ASSERT_EQ(map0.back()["battle"], 1);

    // Collect from the trail's first node until only the battle node is left; the nodes behind a
    // spent one keep their places, so the same button is always the next one on the trail.
    std::string walk;
    for (size_t i = 0; i + 1 < map0.size(); ++i)
      for (int t = 0; t < map0[i]["geshu"].get<int>(); ++t) {
        walk += "click list_button_ditu 0\ntick 2\n";
        gained[map0[i]["wid"].get<int>()] += map0[i]["shuliang"].get<int64_t>();
      }
    ASSERT_TRUE(j.play("journey", walk +
                                      "shot " + j.shot("03-collected") + "\n"
                                      "dump " + j.dump("collected") + "\n"
                                      "click list_button_ditu 0\n"
                                      "tick 2\n"
                                      "shot " + j.shot("04-lineup") + "\n"
                                      // The starter stands in the lineup already: the fight starts at once.
                                      "shot " + j.shot("05-placed") + "\n"
                                      "dump " + j.dump("placed") + "\n"
                                      "click button fight\n"
                                      "tick 150\n"
                                      "shot " + j.shot("06-battle") + "\n"
                                      "wait 150\n"
                                      "shot " + j.shot("07-result") + "\n"
                                      "dump " + j.dump("result") + "\n"
                                      "click button result_panel\n"
                                      "tick 2\n"
                                      "click button direction_0\n"
                                      "tick 2\n"
                                      "shot " + j.shot("08-map1") + "\n"
                                      "dump " + j.dump("map1") + "\n"));

    const json collected = Journey::read(j.dump("collected"));
    EXPECT_EQ(listed(collected, "list_button_ditu", 0)["shown"], true);
    EXPECT_EQ(first_text(listed(collected, "list_button_ditu", 0)), "进入战斗");
    EXPECT_EQ(listed(collected, "list_button_ditu", 1)["shown"], false);
    const json items = j.save("wupin.json");
    for (const json& w : items["wupin_sz"]) held[w["wid"].get<int>()] = w["count"].get<int64_t>();
    for (auto [wid, n] : gained) EXPECT_EQ(held[wid], n) << "item " << wid;

    const json placed = Journey::read(j.dump("placed"));
    EXPECT_EQ(entry(placed, "button", 21)["shown"], true);
    EXPECT_EQ(first_text(entry(placed, "image", 2)), "Lv.2");
    EXPECT_EQ(j.save("juese.json")["shangzheng"][0], 0);

    const json result = Journey::read(j.dump("result"));
    EXPECT_EQ(entry(result, "button", 28)["shown"], true);
    EXPECT_EQ(first_text(entry(result, "text", 14)), "胜利");
    EXPECT_EQ(first_text(entry(result, "text", 15)), "恭喜你胜利啦,清空地图,可以刷新本地图哦");
    const json& row = entry(result, "image", 19);
    EXPECT_EQ(row["shown"], true);
    EXPECT_EQ(row["texts"][1], "MVP");
    EXPECT_EQ(row["images"][1], "juese/1");
    const json cleared = j.save("save.json")["ditu_sz"][0];
    EXPECT_EQ(cleared["shuaxin_cs"], 1);  // won and emptied: refilled at once
    EXPECT_EQ(cleared["ditu_xj"].size(), 6u);

    const json map1 = Journey::read(j.dump("map1"));
    EXPECT_EQ(entry(map1, "button", 28)["shown"], false);
    EXPECT_EQ(first_text(entry(map1, "button", 23)), "勇者之路");
    EXPECT_EQ(first_text(entry(map1, "text", 13)), "勇者之路");
    EXPECT_EQ(listed(map1, "list_button_ditu", 6)["shown"], true);  // six items and a battle
    if (j.shots) {
      for (const char* s : {"01-starter", "02-map0", "04-lineup", "06-battle", "07-result", "08-map1"})
        EXPECT_GT(fs::file_size(j.shot(s)), 1000u) << s;
    }
  }

  void the_town() {
    // The town: the cleared map and the starter's level pay their first tiers (two building
    // stones among them); a gold plot is built, pays, is upgraded and pays double.
    ASSERT_TRUE(j.play("town", "click button tab_town\n"
                               "tick 2\n"
                               "click list_button_nongtian_caidan 1\n"
                               "tick 2\n"
                               "shot " + j.shot("09-achievements") + "\n"
                               "click list_button_chengjiu_sz 2 child 1\n"
                               "tick 2\n"
                               "click list_button_chengjiu_sz 1 child 1\n"
                               "tick 2\n"
                               "shot " + j.shot("10-claimed") + "\n"
                               "click list_button_nongtian_caidan 0\n"
                               "tick 2\n"
                               "click button farm_create_gold\n"
                               "tick 2\n"
                               "shot " + j.shot("11-build") + "\n"
                               "click button farm_create_confirm\n"
                               "wait 10.5\n"
                               "shot " + j.shot("12-harvest") + "\n"
                               "click list_button_nongtian_sz 0 child 1\n"
                               "wait 10\n"
                               "shot " + j.shot("13-upgraded") + "\n"
                               "wait 20\n"
                               "click list_button_nongtian_caidan 1\n"
                               "tick 2\n"
                               "click list_button_chengjiu_sz 0 child 1\n"
                               "tick 2\n"
                               "shot " + j.shot("14-online") + "\n"));
    const json farm = j.save("nongtian.json");
    ASSERT_EQ(farm["nongtian_sz"].size(), 1u);
    EXPECT_EQ(farm["nongtian_sz"][0]["level"], 2);
    EXPECT_EQ(farm["nongtian_sz"][0]["style"], 0);
    EXPECT_EQ(farm["chengjiu_sz"], json::parse("[2, 2, 2]")) << "one tier each: 200 hours, level 1, a map cleared";
    held.clear();
    bag_at = -1;
    const json after = j.save("wupin.json")["wupin_sz"];
    for (size_t i = 0; i < after.size(); ++i) {
      held[after[i]["wid"].get<int>()] = after[i]["count"].get<int64_t>();
      if (after[i]["wid"] == wupin_id::crystal_bag) bag_at = static_cast<int>(i);
    }
    EXPECT_EQ(held[wupin_id::building_stone], gained[wupin_id::building_stone] + 2 - 1) << "the map achievement's stones, one built on";
    EXPECT_EQ(held[wupin_id::gold], gained[wupin_id::gold] + 1000 - 1000 + 3 * 2000) << "a harvest, the upgrade, three harvests at level 2";
    ASSERT_GE(bag_at, 0);
    EXPECT_EQ(held[wupin_id::crystal_bag], gained[wupin_id::crystal_bag] + 1);
  }

  void the_bag_and_the_shop() {
    // The bag and the shop: the crystal bag is opened, the free offer and a paid one are bought.
    const json shop = j.save("shangdian.json");
    ASSERT_TRUE(j.play("spend", "click button tab_bag\n"
                                "tick 2\n"
                                "shot " + j.shot("15-bag") + "\n"
                                "click list_button_wupin " + std::to_string(bag_at) + "\n"
                                "tick 2\n"
                                "shot " + j.shot("16-item") + "\n"
                                "click button item_use\n"
                                "tick 2\n"
                                "click button shop_open\n"
                                "tick 2\n"
                                "shot " + j.shot("17-shop") + "\n"
                                "click list_button_shangdian 0\n"
                                "tick 2\n"
                                "click list_button_shangdian 1\n"
                                "tick 2\n"
                                "shot " + j.shot("18-bought") + "\n"
                                "tap 958 200\n"  // the close mark
                                "tick 2\n"
                                "click button tab_heroes\n"
                                "tick 2\n"
                                "shot " + j.shot("19-heroes") + "\n"
                                "click button tab_summon\n"
                                "tick 2\n"
                                "shot " + j.shot("20-summon") + "\n"));
    const json spent = j.save("shangdian.json");
    EXPECT_EQ(spent["sp_sz"][0]["shuliang"], 4);
    EXPECT_EQ(spent["sp_sz"][1]["shuliang"], 4);
    const json& paid = spent["sp_sz"][1];
    globe::chushihua_wupin();
    const int64_t price = globe::wupin_gouzao_sz[paid["wid"].get<int>()].jiage * paid["zhekou"].get<int64_t>() / 10;
    EXPECT_EQ(spent["shuijing"].get<int64_t>(), shop["shuijing"].get<int64_t>() + 200 * held[wupin_id::crystal_bag] - price);
    const json left = j.save("wupin.json");
    for (const json& w : left["wupin_sz"])
      if (w["wid"] == wupin_id::crystal_bag) {
        EXPECT_EQ(w["count"], 0);
      }
  }

  void an_experience_plot() {
    // The stone left over builds an experience plot, which pays while the maps are played.
    ASSERT_GE(count_of(j.save("wupin.json"), wupin_id::building_stone), 1);
    ASSERT_TRUE(j.play("exp-plot", "click button tab_town\ntick 2\nclick list_button_nongtian_caidan 0\ntick 2\n"
                                   "click button farm_create_exp\ntick 2\nclick button farm_create_confirm\ntick 2\nshot " + j.shot("21-exp-plot") + "\n"));
    ASSERT_EQ(j.save("nongtian.json")["nongtian_sz"].size(), 2u);
  }

  void maps_until_ten_contracts() {
    // Map 1's items, then map 0 again and again until ten contracts of light are held. Each run
    // takes its own seed, as a long session would draw different refills.
    j.seed = 20;
    ASSERT_TRUE(j.play("map1-items", "click button direction_0\ntick 2\n" + collect_all(j.save("save.json"), 1) +
                                         "shot " + j.shot("22-map1-collected") + "\n"));
    int clears = 0;
    for (int run = 0; count_of(j.save("wupin.json"), wupin_id::contract) < 10 && run < 40; ++run) {
      ++j.seed;
      const json save = j.save("save.json");
      const json& map0 = save["ditu_sz"][0];
      const std::string back = save["ditu_in"] == 0 ? "" : "click button direction_1\ntick 2\n";
      if (map0["ditu_xj"].empty()) {
        const int wait = std::max(0, map0["shuaxin_time"].get<int>() - j.save("time.json")["time"].get<int>()) + 1;
        ASSERT_TRUE(j.play("refill", back + "wait " + std::to_string(wait) + "\n"));
        continue;
      }
      ASSERT_TRUE(j.play("clear", back + collect_all(save, 0) + "click list_button_ditu 0\ntick 2\nclick button fight\n"
                                  "tick 5\nwait 60\ndump " + j.dump("clear") + "\nclick button result_panel\ntick 2\n"));
      EXPECT_EQ(first_text(entry(Journey::read(j.dump("clear")), "text", 14)), "胜利") << "clear " << clears;
      ++clears;
    }
    contracts = count_of(j.save("wupin.json"), wupin_id::contract);
    ASSERT_GE(contracts, 10) << "after " << clears << " clears of map 0";
  }

  void a_summon_of_ten() {
    // Ten at once, revealed one after another.
    const size_t before = j.save("juese.json")["juese_sz"].size();
    ASSERT_TRUE(j.play("summon", "click button tab_summon\ntick 2\nshot " + j.shot("23-summon-page") + "\n"
                                 "click button summon_ten\ntick 12\nshot " + j.shot("24-summon-revealing") + "\n"
                                 "wait 5\nshot " + j.shot("25-summoned") + "\ndump " + j.dump("summoned") + "\n"));
    roster = j.save("juese.json");
    ASSERT_EQ(roster["juese_sz"].size(), before + 10);
    EXPECT_EQ(count_of(j.save("wupin.json"), wupin_id::contract), contracts - 10);
    const json summoned = Journey::read(j.dump("summoned"));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(listed(summoned, "list_button_zhoahuan", i)["shown"], true) << i;
  }

  void the_harvest_packs() {
    // The harvest packs the maps gave: twenty harvests of both plots each.
    {
      const json bag = j.save("wupin.json");
      std::string open;
      for (size_t i = 0; i < bag["wupin_sz"].size(); ++i)
        if (bag["wupin_sz"][i]["wid"] == wupin_id::harvest_pack)
          for (int64_t k = bag["wupin_sz"][i]["count"].get<int64_t>(); k > 0; --k)
            open += "click list_button_wupin " + std::to_string(i) + "\ntick 2\nclick button item_use\ntick 2\n";
      ASSERT_TRUE(j.play("harvest-packs", "click button tab_bag\ntick 2\n" + open + "shot " + j.shot("26-packs-used") + "\n"));
      EXPECT_EQ(count_of(j.save("wupin.json"), wupin_id::harvest_pack), 0);
    }
  }

  void levels_and_a_star_up() {
    // As many levels for the starter as the gold and experience pay for.
    const json purse = j.save("wupin.json");
    int64_t jinbi = count_of(purse, wupin_id::gold), jinyan = count_of(purse, wupin_id::experience);
    int level = 0;
    for (const json& h : roster["juese_sz"])
      if (h["id"] == 0) level = h["level"];
    const int level0 = level;
    std::string level_ups;
    for (int64_t cost = int64_t{level} * level * 100; level < 100 && cost <= jinbi && cost <= jinyan;
         cost = int64_t{level} * level * 100) {
      jinbi -= cost;
      jinyan -= cost;
      ++level;
      level_ups += "click button level_up\ntick 1\n";
    }
    ASSERT_GT(level, level0 + 5) << "gold " << count_of(purse, wupin_id::gold) << ", experience " << count_of(purse, wupin_id::experience);
    json levelled = roster;
    for (json& h : levelled["juese_sz"])
      if (h["id"] == 0) h["level"] = level;

    // The starter's card, then a star-up of a hero whose three slots the roster can fill: the
    // starter if she can, else the first card that can. Materials are the first cards each slot offers.
    const std::vector<json> cards = card_order(levelled);
    const auto in_lineup = [&](int id) {
      for (const json& p : roster["shangzheng"])
        if (p == id) return true;
      return false;
    };
    static const int zhiye[15] = {1, 1, 4, 2, 4, 1, 2, 0, 1, 1, 3, 3, 4, 0, 1};
    const auto raisable = [&](const json& h) {
      const int x = h["xingxing"], jid = h["jid"];
      int same = 0, cls = 0, any = 0;
      for (const json& s : cards) {
        if (s["id"] == h["id"] || in_lineup(s["id"]) || s["xingxing"] != std::min(x, 4)) continue;
        if (s["jid"] == jid && same < 1) ++same;
        else if (zhiye[s["jid"].get<int>()] == zhiye[jid] && cls < 2) ++cls;
        else ++any;
      }
      return x == 3 && same >= 1 && cls >= 2 && any >= 1;
    };
    size_t starter = 0, raised = cards.size();
    for (size_t i = 0; i < cards.size(); ++i) {
      if (cards[i]["id"] == 0) starter = i;
      if (raised == cards.size() && raisable(cards[i])) raised = i;
    }
    if (raisable(cards[starter])) raised = starter;
    ASSERT_LT(raised, cards.size()) << "no hero of the roster can be raised: " << roster.dump();
    const int raised_id = cards[raised]["id"];
    ASSERT_TRUE(j.play("detail", "click button tab_heroes\ntick 2\nshot " + j.shot("27-heroes") + "\n"
                                 "click list_button_juese " + std::to_string(starter) + "\ntick 2\n"
                                 "shot " + j.shot("28-starter") + "\ndump " + j.dump("starter") + "\n"
                                 + level_ups + "shot " + j.shot("29-levelled") + "\n"
                                 "click button hero_detail_close\ntick 2\n"
                                 "click list_button_juese " + std::to_string(raised) + "\ntick 2\n"
                                 "click button detail_page_star_up\ntick 2\nshot " + j.shot("30-star-up") + "\n"
                                 "click button star_need_same_hero\ntick 2\nclick list_button_shengxing_xz 0\ntick 2\n"
                                 "shot " + j.shot("31-chooser") + "\nclick button star_chooser_close\ntick 2\n"
                                 "click button star_need_same_class\ntick 2\nclick list_button_shengxing_xz 0\ntick 2\n"
                                 "click list_button_shengxing_xz 1\ntick 2\nclick button star_chooser_close\ntick 2\n"
                                 "click button star_need_any_hero\ntick 2\nclick list_button_shengxing_xz 0\ntick 2\n"
                                 "click button star_chooser_close\ntick 2\nshot " + j.shot("32-chosen") + "\n"
                                 "dump " + j.dump("chosen") + "\nclick button star_up\ntick 2\n"
                                 "shot " + j.shot("33-raised") + "\n"
                                 "click button detail_page_attributes\ntick 2\nclick button skill_0\ntick 2\n"
                                 "shot " + j.shot("34-skill") + "\ndump " + j.dump("skill") + "\n"
                                 "click button skill_popup\ntick 2\nclick button hero_detail_close\ntick 2\n"));
    const json detail = Journey::read(j.dump("starter"));
    EXPECT_EQ(entry(detail, "button", 16)["shown"], true);
    EXPECT_EQ(first_text(entry(detail, "text", 2)), "Lv " + std::to_string(level0));
    const json chosen = Journey::read(j.dump("chosen"));
    EXPECT_EQ(entry(chosen, "button", 35)["texts"][1], "1/1");
    EXPECT_EQ(entry(chosen, "button", 36)["texts"][1], "2/2");
    EXPECT_EQ(entry(chosen, "button", 37)["texts"][1], "1/1");
    const json raised_roster = j.save("juese.json");
    EXPECT_EQ(raised_roster["juese_sz"].size(), roster["juese_sz"].size() - 4);
    for (const json& h : raised_roster["juese_sz"]) {
      if (h["id"] == raised_id) {
        EXPECT_EQ(h["xingxing"], 4);
      }
      if (h["id"] == 0) {
        EXPECT_EQ(h["level"], level);
      }
    }
    const json skill = Journey::read(j.dump("skill"));
    EXPECT_EQ(entry(skill, "button", 45)["shown"], true);
    EXPECT_FALSE(first_text(entry(skill, "text", 22)).empty());
    for (const char* s : {"23-summon-page", "25-summoned", "28-starter", "30-star-up", "32-chosen", "33-raised", "34-skill"})
      EXPECT_GT(fs::file_size(j.shot(s)), 1000u) << s;
  }

  void inscriptions_and_map_1() {
    // Inscriptions from what both maps gave, each raised as far as its items go; then six of the
    // team against map 1.
    std::string raise;
    const json bag = j.save("wupin.json");
    const json inscribed = j.save("nongtian.json");
    static const int need[] = {1, 20, 50, 100, 100, 150, 150, 200, 200, 250, 250, 300, 300, 500, 600, 700, 800};
    for (int k = 0; k < 5; ++k) {
      int64_t have = count_of(bag, wupin_id::inscription(k));
      for (int m = inscribed["mingwen"][k].get<int>(); m < 16 && have >= need[m]; ++m) {
        have -= need[m];
        raise += "click button inscription_" + std::to_string(k) + "\ntick 2\nclick button inscription_action\ntick 2\n";
      }
    }
    ASSERT_FALSE(raise.empty()) << bag.dump();
    ASSERT_TRUE(j.play("inscriptions", "click button tab_town\ntick 2\nclick list_button_nongtian_caidan 2\ntick 2\n" + raise +
                                           "shot " + j.shot("35-inscriptions") + "\n"));
    std::string six = "click button lineup_clear\ntick 1\n";
    for (int i = 0; i < 6; ++i) six += "click list_button_juese_xz " + std::to_string(i) + "\ntick 1\n";
    ASSERT_TRUE(j.play("map1-battle", "click button tab_map\ntick 2\nclick button direction_0\ntick 2\nclick list_button_ditu 0\n"
                                      "tick 2\n" + six + "shot " + j.shot("36-team") + "\nclick button fight\ntick 150\n"
                                      "shot " + j.shot("37-map1-battle") + "\nwait 120\nshot " + j.shot("38-map1-won") +
                                      "\ndump " + j.dump("map1-won") + "\n"));
    EXPECT_EQ(first_text(entry(Journey::read(j.dump("map1-won")), "text", 14)), "胜利");
    EXPECT_GE(j.save("save.json")["ditu_sz"][1]["shuaxin_cs"], 1) << "map 1 cleared";
  }
};

// The first hour: the first map won, the town's first achievements and plot, the bag and the shop.
void the_first_hour(Story& s) {
  s.new_game_and_the_first_map();
  if (!testing::Test::HasFatalFailure()) s.the_town();
  if (!testing::Test::HasFatalFailure()) s.the_bag_and_the_shop();
  if (!testing::Test::HasFatalFailure()) s.an_experience_plot();
}

TEST(Journey, FromANewGameThroughTheFirstMapToTheTownAndTheShop) {
  Story s;
  the_first_hour(s);
}

// The story goes on from where the first hour left it. That hour is played again here, without its
// screenshots, so this half runs beside the first instead of after it.
TEST(Journey, OnToTenContractsASummonAStarUpAndTheSecondMapWon) {
  Story s;
  s.j.shots = false;
  the_first_hour(s);
  ASSERT_FALSE(HasFailure()) << "the first hour played differently";
  s.j.shots = true;
  s.maps_until_ten_contracts();
  if (!HasFatalFailure()) s.a_summon_of_ten();
  if (!HasFatalFailure()) s.the_harvest_packs();
  if (!HasFatalFailure()) s.levels_and_a_star_up();
  if (!HasFatalFailure()) s.inscriptions_and_map_1();
}

// Further on: a six-star heroine awakened five times, a map emblem in her first socket, the first
// inscription inlaid and two spare heroines sacrificed at the altar; her attributes and the
// battle that follows carry all of it.
TEST(Journey, AwakeningAnEmblemAnInscriptionAndTheAltar) {
  Journey j;
  ASSERT_TRUE(fs::exists(j.bin)) << "no game at " << j.bin;
  ASSERT_TRUE(j.play("start", "tick 5\nclick button starter_1\ntick 5\n"));

  json heroes = j.save("juese.json");
  heroes["juese_sz"] = json::array({
      json{{"level", 150}, {"xingxing", 5}, {"jid", 7}, {"id", 1}, {"juexing", 0}},
      json{{"level", 3}, {"xingxing", 3}, {"jid", 2}, {"id", 2}, {"juexing", 0}},
      json{{"level", 2}, {"xingxing", 3}, {"jid", 4}, {"id", 3}, {"juexing", 0}},
  });
  heroes["shangzheng"] = json::array({1, -1, -1, -1, -1, -1});
  heroes["max_id"] = 4;
  heroes["max_level"] = 150;
  j.write("juese.json", heroes.dump(2));
  j.write("wupin.json", json{{"wupin_sz", json::array({json{{"wid", wupin_id::awakening_stone}, {"count", 600}},
                                                       json{{"wid", wupin_id::inscription_0}, {"count", 1}}})}}.dump(2));
  json maps = j.save("save.json");
  auto& nodes = maps["ditu_sz"][0]["ditu_xj"];
  nodes.insert(nodes.begin(), json{{"battle", 2}, {"wid", wupin_id::experience}, {"shuliang", 0}, {"name", "文耀"}, {"geshu", 1},
                                   {"pic", "wenyao0"}, {"bat_sz", json::array()}});
  j.write("save.json", maps.dump(2));
  const int battle_node = static_cast<int>(nodes.size()) - 1;

  std::string awaken;
  for (int i = 0; i < 5; ++i) awaken += "click button awaken_open\ntick 1\nclick button awaken_once\ntick 1\n";
  ASSERT_TRUE(j.play("further", "tick 5\n"
                                "click list_button_ditu 0\n"
                                "tick 2\n"
                                "shot " + j.shot("21-emblem-found") + "\n"
                                "click button tab_heroes\n"
                                "tick 2\n"
                                "click list_button_juese 0\n"
                                "tick 2\n"
                                "dump " + j.dump("before") + "\n"
                                "click button detail_page_awakening\n"
                                "tick 2\n"
                                "click button awaken_open\n"
                                "tick 2\n"
                                "shot " + j.shot("22-awaken-confirm") + "\n"
                                "click button awaken_confirm_panel\n"
                                "tick 1\n" + awaken +
                                "shot " + j.shot("23-awakened") + "\n"
                                "click button socket_0\n"
                                "tick 2\n"
                                "shot " + j.shot("24-socket-chooser") + "\n"
                                "click list_image_wenyao_sz 0 child 0\n"
                                "tick 2\n"
                                "shot " + j.shot("25-socketed") + "\n"
                                "click button detail_page_attributes\n"
                                "tick 2\n"
                                "dump " + j.dump("after") + "\n"
                                "shot " + j.shot("26-attributes") + "\n"
                                "click button hero_detail_close\n"
                                "click button tab_town\n"
                                "tick 2\n"
                                "click list_button_nongtian_caidan 2\n"
                                "click button inscription_0\n"
                                "tick 2\n"
                                "shot " + j.shot("27-inscription") + "\n"
                                "click button inscription_action\n"
                                "tick 2\n"
                                "shot " + j.shot("28-inscribed") + "\n"
                                "click list_button_nongtian_caidan 3\n"
                                "tick 2\n"
                                "click list_button_juese_jt 0\n"
                                "click list_button_juese_jt 1\n"
                                "tick 2\n"
                                "shot " + j.shot("29-altar") + "\n"
                                "click button altar_sacrifice\n"
                                "tick 2\n"
                                "shot " + j.shot("30-sacrificed") + "\n"
                                "click button tab_heroes\n"
                                "click list_button_juese 0\n"
                                "tick 2\n"
                                "dump " + j.dump("inscribed") + "\n"
                                "click button hero_detail_close\n"
                                "click button tab_map\n"
                                "tick 2\n"
                                "click list_button_ditu " + std::to_string(battle_node) + "\n"
                                "tick 2\n"
                                "click button fight\n"
                                "tick 100\n"
                                "shot " + j.shot("31-battle") + "\n"));

  const json hero = j.save("juese.json")["juese_sz"];
  ASSERT_EQ(hero.size(), 1u) << "the two spare heroines went to the altar";
  EXPECT_EQ(hero[0]["juexing"], 5);
  std::map<int, int64_t> held;
  const json bag = j.save("wupin.json");
  for (const json& w : bag["wupin_sz"]) held[w["wid"].get<int>()] = w["count"].get<int64_t>();
  EXPECT_EQ(held[wupin_id::awakening_stone], 600 - 575);
  EXPECT_EQ(held[wupin_id::inscription_0], 0);
  EXPECT_EQ(held[wupin_id::soul_crystal], 60);
  const json emblems = j.save("zhuangbei.json")["zb_sz"];
  ASSERT_EQ(emblems.size(), 1u);
  EXPECT_EQ(emblems[0]["shiyong"], 1) << "socket 0 of heroine 1";
  EXPECT_EQ(j.save("nongtian.json")["mingwen"][0], 1);

  // Attack: awakening adds 250 flat and the emblem 4 %; the inscription adds 15 more flat.
  const auto attack = [&](const std::string& d) { return std::stoi(first_text(entry(Journey::read(j.dump(d)), "text", 5))); };
  const int before = attack("before"), after = attack("after"), inscribed = attack("inscribed");
  EXPECT_GT(after, before + 250);
  EXPECT_GT(inscribed, after + 15);
  for (const char* s : {"22-awaken-confirm", "23-awakened", "24-socket-chooser", "26-attributes", "28-inscribed",
                        "29-altar", "30-sacrificed", "31-battle"})
    EXPECT_GT(fs::file_size(j.shot(s)), 1000u) << s;
}

}  // namespace
