#pragma once
// What the browser's page does for the game: opening the phone's keyboard, handing a file to
// the player, noting the first frame. Each call reaches an optional function of the page's
// `Module` (docs/web.md lists them); on every other host it does nothing.

#include <string>

namespace lv::page {

// A text field took the typing (true) or let it go (false): the page opens or closes the keyboard.
void text_input(bool on);
// The file at `path` is for the player to keep: the page offers it as a download named `name`.
void offer_file(const std::string& path, const std::string& name);
// The player is to choose a file, which the page writes to `path`; the page then calls
// lumivar_file_chosen().
void choose_file(const std::string& path);
// The first frame is on the screen.
void first_frame();

}  // namespace lv::page
