#include "engine/scene.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/rich_text.h"

namespace lv {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int kMaxDepth = 64;         // nesting deeper than this is a damaged or hostile file
constexpr int kMaxSlot = 9999;        // slot numbers are small; a huge one would allocate wildly
constexpr uintmax_t kMaxFileBytes = 16u << 20;

std::unique_ptr<Control> make_root() {
  auto r = std::make_unique<Control>(Kind::Container, "root");
  r->w = 1080;
  r->h = 1920;
  return r;
}

// Thrown inside the loader only; load() turns it into the message it returns.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The place in the files a message is about: file, JSON pointer and the control's path.
struct Where {
  std::string file;
  std::string pointer;
  std::string path;

  Where at(const std::string& key) const { return {file, pointer + "/" + escape(key), path}; }
  Where at(size_t index) const { return {file, pointer + "/" + std::to_string(index), path}; }
  [[noreturn]] void fail(const std::string& what) const {
    std::string m = file + ": " + (pointer.empty() ? "/" : pointer);
    if (!path.empty()) m += " (" + path + ")";
    throw LoadError(m + ": " + what);
  }
  static std::string escape(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
    return out;
  }
};

std::string quote(const std::string& s) { return "\"" + s + "\""; }

// ---- Values ------------------------------------------------------------------------------

float number(const json& v, const Where& w, const char* what = "a number") {
  if (!v.is_number()) w.fail(std::string("must be ") + what);
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e7) w.fail("number out of range");
  return static_cast<float>(d);
}

bool boolean(const json& v, const Where& w) {
  if (!v.is_boolean()) w.fail("must be true or false");
  return v.get<bool>();
}

std::string string(const json& v, const Where& w) {
  if (!v.is_string()) w.fail("must be a string");
  return v.get<std::string>();
}

Vec3 vec(const json& v, const Where& w, bool allow_scalar) {
  if (allow_scalar && v.is_number()) {
    const float s = number(v, w);
    return {s, s, 1};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3) w.fail("must be [x, y] or [x, y, z]");
  Vec3 out{number(v[0], w.at(0)), number(v[1], w.at(1)), allow_scalar ? 1.0f : 0.0f};
  if (v.size() == 3) out.z = number(v[2], w.at(2));
  return out;
}

Color color(const json& v, const Where& w) {
  Color c;
  if (v.is_string()) {
    if (!parse_hex_color(v.get<std::string>(), c)) w.fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      parts[i] = number(v[i], w.at(i));
      if (parts[i] < 0 || parts[i] > 1) w.at(i).fail("colour components run from 0 to 1");
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  w.fail("must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1");
}

template <class E>
E choice(const json& v, const Where& w, std::initializer_list<std::pair<const char*, E>> options) {
  std::string all;
  if (v.is_string())
    for (auto& [name, value] : options)
      if (v.get<std::string>() == name) return value;
  for (auto& [name, value] : options) all += (all.empty() ? "" : ", ") + quote(name);
  w.fail("must be one of " + all);
}

// ---- Properties --------------------------------------------------------------------------

enum KindSet : unsigned {
  kButton = 1u << static_cast<int>(Kind::Button),
  kImage = 1u << static_cast<int>(Kind::Image),
  kText = 1u << static_cast<int>(Kind::Text),
  kInput = 1u << static_cast<int>(Kind::Input),
  kContainer = 1u << static_cast<int>(Kind::Container),
  kAny = kButton | kImage | kText | kInput | kContainer,
  kTextual = kText | kInput,
  kBacked = kButton | kContainer,  // can draw a background
};

using Setter = void (*)(Control&, const json&, const Where&);

struct Property {
  const char* key;
  unsigned kinds;
  Setter set;
};

// One row per property a scene file may give a control (or a style).
const Property kProperties[] = {
    {.key = "pos", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.pos = vec(v, w, false); }},
    {.key = "size", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) {
       const Vec3 s = vec(v, w, false);
       if (s.x < 0 || s.y < 0) w.fail("a size is never negative");
       c.w = s.x;
       c.h = s.y;
     }},
    {.key = "scale", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.scale = vec(v, w, true); }},
    {.key = "alpha", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) {
       c.group.alpha = number(v, w);
       if (c.group.alpha < 0 || c.group.alpha > 1) w.fail("opacity runs from 0 to 1");
     }},
    {.key = "interactable", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.group.interactable = boolean(v, w); }},
    {.key = "blocks", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.group.blocks = boolean(v, w); }},
    {.key = "shown", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) {
       const bool on = boolean(v, w);
       c.group = {on ? 1.0f : 0.0f, on, on};
     }},
    {.key = "raycast", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.raycast = boolean(v, w); }},
    {.key = "scroll", .kinds = kBacked | kImage, .set = [](Control& c, const json& v, const Where& w) {
       c.scroll = boolean(v, w);
       if (c.scroll) c.raycast = true;
     }},
    {.key = "color", .kinds = kAny, .set = [](Control& c, const json& v, const Where& w) { c.color = color(v, w); }},
    {.key = "picture", .kinds = kImage | kBacked, .set = [](Control& c, const json& v, const Where& w) { c.picture = string(v, w); }},
    {.key = "fill", .kinds = kImage, .set = [](Control& c, const json& v, const Where& w) {
       c.fill = number(v, w);
       if (c.fill < 0 || c.fill > 1) w.fail("fill runs from 0 to 1");
     }},
    {.key = "background", .kinds = kBacked, .set = [](Control& c, const json& v, const Where& w) { c.draw_background = boolean(v, w); }},
    {.key = "corner", .kinds = kImage | kBacked, .set = [](Control& c, const json& v, const Where& w) {
       c.corner = number(v, w);
       if (c.corner < 0) w.fail("a corner radius is never negative");
     }},
    {.key = "text", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) { c.text = string(v, w); }},
    {.key = "placeholder", .kinds = kInput, .set = [](Control& c, const json& v, const Where& w) { c.placeholder = string(v, w); }},
    {.key = "font_size", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       c.font_size = number(v, w);
       if (c.font_size < 1 || c.font_size > 400) w.fail("font size runs from 1 to 400");
     }},
    {.key = "align", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       c.align = choice<Align>(v, w, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
     }},
    {.key = "valign", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       c.valign = choice<VAlign>(v, w, {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
     }},
    {.key = "wrap", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) { c.wrap = boolean(v, w); }},
    {.key = "bold", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) { c.bold = boolean(v, w); }},
    {.key = "line_spacing", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       c.line_spacing = number(v, w);
       if (c.line_spacing < 0.5f || c.line_spacing > 4) w.fail("line spacing runs from 0.5 to 4");
     }},
    {.key = "shrink_to_fit", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) { c.shrink_to_fit = boolean(v, w); }},
    {.key = "overflow", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       c.overflow = choice<Overflow>(v, w, {{"visible", Overflow::Visible}, {"clip_top", Overflow::ClipTop}});
     }},
    {.key = "gradient", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       if (v.is_null()) {
         c.gradient.reset();
         return;
       }
       if (!v.is_array() || v.size() != 2) w.fail("must be [top colour, bottom colour] or null");
       c.gradient = std::make_pair(color(v[0], w.at(0)), color(v[1], w.at(1)));
     }},
    {.key = "outline", .kinds = kTextual, .set = [](Control& c, const json& v, const Where& w) {
       if (v.is_null()) c.outline.reset();
       else c.outline = color(v, w);
     }},
};

const Property* property(const std::string& key) {
  for (auto& p : kProperties)
    if (key == p.key) return &p;
  return nullptr;
}

// Keys of a control entry that are not properties but shape the tree.
const std::set<std::string> kStructural = {"kind", "name", "prefab", "style", "slot", "children",
                                           "behaviours", "template", "parent", "override"};

Kind kind_of(const json& v, const Where& w) {
  return choice<Kind>(v, w, {{"button", Kind::Button}, {"image", Kind::Image}, {"text", Kind::Text},
                             {"input", Kind::Input}, {"container", Kind::Container}});
}

// ---- Reading files -----------------------------------------------------------------------

// Parses JSON, refusing objects that repeat a key (the later one would silently win).
json parse_strict(const std::string& text, const std::string& file) {
  std::vector<std::set<std::string>> keys;
  std::string repeated;
  json::parser_callback_t cb = [&](int, json::parse_event_t ev, json& parsed) {
    if (ev == json::parse_event_t::object_start) {
      keys.emplace_back();
    } else if (ev == json::parse_event_t::object_end) {
      if (!keys.empty()) keys.pop_back();
    } else if (ev == json::parse_event_t::key && !keys.empty()) {
      if (!keys.back().insert(parsed.get<std::string>()).second && repeated.empty())
        repeated = parsed.get<std::string>();
    }
    return true;
  };
  json doc;
  try {
    doc = json::parse(text, cb);
  } catch (const json::exception& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw LoadError(file + ": " + what);
  }
  if (!repeated.empty()) throw LoadError(file + ": the key " + quote(repeated) + " appears twice in one object");
  return doc;
}

struct Definition {  // a prefab or style, remembered with where it was written
  json body;
  Where where;
};

struct Pending {  // a behaviour to build once every control exists
  Control* owner;
  std::string type;
  json params;
  Where where;
};

class Loader {
 public:
  explicit Loader(const BehaviourRegistry& registry) : root_(make_root()), registry_(registry) {}

  void load(const std::string& main) {
    read(main, {});
    for (auto& f : files_) build_file(f);
    for (auto& p : pending_) build_behaviour(p);
  }

  std::unique_ptr<Control> root_;
  std::vector<Control*> slots_[4];  // button, image, text, container

 private:
  struct File {
    std::string path;
    json doc;
  };

  const BehaviourRegistry& registry_;
  std::vector<File> files_;
  std::map<std::string, Definition> prefabs_, styles_;
  std::map<std::string, std::string> slot_owner_[4];  // slot key -> where it was given
  std::vector<Pending> pending_;
  std::vector<std::string> expanding_;  // prefabs being expanded, to catch cycles

  // Phase one: every file in include order, with its prefabs and styles, before any control.
  void read(const std::string& path, std::vector<std::string> chain) {
    std::error_code ec;
    const std::string canon = fs::weakly_canonical(path, ec).string();
    for (auto& c : chain)
      if (c == canon) {
        std::string cycle;
        for (auto& link : chain) cycle += link + " -> ";
        throw LoadError(path + ": include cycle: " + cycle + canon);
      }
    for (auto& f : files_)
      if (f.path == canon) throw LoadError(path + ": included more than once");
    chain.push_back(canon);

    const auto size = fs::file_size(canon, ec);
    if (ec) throw LoadError(path + ": cannot read the scene file");
    if (size > kMaxFileBytes) throw LoadError(path + ": the scene file is larger than 16 MiB");
    std::ifstream in(canon, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) throw LoadError(path + ": cannot read the scene file");

    files_.push_back({canon, parse_strict(ss.str(), path)});
    const Where top{path, "", ""};
    const json doc = files_.back().doc;  // a copy: reading includes grows files_
    if (!doc.is_object()) top.fail("a scene file is one JSON object");
    for (auto& [key, value] : doc.items()) {
      if (key != "include" && key != "prefabs" && key != "styles" && key != "controls")
        top.at(key).fail("unknown key " + quote(key) + " (a scene file has include, prefabs, styles, controls)");
    }
    for (const char* table : {"prefabs", "styles"}) {
      if (!doc.contains(table)) continue;
      const Where w = top.at(table);
      if (!doc[table].is_object()) w.fail("must be an object of named entries");
      const bool prefabs = std::string(table) == "prefabs";
      auto& into = prefabs ? prefabs_ : styles_;
      for (auto& [name, body] : doc[table].items()) {
        const Where at = w.at(name);
        if (!body.is_object()) at.fail("must be an object");
        if (into.count(name))
          at.fail(std::string(prefabs ? "prefab " : "style ") + quote(name) + " is already defined in " +
                  into.at(name).where.file);
        into.emplace(name, Definition{body, at});
      }
    }
    if (doc.contains("include")) {
      const Where w = top.at("include");
      const json& inc = doc["include"];
      if (!inc.is_array()) w.fail("must be a list of file names");
      for (size_t i = 0; i < inc.size(); ++i) {
        const std::string name = string(inc[i], w.at(i));
        const fs::path next = fs::path(name).is_absolute() ? fs::path(name) : fs::path(canon).parent_path() / name;
        read(next.string(), chain);
      }
    }
  }

  // Phase two: the file's controls, each under the root or under its named parent.
  void build_file(const File& f) {
    const Where top{f.path, "", ""};
    if (!f.doc.contains("controls")) return;
    const json& list = f.doc["controls"];
    const Where w = top.at("controls");
    if (!list.is_array()) w.fail("must be a list of controls");
    for (size_t i = 0; i < list.size(); ++i) {
      const Where at = w.at(i);
      if (!list[i].is_object()) at.fail("a control is a JSON object");
      Control* parent = root_.get();
      if (list[i].contains("parent")) parent = resolve_parent(list[i]["parent"], at.at("parent"));
      auto c = build(list[i], at, parent->path(), 0);
      parent->add_child(std::move(c));
    }
  }

  Control* resolve_parent(const json& v, const Where& w) {
    if (v.is_object()) {
      auto [array, n] = slot_ref(v, w);
      if (n >= static_cast<int>(slots_[array].size()) || !slots_[array][n])
        w.fail("no control fills that slot (yet: a parent must be declared before what attaches to it)");
      return slots_[array][n];
    }
    const std::string name = string(v, w);
    if (name.empty()) w.fail("names no control");
    if (name.find('/') == std::string::npos) {
      auto all = named(root_.get(), name);
      if (all.size() > 1) w.fail("parent " + quote(name) + " names " + std::to_string(all.size()) +
                                 " controls; give a path \"a/b\" or a slot");
      if (all.empty()) w.fail("unknown parent " + quote(name) + " (a parent must be declared before what attaches to it)");
      return all[0];
    }
    if (Control* c = root_->find_path(name)) return c;
    w.fail("unknown parent " + quote(name) + " (a parent must be declared before what attaches to it)");
  }

  static std::vector<Control*> named(Control* c, const std::string& name) {
    std::vector<Control*> out;
    if (c->name == name) out.push_back(c);
    for (auto& ch : c->children())
      for (Control* f : named(ch.get(), name)) out.push_back(f);
    return out;
  }

  static std::pair<int, int> slot_ref(const json& v, const Where& w) {
    if (!v.is_object() || v.size() != 1) w.fail("a slot is {\"button\"|\"image\"|\"text\"|\"container\": n}");
    auto it = v.begin();
    static const char* names[4] = {"button", "image", "text", "container"};
    for (int a = 0; a < 4; ++a)
      if (it.key() == names[a]) {
        const Where at = w.at(it.key());
        if (!it.value().is_number_integer()) at.fail("a slot number is a whole number");
        const auto n = it.value().get<long long>();
        if (n < 0 || n > kMaxSlot) at.fail("slot numbers run from 0 to " + std::to_string(kMaxSlot));
        return {a, static_cast<int>(n)};
      }
    w.at(it.key()).fail("unknown slot kind " + quote(it.key()) + " (button, image, text or container)");
  }

  void apply_property(Control& c, const std::string& key, const json& v, const Where& w) {
    const Property* p = property(key);
    if (!p) w.fail("unknown property " + quote(key));
    if (!(p->kinds & (1u << static_cast<int>(c.kind))))
      w.fail("property " + quote(key) + " does not apply to a " + kind_name(c.kind));
    p->set(c, v, w);
  }

  void apply_styles(Control& c, const json& v, const Where& w, std::vector<std::string>& seen) {
    std::vector<std::string> names;
    if (v.is_string()) {
      names.push_back(v.get<std::string>());
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) names.push_back(string(v[i], w.at(i)));
    } else {
      w.fail("must name a style or list styles");
    }
    for (auto& name : names) {
      auto it = styles_.find(name);
      if (it == styles_.end()) w.fail("unknown style " + quote(name));
      for (auto& s : seen)
        if (s == name) w.fail("style " + quote(name) + " includes itself");
      seen.push_back(name);
      const Where sw{it->second.where.file, it->second.where.pointer, w.path};
      const json& body = it->second.body;
      if (body.contains("style")) apply_styles(c, body["style"], sw.at("style"), seen);
      for (auto& [key, value] : body.items())
        if (key != "style") apply_property(c, key, value, sw.at(key));
      seen.pop_back();
    }
  }

  // `shown_as` names a prefab's body in messages after the control that uses it.
  std::unique_ptr<Control> build(const json& node, const Where& where, const std::string& parent_path, int depth,
                                 const std::string& shown_as = {}) {
    if (!node.is_object()) where.fail("a control is a JSON object");
    if (depth > kMaxDepth) where.fail("controls nest deeper than " + std::to_string(kMaxDepth));

    std::string name;
    if (node.contains("name")) name = string(node["name"], where.at("name"));
    Where w = where;
    w.path = parent_path + "/" + (!shown_as.empty() ? shown_as : name.empty() ? std::string("?") : name);

    std::unique_ptr<Control> c;
    if (node.contains("prefab")) {
      const Where pw = w.at("prefab");
      const std::string pname = string(node["prefab"], pw);
      auto it = prefabs_.find(pname);
      if (it == prefabs_.end()) pw.fail("unknown prefab " + quote(pname));
      for (auto& e : expanding_)
        if (e == pname) pw.fail("prefab " + quote(pname) + " contains itself");
      expanding_.push_back(pname);
      c = build(it->second.body, it->second.where, parent_path, depth + 1,
                (name.empty() ? std::string("?") : name) + " (prefab " + pname + ")");
      expanding_.pop_back();
      if (node.contains("kind") && kind_of(node["kind"], w.at("kind")) != c->kind)
        w.at("kind").fail("prefab " + quote(pname) + " is a " + kind_name(c->kind));
    } else {
      if (!node.contains("kind")) w.fail("missing \"kind\" (button, image, text, input or container)");
      c = std::make_unique<Control>(kind_of(node["kind"], w.at("kind")));
    }
    if (!name.empty() || !node.contains("prefab")) c->name = name;

    for (auto& [key, value] : node.items())
      if (!kStructural.count(key) && !property(key)) w.at(key).fail("unknown property " + quote(key));
    if (node.contains("shown"))
      for (const char* k : {"alpha", "interactable", "blocks"})
        if (node.contains(k)) w.at(k).fail("give either \"shown\" or alpha/interactable/blocks, not both");

    if (node.contains("style")) {
      std::vector<std::string> seen;
      apply_styles(*c, node["style"], w.at("style"), seen);
    }
    for (auto& [key, value] : node.items())
      if (!kStructural.count(key)) apply_property(*c, key, value, w.at(key));
    if (node.contains("template")) c->is_template = boolean(node["template"], w.at("template"));
    if (node.contains("parent") && depth > 0) w.at("parent").fail("only a top-level control of a file names a parent");

    if (node.contains("slot")) claim_slots(*c, node["slot"], w.at("slot"));
    if (node.contains("behaviours")) queue_behaviours(*c, node["behaviours"], w.at("behaviours"));
    if (node.contains("children")) {
      const Where cw = w.at("children");
      const json& kids = node["children"];
      if (!kids.is_array()) cw.fail("must be a list of controls");
      for (size_t i = 0; i < kids.size(); ++i) c->add_child(build(kids[i], cw.at(i), w.path, depth + 1));
    }
    if (node.contains("override")) apply_overrides(*c, node["override"], w.at("override"));
    return c;
  }

  // {"portrait": {"picture": "juese/3"}, "row/title": {"text": "..."}}: properties for named
  // controls inside this one, so copies of a prefab can differ.
  void apply_overrides(Control& c, const json& v, const Where& w) {
    if (!v.is_object()) w.fail("must map names inside the control to properties");
    for (auto& [path, props] : v.items()) {
      const Where at = w.at(path);
      Control* target = nullptr;
      for (auto& child : c.children())
        if ((target = child->find_path(path))) break;
      if (!target) at.fail("no control " + quote(path) + " inside this one");
      if (!props.is_object()) at.fail("must be an object of properties");
      if (props.contains("style")) {
        std::vector<std::string> seen;
        apply_styles(*target, props["style"], at.at("style"), seen);
      }
      for (auto& [key, value] : props.items())
        if (key != "style") apply_property(*target, key, value, at.at(key));
    }
  }

  void claim_slots(Control& c, const json& v, const Where& w) {
    if (!v.is_object() || v.empty()) w.fail("a slot is {\"button\"|\"image\"|\"text\"|\"container\": n}");
    for (auto& [key, value] : v.items()) {
      json one = json::object();
      one[key] = value;
      auto [array, n] = slot_ref(one, w);
      const Where at = w.at(key);
      static const unsigned fits[4] = {kButton, kImage, kTextual, kAny};
      if (!(fits[array] & (1u << static_cast<int>(c.kind))))
        at.fail(std::string("a ") + kind_name(c.kind) + " cannot fill a " + key + " slot");
      const std::string here = at.file + ": " + at.pointer;
      auto [it, fresh] = slot_owner_[array].emplace(std::to_string(n), here);
      if (!fresh) at.fail(key + " slot " + std::to_string(n) + " is already filled at " + it->second);
      if (static_cast<int>(slots_[array].size()) <= n) slots_[array].resize(n + 1, nullptr);
      slots_[array][n] = &c;
    }
  }

  void queue_behaviours(Control& c, const json& v, const Where& w) {
    if (!v.is_array()) w.fail("must be a list of behaviours");
    for (size_t i = 0; i < v.size(); ++i) {
      const Where at = w.at(i);
      if (v[i].is_string()) {
        pending_.push_back({&c, v[i].get<std::string>(), json::object(), at});
        continue;
      }
      if (!v[i].is_object() || !v[i].contains("type")) at.fail("a behaviour is a name or {\"type\": name, ...}");
      json params = v[i];
      const std::string type = string(params["type"], at.at("type"));
      params.erase("type");
      pending_.push_back({&c, type, params, at});
    }
  }

  void build_behaviour(const Pending& p) {
    const BehaviourFactory* f = registry_.get(p.type);
    if (!f) p.where.fail("unknown behaviour " + quote(p.type));
    Control* owner = p.owner;
    Control* root = root_.get();
    auto find = [owner, root](const std::string& name) -> Control* {
      if (Control* c = owner->find_path(name)) return c;
      return root->find_path(name);
    };
    std::string err;
    std::unique_ptr<Behaviour> b;
    try {
      b = (*f)(*owner, p.params, find, err);
    } catch (const std::exception& e) {
      err = e.what();
      b.reset();
    }
    if (!b) p.where.fail("behaviour " + quote(p.type) + ": " + (err.empty() ? "bad parameters" : err));
    owner->add_behaviour(std::move(b));
  }
};

}  // namespace

Scene::Scene() { set_root(make_root()); }

void Scene::set_root(std::unique_ptr<Control> root) {
  std::unique_ptr<Control> old = std::move(root_);
  if (old) old->keep_roster(nullptr);
  roster_.clear();
  root_ = std::move(root);
  root_->keep_roster(&roster_);
}

bool Scene::load(const std::string& path, const BehaviourRegistry& behaviours, std::string& err) {
  Loader loader(behaviours);
  bool ok = true;
  try {
    loader.load(path);
  } catch (const LoadError& e) {
    err = e.what();
    ok = false;
  } catch (const std::exception& e) {  // out of memory, filesystem trouble
    err = path + ": " + e.what();
    ok = false;
  }
  lists.clear();
  if (!ok) {
    set_root(make_root());
    buttons.clear();
    images.clear();
    texts.clear();
    containers.clear();
    return false;
  }
  set_root(std::move(loader.root_));
  buttons = std::move(loader.slots_[0]);
  images = std::move(loader.slots_[1]);
  texts = std::move(loader.slots_[2]);
  containers = std::move(loader.slots_[3]);
  return true;
}

Control* Scene::find(const std::string& path) const { return root_->find_path(path); }

}  // namespace lv
