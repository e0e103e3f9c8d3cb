#pragma once
// What the browser's page does for the game: opening the phone's keyboard, handing a file to
// the player, noting the first frame. Each call reaches an optional function of the page's
// `Module` (docs/web.md lists them); on every other host it does nothing.

#include <functional>
#include <string>

namespace lv::page {

// A text field took the typing (true) or let it go (false): the page opens or closes the keyboard.
void text_input(bool on);
// The file at `path` is for the player to keep: the page offers it as a download named `name`.
void offer_file(const std::string& path, const std::string& name);
// The player is to choose a file, which the page writes to `path`. True where a page asks (a
// browser): `then` runs once the file is in place, and not at all when the player chose none.
// False elsewhere, where the file is found where it is.
bool choose_file(const std::string& path, std::function<void()> then);
// The page's answer: a file was put in place (true) or none was chosen.
void file_chosen(bool ok);
// The game has ended by its own quit: the page says so.
void quit();
// The first frame is on the screen.
void first_frame();

}  // namespace lv::page
