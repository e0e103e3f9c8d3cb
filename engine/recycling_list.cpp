/*
 * Decides which entries of a long list are bound to controls and moves the bindings as the content
 * moves. lay_out does the work: pool_size gives the pool, window turns the content's y into a
 * range of indexes, hide releases the copies whose index left it and copy_for binds the rest.
 * copies_ and shows_ run in parallel and must grow together. A pool_ of 0 means nothing has been
 * laid out since the layout was last set.
 */
#include "engine/recycling_list.h"

#include <algorithm>
#include <cmath>

#include "engine/scroll_view.h"

namespace lv {

namespace {

const VisGroup kHidden{.alpha = 0, .interactable = false, .blocks = false};

}  // namespace

RecyclingList& RecyclingList::of(Control& content, const Control& tmpl, const Layout& layout, Hooks hooks) {
  RecyclingList* list = in(content);
  if (!list) list = static_cast<RecyclingList*>(content.add_behaviour(std::unique_ptr<RecyclingList>(new RecyclingList)));
  list->tmpl_ = &tmpl;
  list->layout_ = layout;
  // At least one, since place and window divide by the columns.
  list->layout_.columns = std::max(1, layout.columns);
  list->layout_.spare_rows = std::max(0, layout.spare_rows);
  list->hooks_ = std::move(hooks);
  list->pool_ = 0;  // the layout may differ: worked out again at the next lay-out
  return *list;
}

RecyclingList* RecyclingList::in(Control& content) { return content.behaviour<RecyclingList>(); }

// Rows fill from the left and go down: with 3 columns, entry 7 sits in column 1 of row 2, at
// first.x + pitch_x and first.y - 2 * pitch_y.
Vec3 RecyclingList::place(size_t i) const {
  const auto cols = static_cast<size_t>(layout_.columns);
  return {layout_.first.x + static_cast<float>(i % cols) * layout_.pitch_x,
          layout_.first.y - static_cast<float>(i / cols) * layout_.pitch_y, layout_.first.z};
}

float RecyclingList::half() const { return tmpl_ ? tmpl_->h * std::fabs(tmpl_->scale.y) / 2 : layout_.pitch_y / 2; }

float RecyclingList::bottom() const {
  if (count_ == 0) return layout_.first.y;
  return place(count_ - 1).y - half();
}

size_t RecyclingList::pool_size() const {
  const Control* view = content() ? content()->parent() : nullptr;
  const float sy = content() && content()->scale.y != 0 ? std::fabs(content()->scale.y) : 1;
  if (!view || !(layout_.pitch_y > 0)) return static_cast<size_t>(layout_.columns);
  // The most rows that can overlap the sight at once, and the spare ones.
  const double rows = std::ceil((view->h / sy + 2 * half()) / layout_.pitch_y) + 1 + layout_.spare_rows;
  return static_cast<size_t>(std::min(rows, 1e6)) * static_cast<size_t>(layout_.columns);
}

// Gives the half-open range [from, to). With a view 600 high, scale 1, first.y 250, pitch 100,
// half 50 and one spare row, content y 0 gives rows 0 to 6; at y 100, row 0 only touches the top
// edge and the range starts at row 1.
void RecyclingList::window(size_t& from, size_t& to) const {
  from = to = 0;
  const Control* view = content() ? content()->parent() : nullptr;
  if (!view || count_ == 0) return;
  const float sy = content()->scale.y != 0 ? std::fabs(content()->scale.y) : 1;
  // The sight in the content's units.
  const float hi = (view->h / 2 - content()->pos.y) / sy, lo = (-view->h / 2 - content()->pos.y) / sy;
  const float half = this->half();
  const auto cols = static_cast<size_t>(layout_.columns);
  const size_t rows = (count_ + cols - 1) / cols;
  if (!(layout_.pitch_y > 0)) {
    to = std::min(count_, pool_);
    return;
  }
  // Row r spans first.y - r * pitch +- half; a row that only touches an edge is out of sight.
  const double top = std::floor((layout_.first.y - half - hi) / layout_.pitch_y) + 1;
  const double end = std::ceil((layout_.first.y + half - lo) / layout_.pitch_y) + layout_.spare_rows;
  // Casting NaN or infinity to an integer is undefined; the range stays empty instead.
  if (!std::isfinite(top) || !std::isfinite(end)) return;
  const size_t r0 = static_cast<size_t>(std::clamp(top, 0.0, static_cast<double>(rows)));
  const size_t r1 = static_cast<size_t>(std::clamp(end, static_cast<double>(r0), static_cast<double>(rows)));
  from = r0 * cols;
  // No more than pool_ entries, so no two in the range share a copy. Past the end, from can exceed
  // to (10 entries in 3 columns: 12 and 10), and the loop in lay_out then binds nothing.
  to = std::min(count_, std::min(r1 * cols, from + pool_));
}

Control* RecyclingList::copy_for(size_t i) {
  const size_t k = i % pool_;
  while (copies_.size() <= k) {
    Control* c = instantiate(*tmpl_, *content());
    c->group = kHidden;
    // The entry is looked up at the click, because the copy shows different entries over time.
    c->on_click([this, c] {
      if (auto i = index_of(*c); i && hooks_.tap) hooks_.tap(*i);
    });
    copies_.push_back(c);
    shows_.push_back(-1);
    if (hooks_.made) hooks_.made(*c);
  }
  Control* c = copies_[k];
  if (shows_[k] != static_cast<std::ptrdiff_t>(i)) {
    // Set before the bind hook runs, so index_of already answers for this copy inside it.
    shows_[k] = static_cast<std::ptrdiff_t>(i);
    c->pos = place(i);
    c->group = VisGroup{};
    if (hooks_.bind) hooks_.bind(*c, i);
  }
  return c;
}

void RecyclingList::hide(size_t k) {
  shows_[k] = -1;
  copies_[k]->group = kHidden;
}

void RecyclingList::lay_out(bool fresh) {
  if (!content() || !tmpl_) return;
  const size_t p = pool_size();
  if (p != pool_) {
    // Another pool size moves every entry to another copy.
    pool_ = p;
    fresh = true;
  }
  laid_y_ = content()->pos.y;
  size_t from = 0, to = 0;
  window(from, to);
  for (size_t k = 0; k < copies_.size(); ++k) {
    const std::ptrdiff_t i = shows_[k];
    if (i < 0) continue;
    const bool kept = !fresh && k < pool_ && static_cast<size_t>(i) >= from && static_cast<size_t>(i) < to;
    // Hiding also sets shows_ to -1, which is what makes copy_for bind the same index again after
    // a reset.
    if (!kept) hide(k);
  }
  for (size_t i = from; i < to; ++i) copy_for(i);
}

void RecyclingList::reset(size_t n) {
  count_ = n;
  lay_out(true);
}

void RecyclingList::scrolled() {
  if (pool_ != 0 && content() && content()->pos.y == laid_y_) return;
  lay_out(false);
}

// Unlike scrolled, this does nothing while pool_ is 0, so a tick or frame never makes the first
// lay-out.
void RecyclingList::follow() {
  if (pool_ != 0 && content() && content()->pos.y != laid_y_) lay_out(false);
}

Control* RecyclingList::bound(size_t i) const {
  if (pool_ == 0 || i >= count_) return nullptr;
  const size_t k = i % pool_;
  return k < copies_.size() && shows_[k] == static_cast<std::ptrdiff_t>(i) ? copies_[k] : nullptr;
}

std::optional<size_t> RecyclingList::index_of(const Control& copy) const {
  for (size_t k = 0; k < copies_.size(); ++k)
    if (copies_[k] == &copy && shows_[k] >= 0 && static_cast<size_t>(shows_[k]) < count_)
      return static_cast<size_t>(shows_[k]);
  return std::nullopt;
}

Control* RecyclingList::entry(size_t i) {
  if (i >= count_ || !content() || !tmpl_) return nullptr;
  // copy_for takes i modulo pool_, so the pool size has to be known first.
  if (pool_ == 0) lay_out(true);
  // Bound first, then brought into sight: the scroll lays the rest of the window out around it.
  Control* c = copy_for(i);
  scroll_into_view(*c);
  return bound(i) ? bound(i) : c;
}

}  // namespace lv
