// A player's first steps, played by the game itself headless: a new game, a starter, every node
// of the first map, the lineup from its battle node, the fight, the result, and on to map 1.
// The game and its screenshots: shell/headless_game.h.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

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
}

}  // namespace
