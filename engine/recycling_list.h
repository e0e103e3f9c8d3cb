#pragma once
// A long list in a scroll view that costs what it shows: it knows how many entries it has and
// where each one sits (rows of `columns` at a fixed pitch), but only the entries in sight, and a
// spare row below them, exist as controls. As the view scrolls, the copies that leave the sight
// are bound to the indexes that come into it. The scroll range still covers the whole list.
//
// The list is a behaviour of the scroll view's content, so it lives and dies with it; the scroll
// view asks it for the list's extent and tells it when the content moves (engine/scroll_view.h).
// Entry i is shown by copy i mod P of the template, P being the most entries that can ever be in
// the window, so a copy keeps its binding while its index stays in the window.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "engine/control.h"

namespace lv {

class RecyclingList : public Behaviour {
 public:
  struct Layout {
    int columns = 1;
    float pitch_x = 0, pitch_y = 100;  // from one entry's centre to the next one's
    Vec3 first;                        // entry 0's centre, in the content's units
    int spare_rows = 1;                // bound beyond the bottom of the sight, ready for a scroll
  };
  struct Hooks {
    std::function<void(Control& entry)> made{};            // a copy was just made (and placed)
    std::function<void(Control& entry, size_t i)> bind{};  // fill the copy for entry i
    std::function<void(size_t i)> tap{};                   // a copy showing entry i was clicked
  };

  // The list inside `content` (a scroll view's first child), made on first call; later calls
  // give the same list with the new template, layout and hooks, its copies kept.
  static RecyclingList& of(Control& content, const Control& tmpl, const Layout& layout, Hooks hooks);
  // The list `content` holds, if any.
  static RecyclingList* in(Control& content);

  size_t count() const { return count_; }
  // The list now has n entries, each in sight bound afresh (what they show may have changed).
  void reset(size_t n);
  // Binds what scrolled into sight; called by the scroll view after the content moved.
  void scrolled();
  // Scrolls entry i into sight (as little as needed) and returns its copy; null past the end.
  Control* entry(size_t i);
  // The copy showing entry i now, or null while i is out of the window.
  Control* bound(size_t i) const;
  // Which entry a copy shows, if it shows one.
  std::optional<size_t> index_of(const Control& copy) const;
  // The copies made so far, in the order they were made (copy k shows entries k, k + P, ...).
  const std::vector<Control*>& copies() const { return copies_; }
  // The lowest point of the last entry, in the content's units (first.y when empty).
  float bottom() const;
  // Where entry i's centre sits, in the content's units.
  Vec3 place(size_t i) const;

  const char* type_name() const override { return "recycling_list"; }
  void fixed_tick() override { follow(); }
  void frame() override { follow(); }
  // A copy of the content is a plain container: the game makes a list for it if it needs one.
  std::unique_ptr<Behaviour> clone() const override { return nullptr; }

 private:
  RecyclingList() = default;
  Control* content() const { return owner; }
  // The rows overlapping the sight at the content's present y, the spare rows included.
  void window(size_t& from, size_t& to) const;
  size_t pool_size() const;
  float half() const;  // an entry's half height, in the content's units
  void lay_out(bool fresh);
  void follow();  // lays out again if the content was moved without a word
  Control* copy_for(size_t i);
  void hide(size_t k);

  const Control* tmpl_ = nullptr;
  Layout layout_;
  Hooks hooks_;
  size_t count_ = 0;
  size_t pool_ = 0;                // P, once known
  std::vector<Control*> copies_;
  std::vector<std::ptrdiff_t> shows_;  // by copy: the entry it shows, or -1
  float laid_y_ = 0;               // the content's y the copies were last laid out for
};

}  // namespace lv
