/*
 * Takes two emblems and two heroines through the socket chooser and checks the screen, the item
 * list and the saved file along the way. The steps build on one another: moving the emblem to the
 * first heroine is what turns the next press into taking it out. A third heroine with less
 * awakening then meets a closed socket.
 */
#include <gtest/gtest.h>

#include "heroes/heroes_rig.h"

namespace {

std::string name_of(zhuye& z, int32_t id) { return globe::juese_gouzao_sz[z.juese_data->juese_sz[z.ret_juese_sz(id)].jid].name; }

TEST(Emblems, SocketingMovesAnEmblemBetweenHeroesAndChoosingItAgainTakesItOut) {
  AdventureRig r;
  zhuye& z = *r.game;
  const int32_t a = add_juese(z, 8, 20, 3), b = add_juese(z, 8, 20, 6);
  // The value 200000 + b means socket 2 of heroine b, shown as ③ because sockets count from 0; -1
  // means unused.
  z.zhuangbei_data.zb_sz = {{.pinzhi = 0, .shiyong = -1, .jinneng = {0}},
                            {.pinzhi = 2, .shiyong = 200000 + b, .jinneng = {11, 5}}};
  select_juese(z, a);
  z.get_xiangqian(2);
  ASSERT_TRUE(shown(z.button(slot::but::socket_chooser_panel)));
  EXPECT_EQ(text_of(z.text(slot::txt::socket_emblem_name)), "未镶嵌文耀");
  lv::Control* first = list_entry(z, slot::box::emblem_choices, 0);
  EXPECT_EQ(first->image_child(3)->picture, "wenyao2") << "best quality first";
  EXPECT_EQ(text_of(first, 0), "攻击:+8%        血量:+8%");
  EXPECT_EQ(text_of(first, 1), "中级狂暴     初级穿甲");
  EXPECT_EQ(text_of(first, 2), "穿戴");
  EXPECT_EQ(text_of(first, 3), name_of(z, b) + "已穿戴③");
  EXPECT_EQ(list_entry(z, slot::box::emblem_choices, 2), nullptr);

  first->button_child(0)->click();
  EXPECT_EQ(z.ret_wenyao_tf(200000 + b), -1) << "the other heroine's socket is empty now";
  EXPECT_EQ(z.ret_wenyao_tf(200000 + a), 1) << "the chooser orders what it shows, never the saved list";
  EXPECT_EQ(z.zhuangbei_data.zb_sz[0].pinzhi, 0);
  EXPECT_EQ(z.button(slot::but::socket(2))->image_child(1)->picture, "wenyao2");
  EXPECT_NE(r.read("zhuangbei.json").find(std::to_string(200000 + a)), std::string::npos);

  z.get_xiangqian(2);
  EXPECT_EQ(text_of(z.text(slot::txt::socket_emblem_name)), "霜雪文耀");
  EXPECT_TRUE(shown(z.button(slot::but::socket_take_off)));
  EXPECT_EQ(text_of(first, 2), "替换");
  EXPECT_EQ(text_of(first, 3), name_of(z, a) + "已穿戴③");
  first->button_child(0)->click();
  EXPECT_EQ(z.zhuangbei_data.zb_sz[1].shiyong, -1);
  EXPECT_EQ(z.button(slot::but::socket(2))->image_child(1)->picture, "miwen_h");

  // Awakening 9 passes the 5 that socket 0 asks for but not the 10 of socket 1.
  select_juese(z, add_juese(z, 8, 9));
  z.get_xiangqian(0);
  EXPECT_TRUE(shown(z.button(slot::but::socket_chooser_panel)));
  // Close the panel by hand, so that finding it hidden after the refusal proves the refusal didn't
  // open it.
  z.panel_dis(z.button(slot::but::socket_chooser_panel), 0);
  z.get_xiangqian(1);
  EXPECT_TRUE(r.notice("觉醒等级不够!"));
  EXPECT_FALSE(shown(z.button(slot::but::socket_chooser_panel)));
}

}  // namespace
