#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/globe.h"

namespace {

// Stands for the hero's name inside a body.
constexpr std::string_view kName = "{name}";

// One hero's skill texts: bodies per tier without the unlock notes, and the fourth skill's
// wording around its value.
struct jineng_wenben {
  // Picks both the hero's name and the row of bat_jineng_gl4. It must equal the row's position in
  // kTable, because the results are appended in table order.
  int32_t jid = 0;
  // One name for each of the four skills, in skill order.
  std::array<const char*, 4> jineng_name{};
  // All three tiers must be filled in, here and in jineng2: an entry left out is a null pointer,
  // which can't be turned into the string_view that with_name takes.
  std::array<const char*, 3> jineng1{};
  std::array<const char*, 3> jineng2{};
  const char* jineng4_qian = "";  // before the value
  // Setting this replaces the default percent sign, so the new wording has to bring its own, as
  // "%伤害吸血" does.
  const char* jineng4_hou = "%";  // after the value, before the unlock note
};

// Percentages in these bodies are plain text, not read from bat_jineng_sh or bat_jineng_gl. Hero
// 0's 95%, 155% and 203% mirror 0.95, 1.55 and 2.03 there, and a change on one side has to be
// repeated on the other by hand.
const jineng_wenben kTable[] = {
    {.jid = 0,  // 艾莉丝
     .jineng_name = {"火凤燎原", "蚀骨之焰", "凤凰血脉", "不灭之焰"},
     .jineng1 = {"吟唱之后对敌方全体造成95%的伤害,并有30%概率眩晕对方一回合",
                 "伤害提升至155%,概率提升35%",
                 "伤害提升至203%,概率提升40%"},
     .jineng2 = {"运用火焰,普通攻击带有{name}10%的最大生命值的真伤.",
                 "伤害提升至最大生命值的15%",
                 "伤害提升至最大生命值的20%"},
     .jineng4_qian = "伤害提高"},
    {.jid = 1,  // 莉娜
     .jineng_name = {"灵蛇之噬", "先知之眼", "草原祝福", "咒之缚"},
     .jineng1 = {"召唤出巨大灵蛇,对敌方全体单位造成95%的伤害,并有30%概率附加禁止复活4回合.",
                 "伤害提升至155%,概率提升35%",
                 "伤害提升至203%,概率提升40%"},
     .jineng2 = {"洞悉对方弱点,普通攻击带有对方最大生命值10%的流血伤害(持续2回合).",
                 "伤害提升至最大生命值的15%",
                 "伤害提升至最大生命值的20%"},
     .jineng4_qian = "战斗开始时,前2回合伤害提升"},
    {.jid = 2,  // 蒂芙妮
     .jineng_name = {"绵阳梦境", "苏醒之击", "香甜美梦", "牧羊者"},
     .jineng1 = {"召唤绵羊,对敌方全部单位造成65%的伤害,并有40%概率对目标附加睡眠(持续1回合,受到2次攻击苏醒).",
                 "伤害提升至105%,概率提升至45%",
                 "伤害提升至155%,概率提升至50%"},
     .jineng2 = {"有20%概率使对方睡眠.",
                 "有30%概率使对方睡眠.",
                 "有40%概率使对方睡眠."},
     .jineng4_qian = "控制提高"},
    {.jid = 3,  // 艾米莉亚
     .jineng_name = {"死神降临", "灵魂收割", "猩红之月", "死亡之拥"},
     .jineng1 = {"挥舞镰刀,对敌方生命值最低单位造成298%的伤害,若攻击后,目标生命低于20%,则直接斩杀目标(不超过自身攻击力的5倍).",
                 "伤害提升至357%,斩杀线提升至提升至25%.",
                 "伤害提升至417%,斩杀线提升至提升至30%."},
     .jineng2 = {"每回合增加伤害3%.",
                 "每回合增加伤害5%.",
                 "每回合增加伤害8%."},
     .jineng4_qian = "普攻或技能获得",
     .jineng4_hou = "%伤害吸血"},
    {.jid = 4,  // 夏洛特
     .jineng_name = {"爱之光辉", "守护之翼", "爱之女神", "祝福之花"},
     .jineng1 = {"释放爱心,复活己方一个死亡单位,复活后生命值为{name}攻击力的170%,若无己方单位死亡,则为己方生命值最低的单位恢复等同{name}攻击力的242%的生命值.",
                 "复活单位复活生命值升至203%,恢复单位生命值提升至291%同时附加伤害减免(伤害减免提高10%,持续2回合).",
                 "复活单位复活生命值升至237%,恢复单位生命值提升至339%同时附加伤害减免."},
     .jineng2 = {"普攻前,20%概率清楚自身的减益效果.",
                 "普攻前,30%概率清楚自身的减益效果.",
                 "普攻前,40%概率清楚自身的减益效果."},
     .jineng4_qian = "治疗和被治疗效果提升"},
    {.jid = 5,  // 艾薇
     .jineng_name = {"群星陨落", "星辰之坠", "星象仪", "银月流星"},
     .jineng1 = {"对敌方全体造成95%的伤害,并有15%概率禁锢对方(无法行动一回合).",
                 "伤害增加至114%禁锢概率提升至20%.",
                 "伤害增加至133%禁锢概率提升至25%."},
     .jineng2 = {"预言了敌方动向,首回合行动开始对敌方全体造成120%的伤害.",
                 "伤害提升至160%.",
                 "伤害提升至180%."},
     .jineng4_qian = "战斗开始时,前2回合伤害提升"},
    {.jid = 6,  // 露娜
     .jineng_name = {"无间之刃", "双魂一体", "武之极", "魔之契"},
     .jineng1 = {"对敌方单个目标进行斩击共计298%的伤害,额外对目标造成其最大生命值2%的真伤,且额外伤害的20%转化为自身生命.",
                 "斩击伤害提升至357%,额外目标伤害提升至4%,且额外伤害的20%转化为自身生命.",
                 "斩击伤害提升至417%,额外目标伤害提升至6%,且额外伤害的20%转化为自身生命,本次攻击暴击率提升30%"},
     .jineng2 = {"普攻伤害提升至110%.",
                 "普攻伤害提升至120%.",
                 "普攻伤害提升至130%."},
     .jineng4_qian = "普攻或技能获得",
     .jineng4_hou = "%伤害吸血"},
    {.jid = 7,  // 赛拉
     .jineng_name = {"终结之枪", "蝶之灵", "仙灵之躯", "贯穿之枪"},
     .jineng1 = {"召唤永恒之枪对敌方生命值最低的单位造成283%的伤害,有20%概率进行一次追击.",
                 "伤害提升至339%,追击概率提升至50%.",
                 "伤害提升至396%,追击概率提升至80%."},
     .jineng2 = {"我方单位进攻时,{name}有50%概率对想通目标进行追击.",
                 "我方单位进攻时,{name}有60%概率对想通目标进行追击.",
                 "我方单位进攻时,{name}有70%概率对想通目标进行追击.."},
     .jineng4_qian = "提高暴击[变量]"},
    {.jid = 8,  // 莎拉
     .jineng_name = {"魔之鞭刑", "致命吸引", "原初之魔", "魅力之源"},
     .jineng1 = {"对敌方全部单位造成75%的伤害,同时40%概率给目标附加疫病(2次行动后受到施法者攻击30%的伤害),中毒(每回合受到施法者攻击*20%的伤害,持续2回合).",
                 "伤害提升至105%,概率提升至60%",
                 "伤害提升至122%,概率提升至80%"},
     .jineng2 = {"普攻随机目标,且30%概率沉默对方(无法使用怒气,持续一回合).",
                 "沉默概率提升至45%",
                 "沉默概率提升至60%"},
     .jineng4_qian = "控制提高"},
    {.jid = 9,  // 瑞秋
     .jineng_name = {"咏叹之雪", "寒霜之锢", "冬之女王", "雪之庇佑"},
     .jineng1 = {"召唤出特大暴风雪,对敌方全部单位造成95%伤害,并有30%概率冰冻对方(无法行动一回合,被攻击三次解除).",
                 "伤害提升至105%,概率提升至35%",
                 "伤害提升至203%,概率提升至40%"},
     .jineng2 = {"普攻有20%概率冰冻对方.",
                 "概率提升至25%",
                 "概率提升至30%"},
     .jineng4_qian = "伤害提高"},
    {.jid = 10,  // 凯特
     .jineng_name = {"荣誉冲锋", "备战时刻", "国之利器", "联邦之兴"},
     .jineng1 = {"发起冲锋,对敌方全体造成100%的伤害,并对我方生命最低的2个目标附加生命护盾(能吸收施法者最大生命值10%的伤害,持续2回合).",
                 "伤害提升至120%,,并对我方生命最低的2个目标附加生命护盾(能吸收施法者最大生命值10%的伤害,持续2回合)",
                 "伤害提升至140%,,并对我方生命最低的2个目标附加生命护盾(能吸收施法者最大生命值10%的伤害,持续2回合)"},
     .jineng2 = {"普攻有10%概率增加免伤(10%免伤,2回合).",
                 "普攻有20%概率增加免伤(10%免伤,2回合).",
                 "普攻有30%概率增加免伤(10%免伤,2回合)."},
     .jineng4_qian = "免伤提高"},
    {.jid = 11,  // 索菲亚
     .jineng_name = {"战争灭烬", "暗蚀", "暗之护佑", "恐惧之形"},
     .jineng1 = {"对敌方全体单位造成65%的伤害,同时50%概率为自己增加免伤(10%免伤,2回合)",
                 "伤害提升至105%,同时60%概率为自己增加免伤(10%免伤,2回合)",
                 "伤害提升至155%,同时80%概率为自己增加免伤(10%免伤,2回合)"},
     .jineng2 = {"普攻有30%概率使目标获得疫病(行动后受到施法者攻击*30%的伤害,持续2次).",
                 "概率提升至50%",
                 "概率提升至75%"},
     .jineng4_qian = "回合开始时,恢复自身生命上限",
     .jineng4_hou = "%的生命值%"},
    {.jid = 12,  // 安妮
     .jineng_name = {"铃兰之愈", "铃兰花藤", "森灵祝福", "森裔公主"},
     .jineng1 = {"催动兰花盛开,为我方全体队友恢复{name}攻击力*100%的生命,并有60%概率提升我方单位10%攻击,持续2回合.",
                 "恢复提升至120%,并有80%概率提升提升我方单位10%攻击,持续2回合.",
                 "恢复提升至152%,并有100%概率提升提升我方单位10%攻击,持续2回合."},
     .jineng2 = {"普攻对对面全体造成100%的伤害.",
                 "伤害提升至110%",
                 "伤害提升至120%"},
     .jineng4_qian = "治疗和被治疗效果提升"},
    {.jid = 13,  // 莉娅
     .jineng_name = {"耀光圣枪", "圣枪之息", "武神之躯", "圣光庇佑"},
     .jineng1 = {"对敌方全部敌人造成95%的伤害,并有30%概率使目标附加破甲(防御降低30%,持续2回合).",
                 "技能伤害提升至155%,破甲概率提升至45%,并为我方全体附加神圣之盾(免伤和抗爆提升10%,持续2回合).",
                 "技能伤害提升至203%,破甲概率提升至60%,并为我方全体附加神圣之盾."},
     .jineng2 = {"普通攻击对单体造成75%伤害,并有50%概率触发一次追击.",
                 "伤害提升至80%,连击概率提升至60%",
                 "伤害提升至85%,连击概率提升至70%"},
     .jineng4_qian = "提高暴击"},
    {.jid = 14,  // 菲妮克斯
     .jineng_name = {"风华绝代", "禁魔地带", "杀之魅", "情报刺探"},
     .jineng1 = {"对所有敌人造成95%的伤害.",
                 "伤害提升至105%.",
                 "伤害提升至203%."},
     .jineng2 = {"普通攻击对敌方全部单位造成60%的伤害,对后排有30%概率额外50%的伤害.",
                 "全体伤害提升至80%,额外伤害概率提升至40%",
                 "全体伤害提升至100%,额外伤害概率提升至50%"},
     .jineng4_qian = "伤害提高"},
};

// Unlock notes by skill and tier.
constexpr std::array<const char*, 3> kJiesuo1{"", "\n<color=#BF6969>(6星自动解锁)</color>",
                                              "\n<color=#BF6969>(10星自动解锁)</color>"};
// The second skill's upgrades come one star after the first's, at 7 and 11 stars instead of 6 and
// 10.
constexpr std::array<const char*, 3> kJiesuo2{"", "\n<color=#BF6969>(7星自动解锁)</color>",
                                              "\n<color=#BF6969>(11星自动解锁)</color>"};
// Tier 0 carries a note too, as this skill is only gained at level 100. The three conditions
// follow the columns of bat_jineng_gl4.
constexpr std::array<const char*, 3> kJiesuo4{"\n<color=#BF6969>(100级自动解锁)</color>",
                                              "\n<color=#BF6969>(9星自动解锁)</color>",
                                              "\n<color=#BF6969>(13星自动解锁)</color>"};

// The third skill reads the same for every hero.
constexpr std::array<const char*, 3> kJineng3{
    "提升10%攻击力,15%生命值%\n<color=#BF6969>(61级自动解锁)</color>",
    "提升15%攻击力,20%生命值%\n<color=#BF6969>(8星自动解锁)</color>",
    "提升20%攻击力,30%生命值%\n<color=#BF6969>(12星自动解锁)</color>",
};

// The hero's name, then the body with every stand-in replaced by the name.
std::string with_name(const std::string& name, std::string_view body) {
  std::string out = name;
  for (size_t at = body.find(kName); at != std::string_view::npos; at = body.find(kName)) {
    out.append(body.substr(0, at)).append(name);
    body.remove_prefix(at + kName.size());
  }
  out.append(body);
  return out;
}

}  // namespace

// Skill texts, one entry per hero in hero id order, built from the hero names.
void globe::chushihua_jineng() {
  if (!jineng_gouzao_sz.empty()) return;
  // The names read below come from the hero list, which may not be loaded yet; if it is, this call
  // leaves it alone.
  chushihua_juese();

  for (const auto& row : kTable) {
    const auto jid = static_cast<size_t>(row.jid);
    // Throws std::out_of_range if the hero list is shorter than the table needs. The reference
    // stays valid through the loop, which doesn't touch the hero list.
    const std::string& name = juese_gouzao_sz.at(jid).name;
    jineng_gouzao j;
    j.jineng_name.assign(row.jineng_name.begin(), row.jineng_name.end());
    for (size_t t = 0; t < 3; ++t) {
      j.jineng1.push_back(with_name(name, row.jineng1[t]) + kJiesuo1[t]);
      j.jineng2.push_back(with_name(name, row.jineng2[t]) + kJiesuo2[t]);
      j.jineng3.push_back(name + kJineng3[t]);
      // For hero 3 at tier 0 this joins the name, "普攻或技能获得", 8 from bat_jineng_gl4 and "%伤害吸血",
      // then the level 100 note on a new line.
      j.jineng4.push_back(with_name(name, row.jineng4_qian) + std::to_string(bat_jineng_gl4[jid][t]) +
                          row.jineng4_hou + kJiesuo4[t]);
    }
    // The position in the list becomes the hero id under which the entry is found, which holds
    // because kTable runs from 0 to 14 without gaps. Moving is fine here, as j is built anew for
    // every row.
    jineng_gouzao_sz.push_back(std::move(j));
  }
}
