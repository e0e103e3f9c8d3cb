/*
 * Scans an SVG once from front to back and stops at the first problem. The run loop hands each '<'
 * to tag(), which parses one tag, matches it against the stack of open elements and passes opening
 * tags to check() for the drawing rules. Ids and url(#...) references are collected on the way and
 * compared only after the last tag, so a shape may refer to a gradient defined further down.
 */
#include "svg_check.h"

#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace lvtest {

namespace {

// The complete list of accepted elements; the lookup is case-sensitive, so "lineargradient" is
// refused.
const std::set<std::string> kElements = {"svg",     "g",        "defs",           "path",           "rect",
                                         "circle",  "ellipse",  "line",           "polyline",       "polygon",
                                         "stop",    "title",    "linearGradient", "radialGradient", "desc"};
const std::set<std::string> kBannedAttributes = {"style", "class", "filter", "clip-path", "mask", "href", "xlink:href"};
// For each gradient element, the attributes that must end in '%' unless the element sets
// gradientUnits to userSpaceOnUse.
const std::map<std::string, std::set<std::string>> kGradientPositions = {
    {"linearGradient", {"x1", "y1", "x2", "y2"}},
    {"radialGradient", {"cx", "cy", "r", "fx", "fy"}},
};

// The map sorts attributes by name, so when two of them break a rule, check() reports the
// alphabetically first, not the first written.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};

// Good for a single run: the position, the ids and the open elements are not reset between calls.
class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}

  std::string run() {
    // The XML declaration is accepted only here. Further on, "<?" or "<!DOCTYPE" reaches tag(),
    // which finds no name after '<' and fails.
    skip_prolog();
    while (true) {
      skip_space();
      if (at_end()) break;
      if (error_.empty() && s_.compare(pos_, 4, "<!--") == 0) {
        skip_comment();
      } else if (s_[pos_] == '<') {
        tag();
      } else {
        fail("text outside a tag");
      }
      if (!error_.empty()) return error_;
    }
    // Unclosed elements are reported first, naming the innermost one. An empty document has none
    // and falls through to the missing root.
    if (!open_.empty()) return "<" + open_.back() + "> is never closed";
    if (!seen_root_) return "no <svg> element";
    for (const auto& ref : refs_)
      if (!ids_.count(ref)) return "url(#" + ref + ") names no element";
    return {};
  }

 private:
  bool at_end() const { return pos_ >= s_.size(); }
  // Keeps the first message and jumps to the end of the text, so that every loop testing at_end()
  // stops. The offset is taken before the jump; for failures in check() it points just past the
  // tag.
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
    pos_ = s_.size();
  }
  void skip_space() {
    while (!at_end() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  void skip_prolog() {
    skip_space();
    if (s_.compare(pos_, 5, "<?xml") == 0) {
      const auto end = s_.find("?>", pos_);
      if (end == std::string::npos) return fail("unfinished <?xml");
      pos_ = end + 2;
    }
  }
  void skip_comment() {
    // Searches behind the four opening characters, so the dashes of "<!--" cannot also serve as
    // the end of the comment.
    const auto end = s_.find("-->", pos_ + 4);
    if (end == std::string::npos) return fail("unfinished comment");
    pos_ = end + 3;
  }
  // Returns an empty string when no name character stands at pos_; the position then stays put and
  // the callers turn this into an error.
  std::string name() {
    const size_t start = pos_;
    while (!at_end() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '-' || s_[pos_] == ':' ||
                         s_[pos_] == '_'))
      ++pos_;
    return s_.substr(start, pos_ - start);
  }

  void tag() {
    ++pos_;  // '<'
    if (!at_end() && s_[pos_] == '/') {
      ++pos_;
      const std::string n = name();
      skip_space();
      if (at_end() || s_[pos_] != '>') return fail("bad closing tag </" + n);
      ++pos_;
      // Only the innermost open element may be closed. In "<svg><g></svg>" the stack ends in g, so
      // </svg> fails.
      if (open_.empty() || open_.back() != n) return fail("</" + n + "> does not close the open element");
      open_.pop_back();
      return;
    }
    Element e;
    e.name = name();
    if (e.name.empty()) return fail("a tag without a name");
    bool self_closing = false;
    while (true) {
      skip_space();
      if (at_end()) return fail("unfinished <" + e.name);
      if (s_[pos_] == '>') {
        ++pos_;
        break;
      }
      if (s_.compare(pos_, 2, "/>") == 0) {
        pos_ += 2;
        self_closing = true;
        break;
      }
      const std::string key = name();
      if (key.empty()) return fail("bad attribute in <" + e.name);
      skip_space();
      if (at_end() || s_[pos_] != '=') return fail("attribute " + key + " without a value");
      ++pos_;
      skip_space();
      if (at_end() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail("unquoted attribute " + key);
      // Looks for the same quote character that opened the value, so the other kind may appear
      // inside it.
      const char quote = s_[pos_++];
      const auto end = s_.find(quote, pos_);
      if (end == std::string::npos) return fail("unfinished attribute " + key);
      const std::string value = s_.substr(pos_, end - pos_);
      pos_ = end + 1;
      // Also exposes a missing closing quote, where the value runs on into a later tag up to the
      // next quote.
      if (value.find('<') != std::string::npos) return fail("'<' inside attribute " + key);
      if (!e.attributes.emplace(key, value).second) return fail("attribute " + key + " given twice");
    }
    // Must run before the push: check() takes an empty stack to mean that this element stands at
    // the top level.
    check(e);
    if (!error_.empty()) return;
    if (!self_closing) open_.push_back(e.name);
  }

  void check(const Element& e) {
    if (open_.empty()) {
      if (seen_root_) return fail("a second root element");
      if (e.name != "svg") return fail("the root is <" + e.name + ">, not <svg>");
      if (!e.attributes.count("viewBox")) return fail("<svg> without a viewBox");
      // Remembered separately from the stack, which is empty again once the root closes, so a
      // second top-level element is still caught.
      seen_root_ = true;
    }
    if (!kElements.count(e.name)) return fail("<" + e.name + "> is not drawn by the game");
    for (const auto& [key, value] : e.attributes) {
      if (kBannedAttributes.count(key)) return fail("attribute " + key + " on <" + e.name + ">");
      if (key == "id" && !ids_.insert(value).second) return fail("id " + value + " used twice");
      // Finds each url( in the value. For "url(#a)" at is 0 and close is 6, so substr(5, 1) gives
      // "a"; a target that does not start with '#' is refused.
      for (size_t at = value.find("url("); at != std::string::npos; at = value.find("url(", at + 4)) {
        const auto close = value.find(')', at);
        if (close == std::string::npos || value.compare(at + 4, 1, "#") != 0) return fail("bad url() in " + key);
        refs_.push_back(value.substr(at + 5, close - at - 5));
      }
    }
    const auto gradient = kGradientPositions.find(e.name);
    if (gradient == kGradientPositions.end()) return;
    const auto units = e.attributes.find("gradientUnits");
    if (units != e.attributes.end() && units->second == "userSpaceOnUse") return;
    // A position that is left out is fine; only one that is written must end in '%'. The emptiness
    // test comes first because back() on an empty string is undefined.
    for (const auto& key : gradient->second) {
      const auto a = e.attributes.find(key);
      if (a != e.attributes.end() && (a->second.empty() || a->second.back() != '%'))
        return fail(e.name + " " + key + "=\"" + a->second + "\" must be a percentage");
    }
  }

  // A reference, not a copy, so the text must outlive the reader; svg_problem creates and uses it
  // within one expression.
  const std::string& s_;
  size_t pos_ = 0;
  std::string error_;
  std::vector<std::string> open_;
  bool seen_root_ = false;
  std::set<std::string> ids_;
  std::vector<std::string> refs_;
};

}  // namespace

std::string svg_problem(const std::string& svg) { return Reader(svg).run(); }

}  // namespace lvtest
