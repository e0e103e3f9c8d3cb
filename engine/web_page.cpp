#include "engine/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Each hook is looked up when called, so a page may set it at any time or not at all.
EM_JS(void, lumivar_page_text_input, (int on), {
  if (Module.lumivarTextInput) Module.lumivarTextInput(!!on);
});
EM_JS(void, lumivar_page_offer_file, (const char* path, const char* name), {
  if (Module.lumivarOfferFile) Module.lumivarOfferFile(UTF8ToString(path), UTF8ToString(name));
});
EM_JS(void, lumivar_page_choose_file, (const char* path), {
  if (Module.lumivarChooseFile) Module.lumivarChooseFile(UTF8ToString(path));
});
EM_JS(void, lumivar_page_quit, (), {
  if (Module.lumivarQuit) Module.lumivarQuit();
});
EM_JS(void, lumivar_page_first_frame, (), {
  Module.lumivarFirstFrameAt = performance.now();
  if (Module.lumivarFirstFrame) Module.lumivarFirstFrame();
});
#endif

namespace lv::page {

namespace {
std::function<void()> chosen;  // what runs once the player's file is in place
}  // namespace

void file_chosen(bool ok) {
  std::function<void()> then = std::move(chosen);
  chosen = nullptr;
  if (ok && then) then();
}

#ifdef __EMSCRIPTEN__
void text_input(bool on) { lumivar_page_text_input(on ? 1 : 0); }
void offer_file(const std::string& path, const std::string& name) { lumivar_page_offer_file(path.c_str(), name.c_str()); }
bool choose_file(const std::string& path, std::function<void()> then) {
  chosen = std::move(then);
  lumivar_page_choose_file(path.c_str());
  return true;
}
void quit() { lumivar_page_quit(); }
void first_frame() { lumivar_page_first_frame(); }
#else
void text_input(bool) {}
void offer_file(const std::string&, const std::string&) {}
bool choose_file(const std::string&, std::function<void()>) { return false; }
void quit() {}
void first_frame() {}
#endif

}  // namespace lv::page
