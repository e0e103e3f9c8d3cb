/*
 * Turns a whole game into one JSON text and back. Writing joins each record's own text under
 * "files", behind a short head with version, sequence number, save time and world time. Reading
 * parses that text within size caps, checks the version, then decodes, repairs and measures each
 * record in turn; the first failure ends it with a reason in why and no bundle. A third path reads
 * the head alone, which works only because the writer puts "files" last.
 */
#include "core/beifen.h"

#include <algorithm>
#include <cctype>

#include "core/record_files.h"
#include "core/record_schema.h"
#include "engine/json_io.h"
#include "engine/json_tree.h"

namespace beifen {

namespace {

constexpr const char* kMark = "lumivar_cundang";

// A record's text, and whether its own file would take it back.
template <SavedRecord T>
bool fits(const std::string& text, std::string& why) {
  const size_t cap = record_max_values<T>();
  // The count may run to cap + 1, just far enough to tell a text over the cap from one exactly at
  // it.
  if (text.size() > lv::json::kMaxBytes || lv::json::shape(text, lv::json::kMaxDepth, cap + 1).values > cap) {
    why = std::string(record_file<T>()) + " is larger than its own file may be";
    return false;
  }
  return true;
}

template <SavedRecord T>
bool add(std::string& out, const T* rec, bool first, std::string& why) {
  out += first ? "" : ",\n";
  out += "\"" + std::string(record_file<T>()) + "\": ";
  // A null entry keeps the key present; from_root reads it back as no heroes.
  if (!rec) {
    out += "null";
    return true;
  }
  std::string text = lv::json::write(*rec);
  if (!fits<T>(text, why)) return false;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  out += text;
  return true;
}

// The separators a text of `v` holds ('[', '{' and ','), counted as the readers count them on a
// file's text, so "values" mean here what they mean there; stops once past `stop`.
size_t separators(const lv::jtree::Value& v, size_t stop) {
  if (!v.is_array() && !v.is_object()) return 0;
  // Own bracket plus the commas between members: {"a":[1,2],"b":{}} gives 2 for the outer object,
  // 2 for the array and 1 for the empty object, 5 in all.
  size_t n = 1 + (v.empty() ? 0 : v.size() - 1);
  if (v.is_array())
    for (size_t i = 0; i < v.size() && n <= stop; ++i) n += separators(v[i], stop - n);
  else
    for (const lv::jtree::Member& m : v) {
      // Once n is past stop the answer is settled, and stop - n would wrap round, as both are
      // unsigned.
      if (n > stop) break;
      n += separators(m.value, stop - n);
    }
  return n;
}

// Record T from its file's entry in the bundle, repaired, and only if its own file would load it:
// within that file's caps as it stands (a repair must not make a refused file acceptable), and
// after its repairs.
template <SavedRecord T>
bool take(const lv::jtree::Value& files, const TableSizes& sizes, T& into, std::string& why) {
  const char* name = record_file<T>();
  const auto* v = files.find(name);
  if (!v || !v->is_object()) {
    why = std::string(name) + " is missing";
    return false;
  }
  if (const size_t cap = record_max_values<T>(); separators(*v, cap) + 1 > cap) {
    why = std::string(name) + " is larger than its own file may be";
    return false;
  }
  lv::json::Issues is;
  // Starts from defaults so nothing of an earlier value stays. A failure below leaves into partly
  // filled; from_root then drops the whole bundle.
  into = T{};
  lv::json::from_json(*v, into, is, "");
  if (!is.ok()) {
    why = std::string(name) + ": " + is.errors.front();
    return false;
  }
  repair(into, sizes);
  return fits<T>(lv::json::write(into), why);
}

std::optional<CundangBao> from_root(const lv::jtree::Value& root, const TableSizes& sizes, std::string& why) {
  const auto* mark = root.is_object() ? root.find(kMark) : nullptr;
  if (!mark || !mark->is_number_integer()) {
    why = "not a Lumivar save";
    return std::nullopt;
  }
  if (mark->integer() != kVersion) {
    why = mark->integer() > kVersion ? "made by a newer version of the game" : "made by another version of the game";
    return std::nullopt;
  }
  CundangBao b;
  // seq and saved_at are only labels here: absent or of the wrong type, they keep 0 and an empty
  // text, and the bundle still loads.
  if (const auto* s = root.find("seq"); s && s->is_number_integer()) b.seq = s->integer();
  if (const auto* s = root.find("saved_at"); s && s->is_string()) b.saved_at = std::string(s->string());
  const auto* f = root.find("files");
  if (!f || !f->is_object()) {
    why = "it holds no save files";
    return std::nullopt;
  }
  if (!take(*f, sizes, b.data, why) || !take(*f, sizes, b.wp_data, why) || !take(*f, sizes, b.nongtian_sz, why) ||
      !take(*f, sizes, b.tima_data, why) || !take(*f, sizes, b.zhuangbei_data, why) ||
      !take(*f, sizes, b.shangdian_data, why))
    return std::nullopt;
  // Absent and null both mean no starter yet, so juese stays empty; any other entry must pass take
  // like the rest.
  if (const auto* heroes = f->find(record_file<juese_data>()); heroes && !heroes->is_null()) {
    b.juese.emplace();
    if (!take(*f, sizes, *b.juese, why)) return std::nullopt;
  }
  if (b.data.ditu_sz.empty()) {
    why = "save.json holds no maps";
    return std::nullopt;
  }
  return b;
}

}  // namespace

std::string slot_file(int k) { return "backup-" + std::to_string(k) + ".json"; }

size_t max_bundle_values() {
  // The 64 leaves room for the bundle's own few values around the records: the mark, seq,
  // saved_at, shijian and files.
  return std::apply([](auto... row) { return (size_t{0} + ... + row.max_values); }, record_files::kTable) + 64;
}

std::optional<std::string> write_bundle(const CundangBao& b, std::string& why) {
  std::string saved_at = lv::json::dump(lv::json::Ordered(b.saved_at));
  while (!saved_at.empty() && saved_at.back() == '\n') saved_at.pop_back();
  // Each record as its own file holds it, byte for byte; no document of the whole is built.
  std::string out = "{\n\"" + std::string(kMark) + "\": " + std::to_string(kVersion) + ",\n\"seq\": " +
                    std::to_string(b.seq) + ",\n\"saved_at\": " + saved_at +
                    ",\n\"shijian\": " + std::to_string(b.tima_data.time) + ",\n\"files\": {\n";
  const ::juese_data* heroes = b.juese ? &*b.juese : nullptr;
  if (!add(out, &b.data, true, why) || !add(out, &b.wp_data, false, why) || !add(out, &b.nongtian_sz, false, why) ||
      !add(out, &b.tima_data, false, why) || !add(out, heroes, false, why) ||
      !add(out, &b.zhuangbei_data, false, why) || !add(out, &b.shangdian_data, false, why))
    return std::nullopt;
  out += "\n}\n}\n";
  // read_bundle refuses a text past the same limit, so writing one would leave a backup that
  // cannot be restored.
  if (out.size() > kMaxBundleBytes) {
    why = "the save is larger than a backup may be (" + std::to_string(out.size()) + " bytes)";
    return std::nullopt;
  }
  return out;
}

std::optional<CundangBao> read_bundle(const std::string& text, const TableSizes& sizes, std::string& why) {
  if (text.size() > kMaxBundleBytes) {
    why = "larger than any backup (" + std::to_string(text.size()) + " bytes)";
    return std::nullopt;
  }
  // The compact reader takes what the game wrote; anything it leaves goes to the general parser,
  // which says what is wrong. Both keep to the bundle's caps.
  lv::jtree::Document doc;
  if (doc.parse(text, {.depth = lv::json::kMaxDepth, .values = max_bundle_values()}))
    return from_root(doc.root(), sizes, why);
  std::optional<lv::json::Value> v =
      lv::json::parse(text, &why, kMaxBundleBytes, lv::json::kMaxDepth, max_bundle_values());
  if (!v) return std::nullopt;
  // Both parsers end in the same tree type, so from_root applies one set of checks.
  doc.adopt(*v);
  return from_root(doc.root(), sizes, why);
}

// Accepts any version number, as kan must tell a newer game's slot from a damaged one.
std::optional<Head> read_head(const std::string& head) {
  const size_t files = head.find("\"files\"");
  if (files == std::string::npos) return std::nullopt;
  // The head stops partway through the file, so it is closed by hand: {"seq": 7, "files" loses the
  // key and comma and gains a brace, giving {"seq": 7}.
  std::string prefix = head.substr(0, files);
  while (!prefix.empty() && (std::isspace(static_cast<unsigned char>(prefix.back())) || prefix.back() == ','))
    prefix.pop_back();
  prefix += "}";
  std::string err;
  std::optional<lv::json::Value> v = lv::json::parse(prefix, &err, kHeadBytes + 1);
  if (!v || !v->is_object() || !v->contains(kMark) || !(*v)[kMark].is_number_integer()) return std::nullopt;
  Head h;
  h.version = (*v)[kMark].get<int64_t>();
  // Without a usable number seq stays -1, and kan marks the slot as damaged.
  if (v->contains("seq") && (*v)["seq"].is_number_integer()) h.seq = (*v)["seq"].get<int64_t>();
  if (v->contains("saved_at") && (*v)["saved_at"].is_string()) h.saved_at = (*v)["saved_at"].get<std::string>();
  // Left empty when absent, which makes kan read the whole slot to learn its time.
  if (v->contains("shijian") && (*v)["shijian"].is_number_integer())
    h.shijian = static_cast<int32_t>(std::clamp<int64_t>((*v)["shijian"].get<int64_t>(), INT32_MIN, INT32_MAX));
  return h;
}

// A year is 365 days of 24 hours, 8760 in all, and days count from 0: 8790 gives year 1, day 1,
// hour 6.
std::string world_time_text(int32_t t) {
  return std::to_string(t / 8760) + "年" + std::to_string(t / 24 % 365) + "天" + std::to_string(t % 24) + "时";
}

}  // namespace beifen
