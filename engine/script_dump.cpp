#include "engine/script_dump.h"

#include "engine/files.h"
#include "engine/recycling_list.h"

#include <algorithm>

#include <fstream>

namespace lv {

namespace {

using ojson = nlohmann::ordered_json;

// Fills in what the control shows, after the keys that say which entry it is.
void describe(ojson& o, Control& c) {
  ojson texts = ojson::array(), images = ojson::array();
  for (Control* t : c.all_of(Kind::Text)) texts.push_back(t->text);
  for (Control* i : c.all_of(Kind::Image)) images.push_back(i->picture);
  o["shown"] = c.shown();
  o["texts"] = std::move(texts);
  o["images"] = std::move(images);
}

ojson list_entry(const std::string& list, size_t i, Control& c) {
  ojson o;
  o["kind"] = kind_name(c.kind);
  o["list"] = list;
  o["index"] = i;
  describe(o, c);
  return o;
}

}  // namespace

ojson view_state(const Scene& scene) {
  ojson out = ojson::array();
  const std::pair<const std::vector<Control*>*, const char*> arrays[] = {
      {&scene.buttons, "button"}, {&scene.images, "image"}, {&scene.texts, "text"}, {&scene.containers, "container"}};
  for (auto& [slots, name] : arrays) {
    for (size_t n = 0; n < slots->size(); ++n) {
      Control* c = (*slots)[n];
      if (!c) continue;
      ojson o;
      o["kind"] = c->kind == Kind::Input && std::string(name) == "text" ? "input" : name;
      o["slot"] = n;
      describe(o, *c);
      out.push_back(std::move(o));
    }
  }
  for (auto& [list, entries] : scene.lists) {
    if (!entries) continue;
    for (size_t i = 0; i < entries->size(); ++i) {
      if (Control* c = (*entries)[i]) out.push_back(list_entry(list, i, *c));
    }
  }
  // A recycling list: the entries that have a copy now, by their index in the whole list.
  for (auto& [list, recycled] : scene.recycling_lists) {
    if (!recycled) continue;
    std::vector<std::pair<size_t, Control*>> bound;
    for (Control* c : recycled->copies())
      if (auto i = recycled->index_of(*c)) bound.emplace_back(*i, c);
    std::sort(bound.begin(), bound.end());
    for (auto& [i, c] : bound) out.push_back(list_entry(list, i, *c));
  }
  return out;
}

bool write_view_state(const Scene& scene, const std::string& path, std::string& err) {
  // Texts that are not valid UTF-8 are written with replacement characters, not refused.
  return write_whole_file(
      path, view_state(scene).dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n", err);
}

}  // namespace lv
