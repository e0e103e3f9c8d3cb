#pragma once
// Scroll views: a control marked `scroll` shows its first child (the content) through its own
// box, clipped, and moves it vertically when dragged or wheeled. Content local y 0 is the top:
// the content's children are laid out from the view's top edge (view-local y = h / 2) downwards,
// and a larger content y shows entries further down. The content never scrolls past either end.
// A content holding a recycling list (engine/recycling_list.h) reaches to the list's last entry,
// made or not, and the list is told whenever the content is moved here.

namespace lv {

class Control;

// The content of a scroll view (its first child), or null.
Control* scroll_content(Control& view);
// The largest content y: how far the content's lowest shown child runs below the view's bottom.
float scroll_limit(Control& view);
// Places the content at y, clamped to 0..scroll_limit; returns the y it took.
float scroll_to(Control& view, float y);
// The nearest scroll view at or above c, or null.
Control* scroll_view_of(Control* c);
// Scrolls every scroll view above c, innermost first, as little as brings c's box inside it.
void scroll_into_view(Control& c);

}  // namespace lv
