/*
 * Turns a scene file and its includes into a tree of controls, numbered slot tables and attached
 * behaviours. A Loader works in passes: read() parses the files and records prefabs and styles,
 * build_file() makes the controls, and build_behaviour() comes last, when name lookups can reach
 * the whole tree. JSON nodes travel down together with a Where, a chain of places on the stack
 * that becomes text only for a message or a stored place. A broken rule throws LoadError, which
 * Scene::load turns into its error text, leaving the scene with an empty root.
 */
#include "engine/scene.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "engine/json_tree.h"
#include "engine/rich_text.h"

namespace lv {

namespace fs = std::filesystem;
using json = nlohmann::json;
using Node = jtree::Value;

namespace {

// Expanding a prefab counts as a level too, since build() calls itself for the body with depth +
// 1.
constexpr int kMaxDepth = 64;         // nesting deeper than this is a damaged or hostile file
// claim_slots() resizes a table to n + 1, so this caps each one at 10,000 entries.
constexpr int kMaxSlot = 9999;        // slot numbers are small; a huge one would allocate wildly
// 16,777,216 bytes. The messages in read_scene_file spell the limit out as 16 MiB and must change
// with it.
constexpr uintmax_t kMaxFileBytes = 16u << 20;

// Used for a new Scene, for each Loader and after a failed load, so none of them has to deal with
// a null root.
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

// The control path shown in messages, as links from a control up to the top of its file; the
// text is made only when a message needs it.
struct PathLink {
  // render() looks at `whole`, then `under`, then `up`. A link with one of the first two set ends
  // the chain, and its own name is not shown.
  const PathLink* up = nullptr;
  const Control* under = nullptr;     // at the top: the control the entry is added under
  const std::string* whole = nullptr; // or a path kept as text
  std::string_view name = {};         // this entry's name ("" shows as "?")
  std::string_view prefab = {};       // the prefab whose body this is, if any

  void render(std::string& out) const {
    if (whole) {
      out += *whole;
      return;
    }
    if (under) {
      out += under->path();
      return;
    }
    // Going up first puts the outermost name in front. Below a control with path P, a `title`
    // inside a use of prefab `card` named `row` reads P/row (prefab card)/title.
    if (up) up->render(out);
    out += '/';
    if (name.empty()) out += '?';
    else out += name;
    if (!prefab.empty()) {
      out += " (prefab ";
      out += prefab;
      out += ')';
    }
  }
};

// A place kept past the walk that found it (a prefab, a style, a behaviour to build later).
struct Stored {
  std::string file, pointer, path;
};

// The place in the files a message is about: file, JSON pointer and the control's path. A place
// links to the one it lies in, so walking the files costs no strings; a message spells it out.
// A place lives only as long as the places it was made from, so one kept later is Stored.
struct Where {
  // Borrowed, like `up`, `base`, `key` and `path`: the string must outlive this place and the ones
  // made from it.
  const std::string* file = nullptr;
  const Where* up = nullptr;            // the enclosing place, null at the top of a file
  const std::string* base = nullptr;    // a stored place's pointer, when there is no `up`
  std::string_view key = {};
  size_t index = kNoIndex;
  const PathLink* path = nullptr;

  static constexpr size_t kNoIndex = static_cast<size_t>(-1);

  static Where top(const std::string& file) { return {.file = &file}; }
  static Where of(const Stored& s, const PathLink* path) { return {.file = &s.file, .base = &s.pointer, .path = path}; }

  // The result points back at this object, so a place kept in a variable needs its parent in a
  // variable as well. That is why callers first name top.at("controls") and then take at(i) from
  // it; a temporary parent is fine only within one statement.
  Where at(std::string_view k) const { return {.file = file, .up = this, .key = k, .path = path}; }
  Where at(size_t i) const { return {.file = file, .up = this, .index = i, .path = path}; }

  std::string pointer() const {
    std::string out;
    pointer_into(out);
    return out;
  }
  std::string path_text() const {
    std::string out;
    if (path) path->render(out);
    return out;
  }
  Stored keep() const { return {*file, pointer(), path_text()}; }

  // Does not return, so the readers below can end in a call to it without a return value. A
  // message looks like "file: /controls/0/size (path): reason", and the top of a file, whose
  // pointer is empty, shows as "/".
  [[noreturn]] void fail(const std::string& what) const {
    const std::string p = pointer();
    std::string m = *file + ": " + (p.empty() ? "/" : p);
    if (path) m += " (" + path_text() + ")";
    throw LoadError(m + ": " + what);
  }

 private:
  void pointer_into(std::string& out) const {
    // Enclosing places write their steps first. A place without `up` adds at most its stored base
    // and no step of its own, so a style kept as /styles/big and extended by at("color") gives
    // /styles/big/color.
    if (up) up->pointer_into(out);
    else if (base) out += *base;
    if (!up) return;
    if (index != kNoIndex) out += '/' + std::to_string(index);
    else append_step(out, key);
  }

 public:
  // One step of a JSON pointer: "/" and the key, '~' and '/' escaped.
  static void append_step(std::string& out, std::string_view key) {
    out += '/';
    for (char c : key) {
      // Override keys may be paths, so this matters in practice: "row/title" becomes
      // "/row~1title", one step instead of two. '~' is escaped as well, so that the result can be
      // turned back without doubt.
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
  }
};

std::string quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

// ---- Values ------------------------------------------------------------------------------

float number(const Node& v, const Where& w, const char* what = "a number") {
  if (!v.is_number()) w.fail(std::string("must be ") + what);
  const double d = v.number();
  // Checked as a double, before narrowing. Within this limit whole numbers keep their exact value
  // as float, which holds every integer up to 16,777,216.
  if (!std::isfinite(d) || std::fabs(d) > 1e7) w.fail("number out of range");
  return static_cast<float>(d);
}

bool boolean(const Node& v, const Where& w) {
  if (!v.is_boolean()) w.fail("must be true or false");
  return v.boolean();
}

std::string_view string(const Node& v, const Where& w) {
  if (!v.is_string()) w.fail("must be a string");
  return v.string();
}

// `allow_scalar` marks a scale. One number s then means {s, s, 1}, so 0.5 halves x and y and
// leaves z alone, and a missing z is 1; for positions and sizes a missing z is 0.
Vec3 vec(const Node& v, const Where& w, bool allow_scalar) {
  if (allow_scalar && v.is_number()) {
    const float s = number(v, w);
    return {s, s, 1};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3) w.fail("must be [x, y] or [x, y, z]");
  Vec3 out{number(v[0], w.at(0)), number(v[1], w.at(1)), allow_scalar ? 1.0f : 0.0f};
  if (v.size() == 3) out.z = number(v[2], w.at(2));
  return out;
}

Color color(const Node& v, const Where& w) {
  Color c;
  if (v.is_string()) {
    if (!parse_hex_color(std::string(v.string()), c)) w.fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return c;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Starts at 1 so that three components give an opaque colour.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
      parts[i] = number(v[i], w.at(i));
      if (parts[i] < 0 || parts[i] > 1) w.at(i).fail("colour components run from 0 to 1");
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }
  w.fail("must be a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] from 0 to 1");
}

// Compares exact spellings. A value that is not a string ends in the same message as an unknown
// word, and the message is built from `options`, so a new option shows up there by itself.
template <class E>
E choice(const Node& v, const Where& w, std::initializer_list<std::pair<const char*, E>> options) {
  std::string all;
  if (v.is_string())
    for (auto& [name, value] : options)
      if (v.string() == name) return value;
  for (auto& [name, value] : options) all += (all.empty() ? "" : ", ") + quote(name);
  w.fail("must be one of " + all);
}

// ---- Properties --------------------------------------------------------------------------

enum KindSet : unsigned {
  // Each bit sits at the kind's own enum number, so `kinds & (1u << kind)` tells whether something
  // applies to a control. A new Kind needs a bit here and a place in kAny, or the properties meant
  // for all controls will refuse it.
  kButton = 1u << static_cast<int>(Kind::Button),
  kImage = 1u << static_cast<int>(Kind::Image),
  kText = 1u << static_cast<int>(Kind::Text),
  kInput = 1u << static_cast<int>(Kind::Input),
  kContainer = 1u << static_cast<int>(Kind::Container),
  kAny = kButton | kImage | kText | kInput | kContainer,
  kTextual = kText | kInput,
  kBacked = kButton | kContainer,  // can draw a background
};

using Setter = void (*)(Control&, const Node&, const Where&);

// `set` runs after apply_property() has checked `kinds`, so a setter need not look at the
// control's kind. It checks the value and reports through the Where it is given.
struct Property {
  std::string_view key;
  unsigned kinds;
  Setter set;
};

// One row per property a scene file may give a control (or a style).
const Property kProperties[] = {
    {.key = "pos", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.pos = vec(v, w, false); }},
    {.key = "size", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) {
       const Vec3 s = vec(v, w, false);
       if (s.x < 0 || s.y < 0) w.fail("a size is never negative");
       c.w = s.x;
       c.h = s.y;
     }},
    {.key = "scale", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.scale = vec(v, w, true); }},
    {.key = "alpha", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) {
       // Stored before the check, as in other setters below: a failure throws out of the whole
       // load, and the half-built tree is dropped with the Loader.
       c.group.alpha = number(v, w);
       if (c.group.alpha < 0 || c.group.alpha > 1) w.fail("opacity runs from 0 to 1");
     }},
    {.key = "interactable", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.group.interactable = boolean(v, w); }},
    {.key = "blocks", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.group.blocks = boolean(v, w); }},
    {.key = "shown", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) {
       const bool on = boolean(v, w);
       // Writes the same three values as `alpha`, `interactable` and `blocks`, which is why
       // build() refuses an entry that gives both forms.
       c.group = {on ? 1.0f : 0.0f, on, on};
     }},
    {.key = "raycast", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.raycast = boolean(v, w); }},
    {.key = "scroll", .kinds = kBacked | kImage, .set = [](Control& c, const Node& v, const Where& w) {
       c.scroll = boolean(v, w);
       // Turning scrolling on also turns raycast on, while `false` leaves raycast as it was. If
       // one object gives both `scroll` and `raycast`, the one applied later decides.
       if (c.scroll) c.raycast = true;
     }},
    {.key = "color", .kinds = kAny, .set = [](Control& c, const Node& v, const Where& w) { c.color = color(v, w); }},
    {.key = "picture", .kinds = kImage | kBacked, .set = [](Control& c, const Node& v, const Where& w) { c.picture = string(v, w); }},
    {.key = "fill", .kinds = kImage, .set = [](Control& c, const Node& v, const Where& w) {
       c.fill = number(v, w);
       if (c.fill < 0 || c.fill > 1) w.fail("fill runs from 0 to 1");
     }},
    {.key = "background", .kinds = kBacked, .set = [](Control& c, const Node& v, const Where& w) { c.draw_background = boolean(v, w); }},
    {.key = "corner", .kinds = kImage | kBacked, .set = [](Control& c, const Node& v, const Where& w) {
       c.corner = number(v, w);
       if (c.corner < 0) w.fail("a corner radius is never negative");
     }},
    {.key = "text", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) { c.text = string(v, w); }},
    {.key = "placeholder", .kinds = kInput, .set = [](Control& c, const Node& v, const Where& w) { c.placeholder = string(v, w); }},
    {.key = "font_size", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       c.font_size = number(v, w);
       if (c.font_size < 1 || c.font_size > 400) w.fail("font size runs from 1 to 400");
     }},
    {.key = "align", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       c.align = choice<Align>(v, w, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
     }},
    {.key = "valign", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       c.valign = choice<VAlign>(v, w, {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
     }},
    {.key = "wrap", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) { c.wrap = boolean(v, w); }},
    {.key = "bold", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) { c.bold = boolean(v, w); }},
    {.key = "line_spacing", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       c.line_spacing = number(v, w);
       if (c.line_spacing < 0.5f || c.line_spacing > 4) w.fail("line spacing runs from 0.5 to 4");
     }},
    {.key = "shrink_to_fit", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) { c.shrink_to_fit = boolean(v, w); }},
    {.key = "overflow", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       c.overflow = choice<Overflow>(v, w, {{"visible", Overflow::Visible}, {"clip_top", Overflow::ClipTop}});
     }},
    {.key = "gradient", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       // Null lets a control drop a gradient that its prefab or style gave it; `outline` works the
       // same way.
       if (v.is_null()) {
         c.gradient.reset();
         return;
       }
       if (!v.is_array() || v.size() != 2) w.fail("must be [top colour, bottom colour] or null");
       c.gradient = std::make_pair(color(v[0], w.at(0)), color(v[1], w.at(1)));
     }},
    {.key = "outline", .kinds = kTextual, .set = [](Control& c, const Node& v, const Where& w) {
       if (v.is_null()) c.outline.reset();
       else c.outline = color(v, w);
     }},
};

// Null means the key is no property. That includes the structural keys, so a style or an override
// cannot set `name` or `children`.
const Property* property(std::string_view key) {
  for (auto& p : kProperties)
    if (key == p.key) return &p;
  return nullptr;
}

// Keys of a control entry that are not properties but shape the tree.
enum Structural { kKind, kName, kPrefab, kStyle, kSlot, kChildren, kBehaviours, kTemplate, kParent, kOverride, kStructuralKeys };
// In the order of the Structural enum, because structural() returns the index as the enum value
// and build() uses it for its `keys` array.
constexpr std::string_view kStructuralNames[kStructuralKeys] = {"kind", "name", "prefab", "style", "slot", "children",
                                                                 "behaviours", "template", "parent", "override"};

int structural(std::string_view key) {
  for (int i = 0; i < kStructuralKeys; ++i)
    if (key == kStructuralNames[i]) return i;
  return -1;
}

Kind kind_of(const Node& v, const Where& w) {
  return choice<Kind>(v, w, {{"button", Kind::Button}, {"image", Kind::Image}, {"text", Kind::Text},
                             {"input", Kind::Input}, {"container", Kind::Container}});
}

// ---- Reading files -----------------------------------------------------------------------

// Builds the document while the parser reads it, noting the first key an object repeats (the
// later one would silently win).
class StrictDocument {
 public:
  json root;
  std::string repeated;
  std::string error;

  bool null() { return put(json(nullptr)); }
  bool boolean(bool v) { return put(json(v)); }
  bool number_integer(json::number_integer_t v) { return put(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return put(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return put(json(v)); }
  bool string(json::string_t& v) { return put(json(std::move(v))); }
  bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // The member is made here and its value arrives in the next call, through next_. For a repeated
  // key the existing member is reused and parsing goes on; parse_strict refuses the file
  // afterwards, so a syntax error further down is reported first.
  bool key(json::string_t& k) {
    json& object = *open_.back();
    if (auto it = object.find(k); it != object.end()) {
      if (repeated.empty()) repeated = k;
      next_ = &*it;
    } else {
      next_ = &object[std::move(k)];
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error = e.what();
    // Returning false makes the parser stop, and sax_parse then returns false.
    return false;
  }

 private:
  // These pointers stay valid although arrays grow: an array gets a new element only while it is
  // the innermost open one, when nothing inside it is still pointed to.
  std::vector<json*> open_;  // the arrays and objects being filled, innermost last
  json* next_ = nullptr;     // the member the last key named

  // Puts a value where the parser currently is: at the root, at the end of an array, or in the
  // member next_ names. The address returned is the final one, which open() needs so that later
  // values go into the stored container and not into a copy.
  json* place(json&& v) {
    if (open_.empty()) {
      root = std::move(v);
      return &root;
    }
    json& into = *open_.back();
    if (into.is_array()) {
      auto& items = into.get_ref<json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    *next_ = std::move(v);
    return next_;
  }
  bool put(json&& v) {
    place(std::move(v));
    return true;
  }
  bool open(json::value_t t) {
    open_.push_back(place(json(t)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }
};

// Parses JSON with nlohmann's parser, refusing objects that repeat a key: the reader of any text
// the compact one leaves to it, and of the message a bad file gets.
json parse_strict(const std::string& text, const std::string& file) {
  StrictDocument doc;
  bool ok = false;
  try {
    ok = json::sax_parse(text, &doc);
  } catch (const json::exception& e) {
    doc.error = e.what();
  }
  if (!ok) {
    std::string what = doc.error;
    // nlohmann's messages start with an id such as "[json.exception.parse_error.101] "; cutting it
    // leaves the readable part.
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw LoadError(file + ": " + what);
  }
  if (!doc.repeated.empty()) throw LoadError(file + ": the key " + quote(doc.repeated) + " appears twice in one object");
  return std::move(doc.root);
}

// A file opened for reading, closed when it goes.
struct OpenFile {
  int fd = -1;
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { close(); }
  void close() {
    if (fd >= 0) ::close(fd);
    // Lets read() close early and the destructor run later without closing the number twice; by
    // then the system may have given it to another file.
    fd = -1;
  }
  // Non-blocking, so that a pipe under a scene's name is refused instead of waited on.
  bool open(const std::string& path, int flags = 0) {
    // Overwrites fd, so call it only while nothing is open. A failed try leaves -1, which
    // read_scene_file takes to mean that it has to open the file itself.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
    return fd >= 0;
  }
};

// The file's path with every link and "." or ".." resolved, so one file is known by one name.
// `in_canonical_folder`: the path is a resolved folder and a plain file name in it, so it is
// resolved already unless the file itself is a link; such a file is opened into `file` here.
std::string canonical_path(const std::string& path, bool in_canonical_folder, OpenFile& file) {
  // O_NOFOLLOW makes the open fail if the name is a link, and the slower lookup below then
  // resolves it. On success this one open saves resolving the path and opening the file later.
  if (in_canonical_folder && file.open(path, O_NOFOLLOW)) return path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    std::string out = real;
    std::free(real);
    return out;
  }
  std::error_code ec;
  // Reached when the path cannot be resolved, for instance because the file does not exist. The
  // failure itself is reported by read_scene_file, when it tries to open the result.
  return fs::weakly_canonical(path, ec).string();
}

// The whole file `canon` (as `shown` in messages; `file` if it is open already), refusing what
// is no plain file or too large.
std::string read_scene_file(const std::string& canon, const std::string& shown, OpenFile& file) {
  const auto cannot = [&] { return LoadError(shown + ": cannot read the scene file"); };
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file that is checked is the one that is
  // read, even if the name is given to another file meanwhile. Folders, pipes and devices fail
  // S_ISREG.
  if ((file.fd < 0 && !file.open(canon)) || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) throw cannot();
  if (static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) throw LoadError(shown + ": the scene file is larger than 16 MiB");
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (true) {
    // Keeps room in the buffer, so a read of 0 bytes can only mean the end of the file. For a file
    // of 100 bytes the first read may take them all, the buffer grows to 4196, the next read gives
    // 0 and the text is cut back to 100.
    if (got == text.size()) text.resize(got + 4096);  // the file may have grown since
    const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw cannot();
    if (n == 0) break;
    got += static_cast<size_t>(n);
    // Checked again because the size from fstat does not bind a file that is still growing.
    if (got > kMaxFileBytes) throw LoadError(shown + ": the scene file is larger than 16 MiB");
  }
  text.resize(got);
  return text;
}

// Reads `text` into `doc`, or throws the message saying what is wrong with it.
void parse_scene_file(std::string text, const std::string& file, jtree::Document& doc) {
  if (doc.parse(std::move(text))) return;
  // The strict parser reads the same text again. It either gives a tree for `doc` to take over or
  // throws the message, so a normal return means `doc` is filled.
  doc.adopt(parse_strict(doc.text(), file));
}

struct Definition {  // a prefab or style: its body in the files, and where it was written
  // Points into a Document that files_ holds by unique_ptr, so it stays valid while that vector
  // grows.
  const Node* body;
  Stored where;
};

struct Pending {  // a behaviour to build once every control exists
  // A plain pointer into the tree under root_. Controls are allocated one by one, so adding more
  // of them does not move this one.
  Control* owner;
  std::string type;
  json params;
  Stored where;
};

class Loader {
 public:
  explicit Loader(const BehaviourRegistry& registry) : root_(make_root()), registry_(registry) {}

  void load(const std::string& main) {
    // The empty chain marks the main file. The whole set of files is read before the first control
    // is built, so a control may use a prefab or style from a file included later.
    read(main, {});
    // read() stores a file before its includes, so an including file's controls are built first.
    // An included file can attach to them by `parent`, but they cannot name a parent that an
    // included file declares.
    for (auto& f : files_) build_file(f);
    for (auto& p : pending_) build_behaviour(p);
  }

  std::unique_ptr<Control> root_;
  // Indexed by slot number, null where nothing fills the slot. The order of the four tables is
  // shared with `names` in slot_entry, `fits` in claim_slots and the moves in Scene::load.
  std::vector<Control*> slots_[4];  // button, image, text, container

 private:
  struct File {
    std::string path;
    std::unique_ptr<jtree::Document> doc;
  };

  const BehaviourRegistry& registry_;
  std::vector<File> files_;
  // std::less<> lets find() take a string_view without making a string first.
  std::map<std::string, Definition, std::less<>> prefabs_, styles_;
  struct SlotOwner {  // where a filled slot was given: a slot object in the files, and its key
    // Points at a File's path or at the file name stored with a definition. Both stay put, because
    // files_ and the two tables stop growing before the first slot is claimed.
    const std::string* file;
    const Node* slot;
    std::string_view key;
  };
  // Kept the same length as slots_, entry for entry.
  std::vector<SlotOwner> slot_owner_[4];
  std::vector<Pending> pending_;
  std::vector<std::string_view> expanding_;  // prefabs being expanded, to catch cycles

  // Phase one: every file in include order, with its prefabs and styles, before any control.
  void read(const std::string& path, std::vector<std::string> chain, bool in_canonical_folder = false) {
    OpenFile file;
    const std::string canon = canonical_path(path, in_canonical_folder, file);
    // Must come before the check of files_: a file in the chain is in files_ too and would only be
    // called a repeated include. If a includes b and b includes a, the message shows "a -> b ->
    // a". The chain is passed by value, so sibling includes do not see each other in it.
    for (auto& c : chain)
      if (c == canon) {
        std::string cycle;
        for (auto& link : chain) cycle += link + " -> ";
        throw LoadError(path + ": include cycle: " + cycle + canon);
      }
    for (auto& f : files_)
      if (f.path == canon) throw LoadError(path + ": included more than once");
    chain.push_back(canon);

    auto document = std::make_unique<jtree::Document>();
    parse_scene_file(read_scene_file(canon, path, file), path, *document);
    file.close();  // before the includes, which open their own
    files_.push_back({canon, std::move(document)});
    const Where top = Where::top(path);
    // Refers to the Document on the heap, not to the File, so it survives files_ growing while the
    // includes below are read.
    const Node& doc = files_.back().doc->root();
    if (!doc.is_object()) top.fail("a scene file is one JSON object");
    for (const jtree::Member& m : doc) {
      if (m.key != "include" && m.key != "prefabs" && m.key != "styles" && m.key != "controls")
        top.at(m.key).fail("unknown key " + quote(m.key) + " (a scene file has include, prefabs, styles, controls)");
    }
    // Done before the includes, so when a name is defined twice, the file read later gets the
    // error and the message names the earlier one. Both tables span all files.
    for (const char* table : {"prefabs", "styles"}) {
      const Node* entries = doc.find(table);
      if (!entries) continue;
      const Where w = top.at(table);
      if (!entries->is_object()) w.fail("must be an object of named entries");
      const bool prefabs = std::string_view(table) == "prefabs";
      auto& into = prefabs ? prefabs_ : styles_;
      for (const jtree::Member& m : *entries) {
        const Where at = w.at(m.key);
        if (!m.value.is_object()) at.fail("must be an object");
        if (auto had = into.find(m.key); had != into.end())
          at.fail(std::string(prefabs ? "prefab " : "style ") + quote(m.key) + " is already defined in " +
                  had->second.where.file);
        into.emplace(std::string(m.key), Definition{&m.value, at.keep()});
      }
    }
    if (const Node* inc = doc.find("include")) {
      const Where w = top.at("include");
      if (!inc->is_array()) w.fail("must be a list of file names");
      for (size_t i = 0; i < inc->size(); ++i) {
        const std::string_view name = string((*inc)[i], w.at(i));
        const fs::path given(name);
        // A relative name counts from the folder of the including file, after links are resolved,
        // not from the working directory: /a/b/main.json including "x/y.json" reads /a/b/x/y.json.
        const fs::path next = given.is_absolute() ? given : fs::path(canon).parent_path() / given;
        // True for a single path component. Joined to the resolved folder it needs no further
        // resolving unless it is a link, which is what canonical_path expects of its flag.
        const bool plain = !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
        read(next.string(), chain, plain && !given.is_absolute());
      }
    }
  }

  // Phase two: the file's controls, each under the root or under its named parent.
  void build_file(const File& f) {
    const Where top = Where::top(f.path);
    const Node* list = f.doc->root().find("controls");
    if (!list) return;
    const Where w = top.at("controls");
    if (!list->is_array()) w.fail("must be a list of controls");
    for (size_t i = 0; i < list->size(); ++i) {
      const Node& entry = (*list)[i];
      const Where at = w.at(i);
      if (!entry.is_object()) at.fail("a control is a JSON object");
      Control* parent = root_.get();
      if (const Node* p = entry.find("parent")) parent = resolve_parent(*p, at.at("parent"));
      const PathLink under{.under = parent};
      // Attached only once it is complete. `parent` therefore finds controls of earlier entries,
      // not the one being built.
      parent->add_child(build(entry, at, &under, 0));
    }
  }

  // A slot object is looked up by number. A bare name must fit exactly one control in the tree
  // built so far, the root included, while a name with '/' goes to find_path from the root.
  Control* resolve_parent(const Node& v, const Where& w) {
    if (v.is_object()) {
      auto [array, n] = slot_ref(v, w);
      if (n >= static_cast<int>(slots_[array].size()) || !slots_[array][n])
        w.fail("no control fills that slot (yet: a parent must be declared before what attaches to it)");
      return slots_[array][n];
    }
    const std::string name(string(v, w));
    if (name.empty()) w.fail("names no control");
    if (name.find('/') == std::string::npos) {
      std::vector<Control*> all;
      named(root_.get(), name, all);
      if (all.size() > 1) w.fail("parent " + quote(name) + " names " + std::to_string(all.size()) +
                                 " controls; give a path \"a/b\" or a slot");
      if (all.empty()) w.fail("unknown parent " + quote(name) + " (a parent must be declared before what attaches to it)");
      return all[0];
    }
    if (Control* c = root_->find_path(name)) return c;
    w.fail("unknown parent " + quote(name) + " (a parent must be declared before what attaches to it)");
  }

  static void named(Control* c, const std::string& name, std::vector<Control*>& out) {
    // Collects every match instead of stopping at the first, so that resolve_parent can tell a
    // unique name from an ambiguous one.
    if (c->name == name) out.push_back(c);
    for (auto& ch : c->children()) named(ch.get(), name, out);
  }

  static std::pair<int, int> slot_ref(const Node& v, const Where& w) {
    // Exactly one entry, since a parent is one control; claim_slots accepts several.
    if (!v.is_object() || v.size() != 1) w.fail("a slot is {\"button\"|\"image\"|\"text\"|\"container\": n}");
    return slot_entry(v.begin()->key, v.begin()->value, w);
  }

  // One `kind: n` of a slot object at `w`.
  static std::pair<int, int> slot_entry(std::string_view key, const Node& value, const Where& w) {
    static const char* names[4] = {"button", "image", "text", "container"};
    for (int a = 0; a < 4; ++a)
      if (key == names[a]) {
        const Where at = w.at(key);
        if (!value.is_number_integer()) at.fail("a slot number is a whole number");
        const long long n = value.integer();
        // Checked while still a long long. Cut to int first, 4294967296 would become 0 and pass.
        if (n < 0 || n > kMaxSlot) at.fail("slot numbers run from 0 to " + std::to_string(kMaxSlot));
        return {a, static_cast<int>(n)};
      }
    w.at(key).fail("unknown slot kind " + quote(key) + " (button, image, text or container)");
  }

  static void apply_property(Control& c, const Property* p, std::string_view key, const Node& v, const Where& w) {
    // `p` may be null: the overload below passes on whatever property() found. build() has already
    // looked its rows up and comes here directly.
    if (!p) w.fail("unknown property " + quote(key));
    if (!(p->kinds & (1u << static_cast<int>(c.kind))))
      w.fail("property " + quote(key) + " does not apply to a " + kind_name(c.kind));
    p->set(c, v, w);
  }
  static void apply_property(Control& c, std::string_view key, const Node& v, const Where& w) {
    apply_property(c, property(key), key, v, w);
  }

  void apply_styles(Control& c, const Node& v, const Where& w, std::vector<std::string_view>& seen) {
    if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) string(v[i], w.at(i));  // every name checked before any is applied
      for (size_t i = 0; i < v.size(); ++i) apply_style(c, v[i].string(), w, seen);
    } else if (v.is_string()) {
      apply_style(c, v.string(), w, seen);
    } else {
      w.fail("must name a style or list styles");
    }
  }

  void apply_style(Control& c, std::string_view name, const Where& w, std::vector<std::string_view>& seen) {
    auto it = styles_.find(name);
    if (it == styles_.end()) w.fail("unknown style " + quote(name));
    for (auto& s : seen)
      if (s == name) w.fail("style " + quote(name) + " includes itself");
    // Holds only the styles now being applied, one inside the other. Listing a style twice or
    // reaching it by two routes is allowed; a style that leads back to itself is refused.
    seen.push_back(name);
    // Messages then show the place in the style's own definition together with the path of the
    // control that uses it.
    const Where sw = Where::of(it->second.where, w.path);
    const Node& body = *it->second.body;
    // The inner styles go first, so this style's own properties override them.
    if (const Node* inner = body.find("style")) apply_styles(c, *inner, sw.at("style"), seen);
    for (const jtree::Member& m : body)
      if (m.key != "style") apply_property(c, m.key, m.value, sw.at(m.key));
    seen.pop_back();
  }

  // `used_as` and `prefab_of`: for a prefab's body, the name of the control that uses it and
  // the prefab's name, which messages show for it.
  std::unique_ptr<Control> build(const Node& node, const Where& where, const PathLink* parent, int depth,
                                 std::string_view used_as = {}, std::string_view prefab_of = {}) {
    // The order of the steps decides which value wins: the prefab's body, then the entry's styles,
    // then its own properties, and overrides at the very end. With font_size 20 in the prefab, 30
    // in a style and 40 in the entry, the control gets 40; an override given by an enclosing
    // control can still replace that.
    if (!node.is_object()) where.fail("a control is a JSON object");
    if (depth > kMaxDepth) where.fail("controls nest deeper than " + std::to_string(kMaxDepth));

    // One look at every key: the ones that shape the tree, and the properties in key order.
    const Node* keys[kStructuralKeys] = {};
    struct Given {
      std::string_view key;
      const Node* value;
      const Property* property;
    };
    // One place per row of kProperties is enough as long as no object repeats a key, which the
    // parser has to ensure.
    Given given[std::size(kProperties)];
    size_t n_given = 0;
    const std::string_view* unknown = nullptr;
    bool shown = false;
    for (const jtree::Member& m : node) {
      if (const int k = structural(m.key); k >= 0) {
        keys[k] = &m.value;
      } else if (const Property* p = property(m.key)) {
        given[n_given++] = {m.key, &m.value, p};
        if (m.key == "shown") shown = true;
      } else if (!unknown) {
        // Only noted here, because the message should carry the control's path and the name may
        // not have been read yet. The first unknown key is the one reported.
        unknown = &m.key;
      }
    }

    std::string_view name;
    if (keys[kName]) name = string(*keys[kName], where.at("name"));
    // Lives on the stack for the length of this call, and the children's links point up to it.
    // Inside a prefab's body the path shows the name of the control that uses the prefab, not the
    // body's own.
    const PathLink link{.up = parent, .name = prefab_of.empty() ? name : used_as, .prefab = prefab_of};
    Where w = where;
    w.path = &link;

    std::unique_ptr<Control> c;
    if (keys[kPrefab]) {
      const Where pw = w.at("prefab");
      const std::string_view pname = string(*keys[kPrefab], pw);
      auto it = prefabs_.find(pname);
      if (it == prefabs_.end()) pw.fail("unknown prefab " + quote(pname));
      // Only prefabs still being expanded count, so using one several times side by side is fine.
      for (auto& e : expanding_)
        if (e == pname) pw.fail("prefab " + quote(pname) + " contains itself");
      expanding_.push_back(pname);
      // Returns a finished control: its children exist, its behaviours are queued and its slots
      // are claimed. A prefab whose body claims a slot can therefore be used only once, as the
      // second use finds the slot filled.
      c = build(*it->second.body, Where::of(it->second.where, nullptr), parent, depth + 1, name, pname);
      expanding_.pop_back();
      // Next to a prefab `kind` is optional and can only repeat what the prefab is.
      if (keys[kKind] && kind_of(*keys[kKind], w.at("kind")) != c->kind)
        w.at("kind").fail("prefab " + quote(pname) + " is a " + kind_name(c->kind));
    } else {
      if (!keys[kKind]) w.fail("missing \"kind\" (button, image, text, input or container)");
      c = std::make_unique<Control>(kind_of(*keys[kKind], w.at("kind")));
    }
    // An unnamed use of a prefab keeps the name given in the prefab's body.
    if (!name.empty() || !keys[kPrefab]) c->name = name;

    if (unknown) w.at(*unknown).fail("unknown property " + quote(*unknown));
    // Compares only the keys of this entry. A style may set `alpha` and the entry `shown`; the
    // entry is applied later and wins.
    if (shown)
      for (const char* k : {"alpha", "interactable", "blocks"})
        if (node.contains(k)) w.at(k).fail("give either \"shown\" or alpha/interactable/blocks, not both");

    if (keys[kStyle]) {
      std::vector<std::string_view> seen;
      apply_styles(*c, *keys[kStyle], w.at("style"), seen);
    }
    for (size_t i = 0; i < n_given; ++i)
      apply_property(*c, given[i].property, given[i].key, *given[i].value, w.at(given[i].key));
    if (keys[kTemplate]) c->is_template = boolean(*keys[kTemplate], w.at("template"));
    // A prefab's body is built at a depth of at least 1, so it cannot name a parent either.
    if (keys[kParent] && depth > 0) w.at("parent").fail("only a top-level control of a file names a parent");

    // Stores the control's address before it is attached anywhere. Handing the unique_ptr up to
    // the caller does not move the control.
    if (keys[kSlot]) claim_slots(*c, *keys[kSlot], w.at("slot"));
    if (keys[kBehaviours]) queue_behaviours(*c, *keys[kBehaviours], w.at("behaviours"));
    if (keys[kChildren]) {
      const Where cw = w.at("children");
      const Node& kids = *keys[kChildren];
      if (!kids.is_array()) cw.fail("must be a list of controls");
      for (size_t i = 0; i < kids.size(); ++i) c->add_child(build(kids[i], cw.at(i), &link, depth + 1));
    }
    // Comes last because its targets must exist by now, both those from the prefab and the
    // children added just above.
    if (keys[kOverride]) apply_overrides(*c, *keys[kOverride], w.at("override"));
    return c;
  }

  // {"portrait": {"picture": "juese/3"}, "row/title": {"text": "..."}}: properties for named
  // controls inside this one, so copies of a prefab can differ.
  void apply_overrides(Control& c, const Node& v, const Where& w) {
    if (!v.is_object()) w.fail("must map names inside the control to properties");
    for (const jtree::Member& entry : v) {
      const std::string path(entry.key);
      const Node& props = entry.value;
      const Where at = w.at(entry.key);
      Control* target = nullptr;
      for (auto& child : c.children())
        if ((target = child->find_path(path))) break;
      if (!target) at.fail("no control " + quote(path) + " inside this one");
      if (!props.is_object()) at.fail("must be an object of properties");
      // The style goes first, as in build(), so the properties beside it win.
      if (const Node* style = props.find("style")) {
        std::vector<std::string_view> seen;
        apply_styles(*target, *style, at.at("style"), seen);
      }
      for (const jtree::Member& m : props)
        if (m.key != "style") apply_property(*target, m.key, m.value, at.at(m.key));
    }
  }

  void claim_slots(Control& c, const Node& v, const Where& w) {
    if (!v.is_object() || v.empty()) w.fail("a slot is {\"button\"|\"image\"|\"text\"|\"container\": n}");
    // One control may fill slots of several kinds at once, such as {"button": 3, "container": 5}.
    for (const jtree::Member& m : v) {
      const std::string key(m.key);
      auto [array, n] = slot_entry(key, m.value, w);
      const Where at = w.at(key);
      // In the order of slots_. A text slot also takes an input, and a container slot takes any
      // kind.
      static const unsigned fits[4] = {kButton, kImage, kTextual, kAny};
      if (!(fits[array] & (1u << static_cast<int>(c.kind))))
        at.fail(std::string("a ") + kind_name(c.kind) + " cannot fill a " + key + " slot");
      auto& slots = slots_[array];
      auto& owners = slot_owner_[array];
      if (n < static_cast<int>(slots.size()) && slots[n]) {
        const SlotOwner& o = owners[n];
        // The pointer is worked out only for this message; the table keeps just the node and the
        // key, so filling a slot makes no pointer text. The key is then added, as in
        // "/controls/2/slot" plus "/button".
        std::string there = pointer_of(o.slot);
        Where::append_step(there, o.key);
        at.fail(key + " slot " + std::to_string(n) + " is already filled at " + *o.file + ": " + there);
      }
      if (static_cast<int>(slots.size()) <= n) {
        // Slots may be given in any order: filling number 7 in a table of 3 makes it 8 long, with
        // 3 to 6 null until something claims them.
        slots.resize(n + 1, nullptr);
        owners.resize(n + 1);
      }
      slots[n] = &c;
      owners[n] = {at.file, &v, m.key};
    }
  }

  // The JSON pointer of `target`, a value in one of the files (the files hold every value the
  // loader walks). Walked with a stack of its own: a hostile file may nest deeply.
  std::string pointer_of(const Node* target) const {
    struct Step {
      const Node* node;
      size_t next = 0;      // its next entry to look into
      size_t length = 0;    // of the pointer up to it
    };
    std::string out;
    std::vector<Step> steps;
    for (const File& f : files_) {
      out.clear();
      steps.assign(1, {&f.doc->root()});
      while (!steps.empty()) {
        Step& s = steps.back();
        // Compares addresses, not contents, so of two equal slot objects the right one is found.
        if (s.node == target) return out;
        const bool object = s.node->is_object();
        if (!(object || s.node->is_array()) || s.next == s.node->size()) {
          steps.pop_back();
          // Cuts off the step of the entry just finished. With "/controls" the stored length is 9,
          // so "/controls/2" shrinks back to it before "/controls/3" is tried.
          if (!steps.empty()) out.resize(steps.back().length);
          continue;
        }
        const size_t i = s.next++;
        const size_t length = out.size();
        // Written before the push below, which may move the steps and leave `s` dangling.
        s.length = length;
        const Node* child;
        if (object) {
          const jtree::Member& m = s.node->begin()[i];
          Where::append_step(out, m.key);
          child = &m.value;
        } else {
          out += '/' + std::to_string(i);
          child = &(*s.node)[i];
        }
        steps.push_back({child});
      }
    }
    return {};
  }

  void queue_behaviours(Control& c, const Node& v, const Where& w) {
    // Behaviours are built in the order they are queued: those of a prefab's body before those of
    // the entry using it, and a control's own before those of the children it lists.
    if (!v.is_array()) w.fail("must be a list of behaviours");
    for (size_t i = 0; i < v.size(); ++i) {
      const Where at = w.at(i);
      if (v[i].is_string()) {
        // A bare name is short for an object with only `type`; the factory gets an empty object in
        // both cases. The place is copied by keep(), since `at` and its parents are gone by the
        // time the behaviour is built.
        pending_.push_back({&c, std::string(v[i].string()), json::object(), at.keep()});
        continue;
      }
      if (!v[i].is_object() || !v[i].contains("type")) at.fail("a behaviour is a name or {\"type\": name, ...}");
      const std::string type(string(*v[i].find("type"), at.at("type")));
      json params = jtree::to_json(v[i]);
      // The factory sees only its own parameters.
      params.erase("type");
      pending_.push_back({&c, type, std::move(params), at.keep()});
    }
  }

  void build_behaviour(const Pending& p) {
    const PathLink kept{.whole = &p.where.path};
    const Where where = Where::of(p.where, p.where.path.empty() ? nullptr : &kept);
    const BehaviourFactory* f = registry_.get(p.type);
    if (!f) where.fail("unknown behaviour " + quote(p.type));
    Control* owner = p.owner;
    Control* root = root_.get();
    auto find = [owner, root](const std::string& name) -> Control* {
      // Looks below the owner first, so each copy of a prefab finds its own parts before others of
      // the same name elsewhere in the scene.
      if (Control* c = owner->find_path(name)) return c;
      return root->find_path(name);
    };
    std::string err;
    std::unique_ptr<Behaviour> b;
    try {
      b = (*f)(*owner, p.params, find, err);
    } catch (const std::exception& e) {
      // Caught here so that the message still names the file, the place and the behaviour;
      // Scene::load could only add the path of the main file.
      err = e.what();
      b.reset();
    }
    if (!b) where.fail("behaviour " + quote(p.type) + ": " + (err.empty() ? "bad parameters" : err));
    owner->add_behaviour(std::move(b));
  }
};

}  // namespace

// Gives find() a root to search even before the first load.
Scene::Scene() { set_root(make_root()); }

void Scene::set_root(std::unique_ptr<Control> root) {
  std::unique_ptr<Control> old = std::move(root_);
  // The old tree lets go of the roster before it is emptied and handed to the new one. `old` is
  // destroyed at the end of this function, when the new root is already in place.
  if (old) old->keep_roster(nullptr);
  roster_.clear();
  root_ = std::move(root);
  root_->keep_roster(&roster_);
}

bool Scene::load(const std::string& path, const BehaviourRegistry& behaviours, std::string& err) {
  // The new scene grows inside the loader, so the current one stays whole until loading has
  // succeeded or failed. After that it is replaced in either case.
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
  // Emptied on both paths, because the old tree goes away even when the load fails.
  lists.clear();
  recycling_lists.clear();
  if (!ok) {
    // The slot tables are emptied along with the root, since they hold plain pointers into the
    // tree that was just destroyed.
    set_root(make_root());
    buttons.clear();
    images.clear();
    texts.clear();
    containers.clear();
    return false;
  }
  // Moving the root changes only who owns it. The controls stay at their addresses, so the slot
  // pointers moved below still fit.
  set_root(std::move(loader.root_));
  buttons = std::move(loader.slots_[0]);
  images = std::move(loader.slots_[1]);
  texts = std::move(loader.slots_[2]);
  containers = std::move(loader.slots_[3]);
  return true;
}

Control* Scene::find(const std::string& path) const { return root_->find_path(path); }

}  // namespace lv
