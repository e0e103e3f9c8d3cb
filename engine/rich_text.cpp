/*
 * Turns tagged text into coloured runs in three steps: tokenize() cuts the source into byte
 * ranges, match() decides which tags count, and parse_rich_text() walks the result with a stack of
 * colours. Ranges point into the source, so a rejected tag can be shown exactly as written.
 */
#include "engine/rich_text.h"

#include <optional>

namespace lv {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One piece of the source: literal text, an opening tag with its colour, or a closing tag.
struct Token {
  enum Type { Literal, Open, Close } type;
  size_t begin, end;  // byte range in the source
  Color color;
  bool matched = false;
};

std::vector<Token> tokenize(const std::string& s) {
  static const std::string open = "<color=";
  static const std::string close = "</color>";
  std::vector<Token> out;
  size_t lit = 0;
  auto flush = [&](size_t upto) {
    if (upto > lit) out.push_back({Token::Literal, lit, upto, {}});
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    if (s.compare(i, close.size(), close) == 0) {
      flush(i);
      out.push_back({Token::Close, i, i + close.size(), {}});
      i += close.size();
      lit = i;
      continue;
    }
    if (s.compare(i, open.size(), open) == 0) {
      const size_t gt = s.find('>', i + open.size());
      Color c;
      if (gt != std::string::npos && parse_hex_color(s.substr(i + open.size(), gt - i - open.size()), c)) {
        flush(i);
        out.push_back({Token::Open, i, gt + 1, c});
        i = gt + 1;
        lit = i;
        continue;
      }
    }
    // A '<' that starts no valid tag stays inside the current literal, because `lit` has not
    // moved.
    ++i;
  }
  flush(s.size());
  return out;
}

// Pairs each closing tag with the nearest unmatched opening tag before it; what stays
// unmatched becomes literal text.
void match(std::vector<Token>& toks) {
  std::vector<size_t> stack;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].type == Token::Open) {
      stack.push_back(i);
    } else if (toks[i].type == Token::Close && !stack.empty()) {
      // In "<color=#FF0000>a<color=#00FF00>b</color>" the closing tag takes the inner opening one,
      // so the outer tag is shown as text in the base colour.
      toks[stack.back()].matched = true;
      toks[i].matched = true;
      stack.pop_back();
    }
  }
}

}  // namespace

bool parse_hex_color(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  int v[4] = {0, 0, 0, 255};
  // Seven characters give three rounds and nine give four, so without an alpha pair v[3] stays
  // 255. "#FF8000" reads as 255, 128, 0, 255.
  for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
    const int hi = hex_digit(s[1 + 2 * k]), lo = hex_digit(s[2 + 2 * k]);
    if (hi < 0 || lo < 0) return false;
    v[k] = hi * 16 + lo;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

std::vector<RichRun> parse_rich_text(const std::string& rich, Color base) {
  auto toks = tokenize(rich);
  match(toks);
  std::vector<RichRun> runs;
  // `base` stays at the bottom: only matched tags push or pop, and each matched closing tag
  // follows its opening one.
  std::vector<Color> colors{base};
  auto emit = [&](size_t b, size_t e) {
    if (e <= b) return;
    if (!runs.empty() && runs.back().color == colors.back())
      runs.back().text.append(rich, b, e - b);
    else
      runs.push_back({rich.substr(b, e - b), colors.back()});
  };
  for (auto& t : toks) {
    if (t.type == Token::Literal || !t.matched) {
      emit(t.begin, t.end);
    } else if (t.type == Token::Open) {
      colors.push_back(t.color);
    } else {
      colors.pop_back();
    }
  }
  return runs;
}

std::string plain_text(const std::string& rich) {
  std::string out;
  // The base colour only affects how runs are split, not their joined text.
  for (auto& r : parse_rich_text(rich, {})) out += r.text;
  return out;
}

}  // namespace lv
