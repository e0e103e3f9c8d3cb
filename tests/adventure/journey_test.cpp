// A player's first steps, played by the game itself headless: a new game, a starter, every node
// of the first map, the lineup from its battle node, the fight, the result, and on to map 1.
// The game and its screenshots: shell/headless_game.h.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "catalogue/globe.h"
#include "shell/headless_game.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Journey : HeadlessGame {
  Journey() : HeadlessGame("journey", 11) {}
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

TEST(Journey, FromANewGameThroughTheFirstMapToTheSecond) {
  Journey j;
  ASSERT_TRUE(fs::exists(j.bin)) << "no game at " << j.bin;

  ASSERT_TRUE(j.play("start", "tick 5\n"
                              "shot " + j.shot("01-starter") + "\n"
                              "click button 12\n"
                              "tick 5\n"
                              "shot " + j.shot("02-map0") + "\n"));
  const json map0 = j.save("save.json")["ditu_sz"][0]["ditu_xj"];
  ASSERT_EQ(map0.size(), 6u);
  ASSERT_EQ(map0.back()["battle"], 1);

  // Collect from the trail's first node until only the battle node is left; the nodes behind a
  // spent one keep their places, so the same button is always the next one on the trail.
  std::string walk;
  std::map<int, int64_t> gained;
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
                                    "click list_button_juese_xz 0\n"
                                    "tick 2\n"
                                    "shot " + j.shot("05-placed") + "\n"
                                    "dump " + j.dump("placed") + "\n"
                                    "click button 22\n"
                                    "tick 150\n"
                                    "shot " + j.shot("06-battle") + "\n"
                                    "wait 150\n"
                                    "shot " + j.shot("07-result") + "\n"
                                    "dump " + j.dump("result") + "\n"
                                    "click button 28\n"
                                    "tick 2\n"
                                    "click button 24\n"
                                    "tick 2\n"
                                    "shot " + j.shot("08-map1") + "\n"
                                    "dump " + j.dump("map1") + "\n"));

  const json collected = Journey::read(j.dump("collected"));
  EXPECT_EQ(listed(collected, "list_button_ditu", 0)["shown"], true);
  EXPECT_EQ(first_text(listed(collected, "list_button_ditu", 0)), "进入战斗");
  EXPECT_EQ(listed(collected, "list_button_ditu", 1)["shown"], false);
  std::map<int, int64_t> held;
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
  for (const char* s : {"01-starter", "02-map0", "04-lineup", "06-battle", "07-result", "08-map1"})
    EXPECT_GT(fs::file_size(j.shot(s)), 1000u) << s;

  // The town: the cleared map and the starter's level pay their first tiers (two building
  // stones among them); a gold plot is built, pays, is upgraded and pays double.
  ASSERT_TRUE(j.play("town", "click button 10\n"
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
                             "click button 52\n"
                             "tick 2\n"
                             "shot " + j.shot("11-build") + "\n"
                             "click button 55\n"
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
  int bag_at = -1;
  const json after = j.save("wupin.json")["wupin_sz"];
  for (size_t i = 0; i < after.size(); ++i) {
    held[after[i]["wid"].get<int>()] = after[i]["count"].get<int64_t>();
    if (after[i]["wid"] == 13) bag_at = static_cast<int>(i);
  }
  EXPECT_EQ(held[12], gained[12] + 2 - 1) << "the map achievement's stones, one built on";
  EXPECT_EQ(held[4], gained[4] + 1000 - 1000 + 3 * 2000) << "a harvest, the upgrade, three harvests at level 2";
  ASSERT_GE(bag_at, 0);
  EXPECT_EQ(held[13], gained[13] + 1);

  // The bag and the shop: the crystal bag is opened, the free offer and a paid one are bought.
  const json shop = j.save("shangdian.json");
  ASSERT_TRUE(j.play("spend", "click button 7\n"
                              "tick 2\n"
                              "shot " + j.shot("15-bag") + "\n"
                              "click list_button_wupin " + std::to_string(bag_at) + "\n"
                              "tick 2\n"
                              "shot " + j.shot("16-item") + "\n"
                              "click button 95\n"
                              "tick 2\n"
                              "click button 103\n"
                              "tick 2\n"
                              "shot " + j.shot("17-shop") + "\n"
                              "click list_button_shangdian 0\n"
                              "tick 2\n"
                              "click list_button_shangdian 1\n"
                              "tick 2\n"
                              "shot " + j.shot("18-bought") + "\n"
                              "tap 958 200\n"  // the close mark
                              "tick 2\n"
                              "click button 6\n"
                              "tick 2\n"
                              "shot " + j.shot("19-heroes") + "\n"
                              "click button 9\n"
                              "tick 2\n"
                              "shot " + j.shot("20-summon") + "\n"));
  const json spent = j.save("shangdian.json");
  EXPECT_EQ(spent["sp_sz"][0]["shuliang"], 4);
  EXPECT_EQ(spent["sp_sz"][1]["shuliang"], 4);
  const json& paid = spent["sp_sz"][1];
  globe::chushihua_wupin();
  const int64_t price = globe::wupin_gouzao_sz[paid["wid"].get<int>()].jiage * paid["zhekou"].get<int64_t>() / 10;
  EXPECT_EQ(spent["shuijing"].get<int64_t>(), shop["shuijing"].get<int64_t>() + 200 * held[13] - price);
  const json left = j.save("wupin.json");
  for (const json& w : left["wupin_sz"])
    if (w["wid"] == 13) EXPECT_EQ(w["count"], 0);
}

}  // namespace
