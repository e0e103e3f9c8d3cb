/*
 * Appends each message to a capped list, then redraws the whole list as one text, newest last.
 */
#include "shell/zhuye.h"

namespace {
constexpr size_t kFeedLines = 15;
}

void zhuye::add_xinxi_dis(const std::string& line) {
  list_xinxi_sz.push_back(line);
  // Drops one line per call, so a sixteenth pushes out the first.
  if (list_xinxi_sz.size() > kFeedLines) list_xinxi_sz.erase(list_xinxi_sz.begin());
  std::string all;
  for (size_t i = 0; i < list_xinxi_sz.size(); ++i) {
    if (i) all += '\n';
    all += list_xinxi_sz[i];
  }
  set_text(text(slot::txt::feed), 0, all);
}
