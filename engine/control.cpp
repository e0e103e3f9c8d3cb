/*
 * Implements the control tree, its lookups, its inherited visibility and placement, and the
 * copying of templates. Parents own their children and behaviours, while the root of a live tree
 * points to a roster of the behaviours below it. Attaching or detaching a subtree or behaviour
 * updates that roster and marks its cached order stale, and the next in_order call walks the tree
 * again. Lookups share one depth-first order, and effective values are computed on demand by
 * following parent links. Cloning builds the whole copy first and then its behaviours, whose
 * references are redirected into the copy.
 */
#include "engine/control.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_map>

namespace lv {

namespace {
std::atomic<uint64_t> removals{0};
}  // namespace

uint64_t tree_removals() { return removals.load(); }

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Button: return "button";
    case Kind::Image: return "image";
    case Kind::Text: return "text";
    case Kind::Input: return "input";
    case Kind::Container: return "container";
  }
  return "?";
}

Control::Control(Kind k, std::string n) : kind(k), name(std::move(n)) {
  raycast = !(k == Kind::Text || k == Kind::Container);
}

// Behaviours leave the roster here, while they still exist, so it keeps no member that is about to
// be freed. Children follow through their own destructors when the members are destroyed.
Control::~Control() {
  ++removals;
  for (auto& b : behaviours_)
    if (b->roster) b->roster->remove(b.get());
}

namespace {
// Puts (r set) or takes (r null) every behaviour of c's subtree on or off its roster.
void enlist(Control& c, BehaviourRoster* r) {
  for (auto& b : c.behaviours()) {
    if (r) r->add(b.get());
    else if (b->roster) b->roster->remove(b.get());
  }
  for (auto& ch : c.children()) enlist(*ch, r);
}
}  // namespace

void BehaviourRoster::add(Behaviour* b) {
  if (!b || !members_.emplace(b, true).second) return;
  b->roster = this;
  changed_ = true;
}

// Only the membership goes at once; order_ may hold the dead pointer until in_order rebuilds it.
// Code running through an earlier result must check has() before using an entry.
void BehaviourRoster::remove(Behaviour* b) {
  if (members_.erase(b) == 0) return;
  b->roster = nullptr;
  changed_ = true;
}

// Back pointers are cleared too, so behaviours that outlive the membership don't call into this
// roster when their controls are destroyed.
void BehaviourRoster::clear() {
  for (auto& [b, on] : members_) b->roster = nullptr;
  members_.clear();
  order_.clear();
  changed_ = true;
}

namespace {
void in_tree_order(const Control& c, const BehaviourRoster& r, std::vector<Behaviour*>& out) {
  // Stopping here leaves out the whole template subtree, though its behaviours remain members of
  // the roster.
  if (c.is_template) return;
  for (auto& b : c.behaviours())
    if (r.has(b.get())) out.push_back(b.get());
  for (auto& ch : c.children()) in_tree_order(*ch, r, out);
}
}  // namespace

const std::vector<Behaviour*>& BehaviourRoster::in_order(const Control& root) {
  if (changed_) {
    order_.clear();
    in_tree_order(root, *this, order_);
    changed_ = false;
    ++walks_;
  }
  return order_;
}

void Control::keep_roster(BehaviourRoster* r) {
  if (roster_ == r) return;
  // The old roster is left before the new one is joined, because add overwrites a behaviour's back
  // pointer and the old roster would keep a stale member.
  if (roster_) enlist(*this, nullptr);
  roster_ = r;
  if (r) enlist(*this, r);
}

BehaviourRoster* Control::roster() const {
  const Control* c = this;
  while (c->parent_) c = c->parent_;
  return c->roster_;
}

void Control::click() {
  // A listener may add listeners (or clicks may re-enter); iterate over a snapshot by index.
  const size_t n = listeners.size();
  for (size_t i = 0; i < n && i < listeners.size(); ++i) {
    // The function is copied before the call: a listener that adds another may reallocate the
    // vector and destroy the one still running.
    auto fn = listeners[i];
    if (fn) fn();
  }
}

Control* Control::add_child(std::unique_ptr<Control> c) {
  if (!c) return nullptr;
  // The parent link must be set before enlisting, since roster() climbs it to the root. In a
  // detached tree it finds null and the behaviours wait until that tree is attached.
  c->parent_ = this;
  children_.push_back(std::move(c));
  if (BehaviourRoster* r = roster()) enlist(*children_.back(), r);
  return children_.back().get();
}

// Ownership passes to the caller, so dropping the result destroys the subtree. A control that is
// not a direct child gives null and changes nothing.
std::unique_ptr<Control> Control::remove_child(Control* c) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == c; });
  if (it == children_.end()) return nullptr;
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  enlist(*out, nullptr);
  ++removals;
  return out;
}

Control* Control::find(const std::string& n) {
  if (name == n) return this;
  for (auto& c : children_)
    if (auto* f = c->find(n)) return f;
  return nullptr;
}

Control* Control::find_path(const std::string& p) {
  Control* at = this;
  size_t start = 0;
  while (at) {
    const size_t slash = p.find('/', start);
    const std::string step = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // An empty step fails the whole path, as in "a//b" or "a/".
    if (step.empty()) return nullptr;
    // Later steps look below the control found so far, never at it again.
    Control* found = nullptr;
    // The first step may match this control itself. There is no backtracking: for "a/b", if the
    // first a found has no b below it, the result is null even when a later a has one.
    if (at == this && start == 0) {
      found = at->find(step);
    } else {
      for (auto& c : at->children_)
        if ((found = c->find(step))) break;
    }
    at = found;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

std::string Control::path() const {
  std::string out;
  for (const Control* c = this; c; c = c->parent_) {
    std::string step = c->name;
    if (step.empty()) {
      size_t index = 0;
      if (c->parent_) {
        for (auto& sib : c->parent_->children_) {
          if (sib.get() == c) break;
          ++index;
        }
      }
      // The index counts siblings of all kinds, so an unnamed image that is its parent's third
      // child becomes "image#2".
      step = std::string(kind_name(c->kind)) + "#" + std::to_string(index);
    }
    out = out.empty() ? step : step + "/" + out;
  }
  return out;
}

namespace {
// The counter is shared by reference across the recursion, so matches in earlier branches count
// for later ones. With k = 1 the first match lowers it to 0 and the second is returned.
Control* nth_of(Control* c, Kind kind, int& k) {
  if (c->kind == kind) {
    if (k == 0) return c;
    --k;
  }
  for (auto& ch : c->children())
    if (auto* f = nth_of(ch.get(), kind, k)) return f;
  return nullptr;
}
void collect(Control* c, Kind kind, std::vector<Control*>& out) {
  if (c->kind == kind) out.push_back(c);
  for (auto& ch : c->children()) collect(ch.get(), kind, out);
}
}  // namespace

Control* Control::child(Kind k, int idx) {
  if (idx < 0) return nullptr;
  return nth_of(this, k, idx);
}

std::vector<Control*> Control::all_of(Kind k) {
  std::vector<Control*> out;
  collect(this, k, out);
  return out;
}

Control* Control::last_image() {
  auto v = all_of(Kind::Image);
  return v.empty() ? nullptr : v.back();
}

Behaviour* Control::add_behaviour(std::unique_ptr<Behaviour> b) {
  if (!b) return nullptr;
  b->owner = this;
  behaviours_.push_back(std::move(b));
  if (BehaviourRoster* r = roster()) r->add(behaviours_.back().get());
  return behaviours_.back().get();
}

bool Control::in_template() const {
  for (const Control* c = this; c; c = c->parent_)
    if (c->is_template) return true;
  return false;
}

float Control::effective_alpha() const {
  float a = 1;
  for (const Control* c = this; c; c = c->parent_) {
    // Any template on the way up makes the result 0, whatever the opacities are. Otherwise clamped
    // factors multiply: 0.5 under 0.5 gives 0.25.
    if (c->is_template) return 0;
    a *= std::clamp(c->group.alpha, 0.0f, 1.0f);
  }
  return a;
}

bool Control::effectively_interactable() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->group.interactable) return false;
  return true;
}

bool Control::effectively_blocks() const {
  if (!raycast) return false;
  for (const Control* c = this; c; c = c->parent_)
    if (!c->group.blocks) return false;
  return true;
}

Vec3 Control::world_scale() const {
  Vec3 s = scale;
  for (const Control* c = parent_; c; c = c->parent_) {
    s.x *= c->scale.x;
    s.y *= c->scale.y;
    s.z *= c->scale.z;
  }
  return s;
}

Vec3 Control::world_pos() const {
  if (!parent_) return pos;
  Vec3 p = parent_->world_pos();
  Vec3 s = parent_->world_scale();
  // The offset is scaled by the ancestors but not by this control's own scale: a child at x 10 in
  // a root at x 100 with scale 2 lands at 120.
  return {p.x + pos.x * s.x, p.y + pos.y * s.y, p.z + pos.z * s.z};
}

// Records each original with its copy, parents before children, for clone to use. Properties are
// copied one by one, so a new Control field must be added here or copies lose it.
std::unique_ptr<Control> Control::clone_tree(std::vector<std::pair<const Control*, Control*>>& map) const {
  auto c = std::make_unique<Control>(kind, name);
  c->pos = pos;
  c->w = w;
  c->h = h;
  c->scale = scale;
  c->group = group;
  c->raycast = raycast;
  c->scroll = scroll;
  c->picture = picture;
  c->color = color;
  c->fill = fill;
  c->draw_background = draw_background;
  c->corner = corner;
  c->is_template = is_template;
  c->text = text;
  c->placeholder = placeholder;
  c->font_size = font_size;
  c->align = align;
  c->valign = valign;
  c->wrap = wrap;
  c->bold = bold;
  c->shrink_to_fit = shrink_to_fit;
  c->overflow = overflow;
  c->line_spacing = line_spacing;
  c->gradient = gradient;
  c->outline = outline;
  map.emplace_back(this, c.get());
  c->children_.reserve(children_.size());
  for (auto& ch : children_) c->add_child(ch->clone_tree(map));
  return c;
}

std::unique_ptr<Control> Control::clone() const {
  std::vector<std::pair<const Control*, Control*>> map;
  auto root = clone_tree(map);
  root->is_template = false;  // the copy of a template is a live control
  // Without behaviours there are no references to redirect, so the sorted lookup is skipped.
  if (std::none_of(map.begin(), map.end(), [](const auto& m) { return !m.first->behaviours_.empty(); })) return root;
  // Sorted by original, so a behaviour's references are remapped by a binary search.
  const std::less<const Control*> before;
  std::vector<std::pair<const Control*, Control*>> lookup = map;
  std::sort(lookup.begin(), lookup.end(), [&](const auto& a, const auto& b) { return before(a.first, b.first); });
  auto remap = [&](Control* old) -> Control* {
    auto it = std::lower_bound(lookup.begin(), lookup.end(), old, [&](const auto& m, const Control* c) { return before(m.first, c); });
    // A reference to a control outside the copied subtree is kept, so the copy shares it with the
    // original.
    return it != lookup.end() && it->first == old ? it->second : old;
  };
  // Behaviours are cloned after the whole tree exists so references into it can be remapped.
  for (auto& [src, dst] : map) {
    for (auto& b : src->behaviours_) {
      auto nb = b->clone();
      if (!nb) continue;
      nb->remap(remap);
      // The copy must count as not started, even when its original was already running.
      nb->started = false;
      dst->add_behaviour(std::move(nb));
    }
  }
  return root;
}

// The copy is complete before it is attached, so add_child enlists all its behaviours in one pass.
Control* instantiate(const Control& tmpl, Control& container) { return container.add_child(tmpl.clone()); }

}  // namespace lv
