#pragma once
// The scene graph: every control on screen is a Control of one kind, owned by its parent.
// Coordinates: canvas 1080 x 1920, origin at the centre, x right, y up; a control's position is
// relative to its parent's centre and scaled by its ancestors' scales.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lv {

enum class Kind { Button, Image, Text, Input, Container };

const char* kind_name(Kind k);

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Opacity, interactable and blocks-input, as one group per control.
struct VisGroup {
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
};

enum class Align { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// What a text taller than its box does: run out of it, or show only its last lines that fit,
// against the box's bottom (a log keeps its newest lines at a readable size).
enum class Overflow { Visible, ClipTop };

class Control;
class BehaviourRoster;

// Something attached to a control and advanced by the host: fixed_tick 50 times a second,
// frame once per drawn frame. Copies of a template get clones of its behaviours, with every
// control reference remapped into the copy.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual const char* type_name() const = 0;
  virtual void start() {}
  virtual void fixed_tick() {}
  virtual void frame() {}
  virtual std::unique_ptr<Behaviour> clone() const = 0;
  // Called on a clone: replace every Control* the behaviour holds with remap(old).
  virtual void remap(const std::function<Control*(Control*)>& remap) { (void)remap; }

  Control* owner = nullptr;
  bool started = false;
  BehaviourRoster* roster = nullptr;  // the live tree's roster it is on, if any
};

// The behaviours of one live tree (a scene's): a behaviour joins when it or its control is
// attached under the tree's root and leaves when it is detached or destroyed. The host advances
// the roster instead of walking every control; the tree is walked again (for the depth-first
// order, templates left out) only after someone joined or left.
class BehaviourRoster {
 public:
  void add(Behaviour* b);
  void remove(Behaviour* b);
  bool has(Behaviour* b) const { return members_.count(b) > 0; }
  void clear();
  size_t size() const { return members_.size(); }
  // The behaviours under `root` in depth-first document order, outside templates.
  const std::vector<Behaviour*>& in_order(const Control& root);
  uint64_t walks() const { return walks_; }  // how often the order was made again

 private:
  std::unordered_map<Behaviour*, bool> members_;
  std::vector<Behaviour*> order_;
  bool changed_ = true;
  uint64_t walks_ = 0;
};

class Control {
 public:
  explicit Control(Kind kind, std::string name = {});
  ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Kind kind;
  std::string name;

  Vec3 pos;               // local position
  float w = 100, h = 100; // size in canvas units (before scale)
  Vec3 scale{1, 1, 1};
  VisGroup group;
  // Whether the control itself catches taps (a target), apart from its group's blocks-input flag.
  // Buttons, images and inputs do by default; texts and containers let taps through.
  bool raycast = true;
  // A scroll view (engine/scroll_view.h): clips its children to its box and scrolls its first
  // child vertically by drag and wheel. It catches taps itself, so a drag over the gaps between
  // its entries scrolls too.
  bool scroll = false;

  // Image: picture by resource name ("" draws the colour alone), tint, horizontal fill 0..1.
  // Buttons and containers may carry a plain background colour through `color` with picture "".
  std::string picture;
  Color color{1, 1, 1, 1};
  float fill = 1;
  bool draw_background = false;  // buttons/containers: draw `color` (and `picture`) behind children
  float corner = 0;              // rounded corner radius for plain colour backgrounds

  // A template is the original that copies are made from: it and its subtree are never drawn,
  // tapped or advanced, so its behaviours stay at their starting counts. Copies are live.
  bool is_template = false;
  bool in_template() const;  // this control or an ancestor is a template

  // Text (and input field): rich text with <color=#RRGGBB[AA]> tags and '\n'.
  std::string text;
  std::string placeholder;  // input fields
  float font_size = 36;
  Align align = Align::Center;
  VAlign valign = VAlign::Middle;
  bool wrap = true;
  bool bold = false;
  bool shrink_to_fit = false;           // scale the font down until the text fits its box
  Overflow overflow = Overflow::Visible;
  float line_spacing = 1;               // multiplies the font's own line height
  std::optional<std::pair<Color, Color>> gradient;  // top, bottom
  std::optional<Color> outline;

  // Button: click listeners run in the order added.
  std::vector<std::function<void()>> listeners;
  void on_click(std::function<void()> fn) { listeners.push_back(std::move(fn)); }
  void click();

  // Tree.
  Control* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
  Control* add_child(std::unique_ptr<Control> c);
  std::unique_ptr<Control> remove_child(Control* c);
  Control* find(const std::string& name);  // first descendant (or self) with this name, depth-first
  // "a/b/c": c found under b found under a, each step depth-first; a plain name is find(name).
  Control* find_path(const std::string& path);
  // Names from the root down to this control, joined by '/' (unnamed ones as "kind#index").
  std::string path() const;

  // The k-th control of `kind` in this subtree, depth-first, document order, self first; null if none.
  Control* child(Kind kind, int k);
  Control* text_child(int k) { return child(Kind::Text, k); }
  Control* image_child(int k) { return child(Kind::Image, k); }
  Control* button_child(int k) { return child(Kind::Button, k); }
  std::vector<Control*> all_of(Kind kind);  // every control of `kind` in the subtree, same order
  Control* last_image();                    // red-dot convention: the last image of the subtree

  // Behaviours.
  Behaviour* add_behaviour(std::unique_ptr<Behaviour> b);
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }
  template <class T>
  T* behaviour() {
    for (auto& b : behaviours_)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

  // Effective visibility: opacity multiplies down the tree, the flags hold only where every
  // ancestor's do. A control whose effective opacity is 0 is neither drawn nor tappable.
  float effective_alpha() const;
  bool effectively_interactable() const;
  bool effectively_blocks() const;  // a tap target: raycast, and blocks-input all the way up
  bool shown() const { return effective_alpha() > 0; }  // a template's subtree counts as not shown

  // World (canvas) placement: centre and size after ancestors' positions and scales.
  Vec3 world_pos() const;
  Vec3 world_scale() const;

  // Makes this control the root of a live tree whose behaviours are kept on `r`, and puts
  // every behaviour already under it there (null: no longer live).
  void keep_roster(BehaviourRoster* r);
  BehaviourRoster* roster() const;  // the roster of the tree this control is in, or null

  // A deep copy of properties, children and behaviours; click listeners are not copied.
  std::unique_ptr<Control> clone() const;

  // Set text and convenience setters that read naturally at call sites.
  void set_text(std::string t) { text = std::move(t); }
  void set_alpha(float a) { group.alpha = a; }

 private:
  std::unique_ptr<Control> clone_tree(std::vector<std::pair<const Control*, Control*>>& map) const;

  Control* parent_ = nullptr;
  BehaviourRoster* roster_ = nullptr;  // roots of live trees only
  std::vector<std::unique_ptr<Control>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

// Copies `tmpl` under `container` and returns the copy (the copy's position is the template's).
Control* instantiate(const Control& tmpl, Control& container);

// Counts every control destroyed or detached so far, so a walk over the tree that calls out to
// game code can tell when the controls it listed may have gone.
uint64_t tree_removals();

}  // namespace lv
