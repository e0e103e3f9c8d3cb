/*
 * Turns emblem qualities and skill codes into display text, and draws new skills. A skill code
 * packs tier and skill as tier * 10 + skill, so 21 is tier 2, skill 1. The draw builds such codes
 * and the text functions take them apart again, after one shared range check that yields an empty
 * string for codes outside the tables. The functions keep no state; the only thing changed is the
 * caller's random generator.
 */
#include "heroes/wenyao_guize.h"

#include <algorithm>

#include "catalogue/globe.h"
#include "engine/text_utf8.h"

namespace wenyao {

namespace {

bool known(int32_t code) {
  return code >= 0 && code / 10 < static_cast<int32_t>(globe::mingwen_pinzhi.size()) &&
         code % 10 < static_cast<int32_t>(globe::wenyao_miaoshu_sz.size());
}

}  // namespace

int32_t jichu(int32_t pinzhi) { return 2 * pinzhi + 4; }

std::string pinzhi_name(int32_t pinzhi) {
  const auto& n = globe::wenyao_name;
  return pinzhi >= 0 && pinzhi < static_cast<int32_t>(n.size()) ? n[pinzhi] : std::string{};
}

std::string jichu_line(int32_t pinzhi) {
  const std::string b = std::to_string(jichu(pinzhi));
  return "攻击:+" + b + "%        血量:+" + b + "%";
}

std::string jineng_name(int32_t code) {
  if (!known(code)) return {};
  // The short name is the first two characters of the skill's text.
  const std::string& text = globe::wenyao_miaoshu_sz[code % 10];
  std::string short_name;
  // Characters are decoded first, because cutting by bytes would split a multi-byte one.
  const std::vector<uint32_t> cps = lv::decode_utf8(text);
  for (size_t i = 0; i < cps.size() && i < 2; ++i) lv::append_utf8(short_name, cps[i]);
  return globe::mingwen_pinzhi[code / 10] + short_name;
}

std::string jineng_line(int32_t code) {
  if (!known(code)) return {};
  std::string text = globe::wenyao_miaoshu_sz[code % 10];
  const std::string mark = "[变量]";
  // Only the first placeholder is replaced. The value table is indexed by skill, then tier.
  if (auto at = text.find(mark); at != std::string::npos)
    text.replace(at, mark.size(), std::to_string(globe::wenyao_bfb_sz[code % 10][code / 10]));
  return globe::mingwen_pinzhi[code / 10] + text;
}

std::string jineng_names(const std::vector<int32_t>& jinneng) {
  if (jinneng.empty()) return {};
  std::string s = jineng_name(jinneng[0]);
  if (jinneng.size() > 1) s += "     " + jineng_name(jinneng[1]);
  return s;
}

// Draws are independent, so both skills can be the same. The tier is one or two below the quality,
// never under 0: quality 3 with r = 1 and skill 4 gives code 14.
std::vector<int32_t> chou_jineng(int32_t pinzhi, lv::Random& rng) {
  std::vector<int32_t> out;
  const int n = rng.range(1, 3);
  for (int i = 0; i < n; ++i) {
    const int r = rng.range(0, 2);
    const int tier = std::max(pinzhi - 1 - r, 0);
    const int skill = rng.range(0, 10);
    out.push_back(tier * 10 + skill);
  }
  return out;
}

}  // namespace wenyao
