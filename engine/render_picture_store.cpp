#include "engine/render_picture_store.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#if LUMIVAR_HAVE_ZSTD
#include <zstd.h>
#endif

#include "engine/files.h"
#include "engine/image_codec.h"
#include "engine/log.h"

namespace lv {

namespace {

constexpr char kMagic[4] = {'L', 'V', 'P', 'X'};
// The drawing code's version: raise it whenever rasterising or drawing changes what a picture
// or a frame looks like, or the files' layout changes. What is kept is keyed on it, on the
// pictures' own bytes and on the drawing libraries, not on the program, so a rebuild (or an
// update that draws nothing differently) finds what the last one kept.
constexpr uint32_t kVersion = 3;
constexpr int kMaxSide = 4096;
// What the folder may hold; past it the files read longest ago make way.
constexpr uint64_t kStoreBudget = 12u << 20;

struct Header {
  char magic[4];
  uint32_t version;
  uint32_t w, h;
  uint32_t opaque;  // 1: every pixel fully opaque
  uint32_t packed;  // bytes of the compressed pixels that follow; 0: the raw pixels follow
  uint64_t key;
  uint64_t sum;     // of the raw pixels
  uint16_t wide[4], tall[4];  // the opaque bands (x, y, w, h), when not every pixel is
};
static_assert(sizeof(Header) == 56);

void put(uint16_t* to, const Opacity::Band& b) {
  to[0] = static_cast<uint16_t>(b.x), to[1] = static_cast<uint16_t>(b.y);
  to[2] = static_cast<uint16_t>(b.w), to[3] = static_cast<uint16_t>(b.h);
}
Opacity::Band band(const uint16_t* from) { return {from[0], from[1], from[2], from[3]}; }
bool inside(const Opacity::Band& b, uint32_t w, uint32_t h) {
  return static_cast<uint32_t>(b.x) + b.w <= w && static_cast<uint32_t>(b.y) + b.h <= h;
}
Opacity opacity_in(const Header& hd) {
  Opacity o;
  o.all = hd.opaque == 1;
  if (!o.all) o.wide = band(hd.wide), o.tall = band(hd.tall);
  return o;
}

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v;
  h *= 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

}  // namespace

// Four independent lanes, so the sum of a full-canvas picture costs well under a millisecond.
// Bytes may come in parts of any length (a picture read in steps); the sum is that of all of them.
void PictureStore::Sum::add(const uint8_t* p, size_t len) {
  auto block = [&](const uint8_t* b) {
    for (int k = 0; k < 4; ++k) {
      uint64_t v;
      std::memcpy(&v, b + 8 * k, 8);
      lane[k] = mix(lane[k], v);
    }
  };
  n += len;
  if (held) {
    const size_t take = std::min(len, sizeof part - held);
    std::memcpy(part + held, p, take);
    held += take, p += take, len -= take;
    if (held < sizeof part) return;
    block(part);
    held = 0;
  }
  for (; len >= 32; p += 32, len -= 32) block(p);
  std::memcpy(part, p, len);
  held = len;
}

uint64_t PictureStore::Sum::value() const {
  uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]);
  for (size_t i = 0; i < held; ++i) h = mix(h, part[i]);
  return mix(h, n);
}

namespace {

uint64_t checksum(const uint8_t* p, size_t n) {
  PictureStore::Sum sum;
  sum.add(p, n);
  return sum.value();
}

// Pictures are kept compressed (zstd at its fastest level: a full-canvas picture of the game's
// flat art packs some thirty times smaller and unpacks in a few milliseconds); without the
// library they are kept raw, which the header tells.
std::string pack(const uint8_t* p, size_t n, int level = 1) {
#if LUMIVAR_HAVE_ZSTD
  // Into room left unwritten (not a zeroed string): only the pages the packed bytes reach are
  // ever touched, so packing a full-canvas picture does not hold another canvas's worth.
  const size_t bound = ZSTD_compressBound(n);
  const std::unique_ptr<char[]> room(new char[bound]);
  const size_t got = ZSTD_compress(room.get(), bound, p, n, level);
  if (!ZSTD_isError(got) && got < n) return std::string(room.get(), got);
#endif
  (void)p;
  (void)n;
  (void)level;
  return {};
}

bool unpack(const std::string& packed, uint8_t* into, size_t n) {
#if LUMIVAR_HAVE_ZSTD
  const size_t got = ZSTD_decompress(into, n, packed.data(), packed.size());
  return !ZSTD_isError(got) && got == n;
#else
  (void)packed;
  (void)into;
  (void)n;
  return false;
#endif
}

}  // namespace

namespace {
bool opaque_run(const uint8_t* px, int pitch, int x0, int x1, int y) {
  const auto* row = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * pitch);
  for (int x = x0; x < x1; ++x)
    if ((row[x] >> 24) != 0xFF) return false;
  return true;
}
bool opaque_column(const uint8_t* px, int pitch, int x, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    if ((reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * pitch)[x] >> 24) != 0xFF) return false;
  return true;
}
bool opaque_at(const uint8_t* px, int pitch, int x, int y) {
  return (reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * pitch)[x] >> 24) == 0xFF;
}
}  // namespace

// The bands grow from the middle: the opaque run through the middle pixel, widened (or
// lengthened) while every pixel along it stays opaque.
Opacity opacity_of(const uint8_t* px, int w, int h, int pitch) {
  Opacity o;
  if (!px || w <= 0 || h <= 0) return o;
  const int mx = w / 2, my = h / 2;
  if (!opaque_at(px, pitch, mx, my)) return o;
  int l = mx, r = mx + 1, t = my, b = my + 1;
  while (l > 0 && opaque_at(px, pitch, l - 1, my)) --l;
  while (r < w && opaque_at(px, pitch, r, my)) ++r;
  while (t > 0 && opaque_at(px, pitch, mx, t - 1)) --t;
  while (b < h && opaque_at(px, pitch, mx, b)) ++b;
  int top = my, bottom = my + 1;
  while (top > 0 && opaque_run(px, pitch, l, r, top - 1)) --top;
  while (bottom < h && opaque_run(px, pitch, l, r, bottom)) ++bottom;
  int left = mx, right = mx + 1;
  while (left > 0 && opaque_column(px, pitch, left - 1, t, b)) --left;
  while (right < w && opaque_column(px, pitch, right, t, b)) ++right;
  o.wide = {l, top, r - l, bottom - top};
  o.tall = {left, t, right - left, b - t};
  o.all = o.wide.w == w && o.wide.h == h;
  if (o.all) o.wide = o.tall = {};
  return o;
}

// Another drawing code, or other drawing libraries, may draw differently, so what they kept is
// not taken for this one's.
uint64_t build_identity() {
  static const uint64_t id = [] {
    std::string who = std::to_string(kVersion);
    SDL_version v;
    SDL_GetVersion(&v);
    who += ":" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    const SDL_version* ttf = TTF_Linked_Version();
    who += ":" + codec::built_version() + ":" + std::to_string(ttf->major) + "." + std::to_string(ttf->minor) + "." +
           std::to_string(ttf->patch);
    return checksum(reinterpret_cast<const uint8_t*>(who.data()), who.size());
  }();
  return id;
}

uint64_t picture_key(const std::string& bytes, int w, int h) {
  uint64_t k = checksum(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return mix(mix(mix(k, static_cast<uint32_t>(w)), static_cast<uint32_t>(h)), build_identity());
}

std::string default_cache_dir() {
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') return std::string(x) + "/lumivar";
  if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.cache/lumivar";
  return {};
}

namespace {
std::string hex(uint64_t v) {
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(v));
  return name;
}

bool hex16(const std::string& s) { return s.size() == 16 && s.find_first_not_of("0123456789abcdef") == std::string::npos; }
bool digits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// A name this store gives a file, matched exactly: "<16 hex>.px", "frame-<w>x<h>.lvf", either
// with ".tmp<pid>" while it is written.
bool kept_name(const std::string& name) {
  std::string base = name;
  if (const size_t t = name.find(".tmp"); t != std::string::npos) {
    if (!digits(name.substr(t + 4))) return false;
    base = name.substr(0, t);
  }
  if (base.size() == 19 && base.compare(16, 3, ".px") == 0) return hex16(base.substr(0, 16));
  if (base.size() > 10 && base.compare(0, 6, "frame-") == 0 && base.compare(base.size() - 4, 4, ".lvf") == 0) {
    const std::string size = base.substr(6, base.size() - 10);
    const size_t x = size.find('x');
    return x != std::string::npos && digits(size.substr(0, x)) && digits(size.substr(x + 1));
  }
  return false;
}

// Whether `path` is a real folder, not a link to one (nor anything else).
bool real_dir(const std::string& path) {
  struct stat st{};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes what an older build kept under `dir` (a build's folder, or the root of the layout
// before folders): only files of the store's own names, never through a link; a folder is
// removed once nothing else is left in it.
void clear_kept(const std::string& dir) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (e.symlink_status(ec).type() == std::filesystem::file_type::regular && kept_name(name)) ::unlink(e.path().c_str());
  }
}
}  // namespace

PictureStore::PictureStore(std::string dir)
    : root_(std::move(dir)), dir_(root_.empty() ? std::string() : root_ + "/" + hex(build_identity())) {
  // A linked root, or a linked folder of this build, could lead anywhere: nothing is kept, read
  // or removed through it.
  struct stat st{};
  const bool linked = !root_.empty() && ((::lstat(root_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ||
                                         (::lstat(dir_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)));
  if (linked) {
    log::warn("the picture cache " + root_ + " is a link or not a folder; pictures are not kept");
    root_.clear();
    dir_.clear();
  }
}

void PictureStore::make_dir() const {
  if (made_) return;
  made_ = true;
  std::error_code ec;
  if (real_dir(dir_)) return;
  if (real_dir(root_)) {
    // What other builds kept: their folders (sixteen hex digits) and the files of the layout
    // before folders, by their exact names. Nothing else in the root is touched.
    const std::string own = std::filesystem::path(dir_).filename().string();
    for (const auto& e : std::filesystem::directory_iterator(root_, ec)) {
      const std::string name = e.path().filename().string();
      if (name == own || e.symlink_status(ec).type() != std::filesystem::file_type::directory || !hex16(name)) continue;
      clear_kept(e.path().string());
      ::rmdir(e.path().c_str());  // only when it held nothing but ours
    }
    clear_kept(root_);
  }
  std::filesystem::create_directories(dir_, ec);
}

std::string PictureStore::file(uint64_t key) const {
  return dir_ + "/" + hex(key) + ".px";
}

namespace {
// The header of a kept picture open as `fd`, when it is this key's and matches the file's size.
bool read_header(int fd, uint64_t key, Header& hd) {
  struct stat st{};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_all(fd, &hd, sizeof hd) &&
         std::memcmp(hd.magic, kMagic, 4) == 0 && hd.version == kVersion && hd.key == key && hd.w >= 1 &&
         hd.w <= kMaxSide && hd.h >= 1 && hd.h <= kMaxSide && hd.opaque <= 1 &&
         inside(band(hd.wide), hd.w, hd.h) && inside(band(hd.tall), hd.w, hd.h) &&
         static_cast<uint64_t>(st.st_size) ==
             sizeof hd + (hd.packed ? hd.packed : static_cast<uint64_t>(hd.w) * hd.h * 4);
}

// The pixels after a header: unpacked into `px` (rows `pitch` bytes apart) and checked.
bool read_pixels(int fd, const Header& hd, uint8_t* px, int pitch) {
  const size_t row = static_cast<size_t>(hd.w) * 4, n = row * hd.h;
  const bool straight = static_cast<size_t>(pitch) == row;
  std::string all;
  if (hd.packed) {
    std::string packed(hd.packed, '\0');
    if (!read_all(fd, packed.data(), packed.size())) return false;
    if (!straight) all.assign(n, '\0');
    if (!unpack(packed, straight ? px : reinterpret_cast<uint8_t*>(all.data()), n)) return false;
  } else if (straight) {
    if (!read_all(fd, px, n)) return false;
  } else {
    all.assign(n, '\0');
    if (!read_all(fd, all.data(), n)) return false;
  }
  if (checksum(straight ? px : reinterpret_cast<const uint8_t*>(all.data()), n) != hd.sum) return false;
  for (uint32_t y = 0; !straight && y < hd.h; ++y) std::memcpy(px + static_cast<size_t>(pitch) * y, all.data() + row * y, row);
  return true;
}
}  // namespace

bool PictureStore::repack(const std::string& path, int level) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  Header hd{};
  const bool got = read_all(fd, &hd, sizeof hd) && ::lseek(fd, 0, SEEK_SET) == 0 && read_header(fd, hd.key, hd);
  const size_t n = static_cast<size_t>(hd.w) * hd.h * 4;
  std::string raw;
  if (got) raw.resize(n);
  const bool ok = got && read_pixels(fd, hd, reinterpret_cast<uint8_t*>(raw.data()), static_cast<int>(hd.w) * 4);
  ::close(fd);
  if (!ok) return false;
  const std::string packed = pack(reinterpret_cast<const uint8_t*>(raw.data()), n, level);
  if (packed.empty()) return false;
  hd.packed = static_cast<uint32_t>(packed.size());
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0) return false;
  const bool wrote = write_all(out, &hd, sizeof hd) && write_all(out, packed.data(), packed.size());
  if (::close(out) != 0 || !wrote || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool PictureStore::find(uint64_t key, const Into& into, const std::function<void(bool)>& done, Opacity& opacity) const {
  if (dir_.empty()) return false;
  const std::string path = file(key);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false, unwanted = false;
  Header hd{};
  if (read_header(fd, key, hd)) {
    int pitch = 0;
    const size_t row = static_cast<size_t>(hd.w) * 4;
    if (uint8_t* px = into(static_cast<int>(hd.w), static_cast<int>(hd.h), pitch)) {
      ok = static_cast<size_t>(pitch) >= row && read_pixels(fd, hd, px, pitch);
      done(ok);
    } else {
      unwanted = true;
    }
    opacity = opacity_in(hd);
  }
  ::close(fd);
  if (!ok && !unwanted) ::unlink(path.c_str());  // rasterised again and kept afresh
  if (ok) ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);  // read now: the last to make way
  return ok;
}

bool PictureStore::peek(uint64_t key, int& w, int& h, Opacity& opacity) const {
  if (dir_.empty()) return false;
  const int fd = ::open(file(key).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  Header hd{};
  const bool ok = read_header(fd, key, hd);
  ::close(fd);
  if (!ok) return false;
  w = static_cast<int>(hd.w);
  h = static_cast<int>(hd.h);
  opacity = opacity_in(hd);
  return true;
}

SDL_Texture* PictureStore::find_texture(SDL_Renderer* r, uint64_t key, Opacity& opacity) const {
  SDL_Texture* t = nullptr;
  // A software renderer's streaming texture is its pixels themselves: they are read straight
  // into it. Any other renderer keeps a zeroed copy of a streaming texture's pixels for as long as
  // the texture lives (zeroing a full-canvas picture's is no small part of a browser's start), so
  // there the pixels are read into a block of their own, left unwritten, and uploaded once.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
    std::unique_ptr<uint8_t[]> block;
    int bw = 0, bh = 0;
    auto into = [&](int w, int h, int& pitch) -> uint8_t* {
      bw = w, bh = h, pitch = w * 4;
      block.reset(new (std::nothrow) uint8_t[static_cast<size_t>(pitch) * h]);
      return block.get();
    };
    auto done = [&](bool ok) {
      if (!ok) return;
      t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, bw, bh);
      if (t && SDL_UpdateTexture(t, nullptr, block.get(), bw * 4) != 0) {
        SDL_DestroyTexture(t);
        t = nullptr;
      }
    };
    return find(key, into, done, opacity) ? t : nullptr;
  }
  auto into = [&](int w, int h, int& pitch) -> uint8_t* {
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* px = nullptr;
    if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) return static_cast<uint8_t*>(px);
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
    return nullptr;
  };
  auto done = [&](bool ok) {
    SDL_UnlockTexture(t);
    if (!ok) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
  };
  return find(key, into, done, opacity) ? t : nullptr;
}

std::unique_ptr<PictureStore::Reading> PictureStore::read_in_steps(SDL_Renderer* r, uint64_t key) const {
  if (dir_.empty()) return nullptr;
  auto rd = std::make_unique<Reading>();
  rd->path_ = file(key);
  rd->fd_ = ::open(rd->path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (rd->fd_ < 0) return nullptr;
  Header hd{};
  if (!read_header(rd->fd_, key, hd)) return nullptr;
  rd->w_ = static_cast<int>(hd.w);
  rd->h_ = static_cast<int>(hd.h);
  rd->row_ = rd->w_ * 4;
  rd->want_ = hd.sum;
  rd->opacity_ = opacity_in(hd);
  if (hd.packed) {
#if LUMIVAR_HAVE_ZSTD
    rd->packed_.resize(hd.packed);
    if (!read_all(rd->fd_, rd->packed_.data(), rd->packed_.size())) return nullptr;
    ::close(rd->fd_);
    rd->fd_ = -1;
    ZSTD_DStream* z = ZSTD_createDStream();
    rd->unpacker_ = z;
    if (!z || ZSTD_isError(ZSTD_initDStream(z))) return nullptr;
#else
    return nullptr;
#endif
  }
  rd->tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, rd->w_, rd->h_);
  return rd->tex_ ? std::move(rd) : nullptr;
}

PictureStore::Reading::~Reading() {
  if (tex_) SDL_DestroyTexture(tex_);
  if (fd_ >= 0) ::close(fd_);
#if LUMIVAR_HAVE_ZSTD
  if (unpacker_) ZSTD_freeDStream(static_cast<ZSTD_DStream*>(unpacker_));
#endif
}

bool PictureStore::Reading::fail() {
  failed_ = true;
  ::unlink(path_.c_str());  // rasterised again and kept afresh
  return false;
}

SDL_Texture* PictureStore::Reading::take() {
  SDL_Texture* t = done_ ? tex_ : nullptr;
  if (t) tex_ = nullptr;
  return t;
}

bool PictureStore::Reading::step(size_t bytes) {
  if (failed_ || done_) return done_;
  const int y0 = static_cast<int>(sum_.n / static_cast<uint64_t>(row_));
  const int rows = std::clamp(static_cast<int>(bytes / static_cast<size_t>(row_)), 1, h_ - y0);
  const SDL_Rect part{0, y0, w_, rows};
  void* px = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex_, &part, &px, &pitch) != 0) return fail();
  const size_t n = static_cast<size_t>(row_) * rows;
  const bool straight = pitch == row_;
  if (!straight) rows_.resize(n);
  uint8_t* to = straight ? static_cast<uint8_t*>(px) : rows_.data();
  bool ok = true;
  if (fd_ >= 0) {
    ok = read_all(fd_, to, n);
  } else {
#if LUMIVAR_HAVE_ZSTD
    ZSTD_outBuffer out{to, n, 0};
    ZSTD_inBuffer in{packed_.data(), packed_.size(), in_at_};
    while (ok && out.pos < out.size) {  // until the rows are full, or nothing more comes
      const size_t was_out = out.pos, was_in = in.pos;
      const size_t left = ZSTD_decompressStream(static_cast<ZSTD_DStream*>(unpacker_), &out, &in);
      ok = !ZSTD_isError(left) && (out.pos != was_out || in.pos != was_in);
    }
    in_at_ = in.pos;
#endif
  }
  if (ok) sum_.add(to, n);
  for (int y = 0; ok && !straight && y < rows; ++y)
    std::memcpy(static_cast<uint8_t*>(px) + static_cast<size_t>(pitch) * y, to + static_cast<size_t>(row_) * y, static_cast<size_t>(row_));
  SDL_UnlockTexture(tex_);
  if (!ok) return fail();
  if (y0 + rows < h_) return false;
  if (sum_.value() != want_) return fail();
  done_ = true;
  ::utimensat(AT_FDCWD, path_.c_str(), nullptr, 0);  // read now: the last to make way
  return true;
}

void PictureStore::keep(uint64_t key, SDL_Surface* s, const Opacity& opacity) const {
  if (dir_.empty() || !s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w > kMaxSide || s->h > kMaxSide) return;
  if (later_) {
    ++s->refcount;  // its owner may let go of it meanwhile; nothing draws into a kept picture
    pending_.push_back({key, s, opacity, 0, 0, 0, {}, {}});
    return;
  }
  write(key, s, opacity);
}

bool PictureStore::write_pending() const {
  if (pending_.empty()) return false;
  Pending p = std::move(pending_.front());
  pending_.pop_front();
  if (p.picture) {
    write(p.key, p.picture, p.opacity);
    SDL_FreeSurface(p.picture);
  } else {
    write_frame(p.w, p.h, p.key, reinterpret_cast<const uint8_t*>(p.pixels.data()), p.pitch, p.list);
  }
  return true;
}

PictureStore::~PictureStore() {
  for (Pending& p : pending_)
    if (p.picture) SDL_FreeSurface(p.picture);
}

void PictureStore::write(uint64_t key, SDL_Surface* s, const Opacity& opacity) const {
  make_dir();
  const std::string path = file(key);
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const size_t row = static_cast<size_t>(s->w) * 4;
  // Rows that follow each other are read where they are; others are gathered first.
  std::string gathered;
  const uint8_t* pixels = static_cast<const uint8_t*>(s->pixels);
  if (static_cast<size_t>(s->pitch) != row) {
    gathered.assign(row * s->h, '\0');
    for (int y = 0; y < s->h; ++y)
      std::memcpy(gathered.data() + row * y, pixels + static_cast<size_t>(y) * s->pitch, row);
    pixels = reinterpret_cast<const uint8_t*>(gathered.data());
  }
  const size_t n = row * s->h;
  Header hd{};
  std::memcpy(hd.magic, kMagic, 4);
  hd.version = kVersion;
  hd.w = static_cast<uint32_t>(s->w);
  hd.h = static_cast<uint32_t>(s->h);
  hd.opaque = opacity.all ? 1 : 0;
  if (!opacity.all && inside(opacity.wide, hd.w, hd.h) && inside(opacity.tall, hd.w, hd.h))
    put(hd.wide, opacity.wide), put(hd.tall, opacity.tall);
  hd.key = key;
  hd.sum = checksum(pixels, n);
  const std::string packed = pack(pixels, n);
  hd.packed = static_cast<uint32_t>(packed.size());
  const uint8_t* body = packed.empty() ? pixels : reinterpret_cast<const uint8_t*>(packed.data());
  const size_t body_n = packed.empty() ? n : packed.size();
  const bool ok = write_all(fd, &hd, sizeof hd) && write_all(fd, body, body_n);
  if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return;
  }
  kept(sizeof hd + body_n);
}

// Past the budget, the kept pictures read or written longest ago are removed: only regular files
// of this build's folder named as keep() names them, never through a link.
void PictureStore::kept(uint64_t bytes) const {
  if (held_ == UINT64_MAX) {
    held_ = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
      struct stat st{};
      if (::lstat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode)) held_ += static_cast<uint64_t>(st.st_size);
    }
  } else {
    held_ += bytes;
  }
  if (held_ <= kStoreBudget) return;
  struct Kept {
    std::string path;
    int64_t when;
    uint64_t size;
  };
  std::vector<Kept> files;
  std::error_code ec;
  held_ = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
    struct stat st{};
    if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    held_ += static_cast<uint64_t>(st.st_size);
    const std::string name = e.path().filename().string();
    const bool ours = name.size() == 19 && name.compare(16, 3, ".px") == 0 &&
                      name.find_first_not_of("0123456789abcdef") == 16;
    if (ours) files.push_back({e.path().string(), st.st_mtim.tv_sec * 1000000000ll + st.st_mtim.tv_nsec, static_cast<uint64_t>(st.st_size)});
  }
  std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.when < b.when; });
  // Down to three quarters of the budget, so the next pictures do not each cost a scan.
  for (const Kept& f : files) {
    if (held_ <= kStoreBudget / 4 * 3) break;
    if (::unlink(f.path.c_str()) == 0) held_ -= f.size;
  }
}

namespace {
constexpr char kFrameMagic[4] = {'L', 'V', 'F', 'R'};
constexpr uint32_t kFrameVersion = 2;
constexpr uint32_t kMaxList = 16u << 20;

struct FrameHeader {
  char magic[4];
  uint32_t version;
  uint32_t w, h;
  uint32_t list_bytes;
  uint32_t packed;  // bytes of the compressed pixels after the list; 0: the raw rows follow
  uint64_t identity;
  uint64_t sum;  // of the list, then the pixels row by row
};
static_assert(sizeof(FrameHeader) == 40);

uint64_t frame_sum(const std::string& list, const uint8_t* pixels, size_t row, int h, int pitch) {
  uint64_t sum = checksum(reinterpret_cast<const uint8_t*>(list.data()), list.size());
  if (static_cast<size_t>(pitch) == row) return mix(sum, checksum(pixels, row * static_cast<size_t>(h)));
  for (int y = 0; y < h; ++y) sum = mix(sum, checksum(pixels + static_cast<size_t>(pitch) * y, row));
  return sum;
}

std::string frame_file(const std::string& dir, int w, int h) {
  return dir + "/frame-" + std::to_string(w) + "x" + std::to_string(h) + ".lvf";
}
}  // namespace

bool PictureStore::find_frame(int w, int h, uint64_t identity, uint8_t* pixels, int pitch, std::string& list) const {
  if (dir_.empty() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
  const std::string path = frame_file(dir_, w, h);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const size_t row = static_cast<size_t>(w) * 4;
  FrameHeader hd{};
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && read_all(fd, &hd, sizeof hd) &&
            std::memcmp(hd.magic, kFrameMagic, 4) == 0 && hd.version == kFrameVersion &&
            hd.w == static_cast<uint32_t>(w) && hd.h == static_cast<uint32_t>(h) && hd.list_bytes <= kMaxList &&
            static_cast<uint64_t>(st.st_size) ==
                sizeof hd + hd.list_bytes + (hd.packed ? hd.packed : row * static_cast<uint64_t>(h));
  const bool foreign = ok && hd.identity != identity;  // another build's: left for it to replace
  ok = ok && !foreign;
  if (ok) {
    list.assign(hd.list_bytes, '\0');
    ok = read_all(fd, list.data(), list.size());
  }
  if (ok && hd.packed) {
    std::string packed(hd.packed, '\0');
    std::string all(static_cast<size_t>(pitch) == row ? 0 : row * static_cast<size_t>(h), '\0');
    uint8_t* to = all.empty() ? pixels : reinterpret_cast<uint8_t*>(all.data());
    ok = read_all(fd, packed.data(), packed.size()) && unpack(packed, to, row * static_cast<size_t>(h));
    for (int y = 0; ok && !all.empty() && y < h; ++y) std::memcpy(pixels + static_cast<size_t>(pitch) * y, to + row * y, row);
  } else if (ok && static_cast<size_t>(pitch) == row) {
    ok = read_all(fd, pixels, row * static_cast<size_t>(h));
  } else {
    for (int y = 0; ok && y < h; ++y) ok = read_all(fd, pixels + static_cast<size_t>(pitch) * y, row);
  }
  ok = ok && frame_sum(list, pixels, row, h, pitch) == hd.sum;
  ::close(fd);
  if (!ok && !foreign) ::unlink(path.c_str());
  if (!ok) list.clear();
  return ok;
}

void PictureStore::keep_frame(int w, int h, uint64_t identity, const uint8_t* pixels, int pitch,
                              const std::string& list) const {
  if (dir_.empty() || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || list.size() > kMaxList) return;
  if (later_) {  // the caller's pixels are its own: copied as they are laid out
    const auto* rows = reinterpret_cast<const char*>(pixels);
    pending_.push_back({identity, nullptr, {}, w, h, pitch,
                        std::string(rows, rows + static_cast<size_t>(pitch) * (h - 1) + static_cast<size_t>(w) * 4), list});
    return;
  }
  write_frame(w, h, identity, pixels, pitch, list);
}

void PictureStore::write_frame(int w, int h, uint64_t identity, const uint8_t* pixels, int pitch,
                               const std::string& list) const {
  make_dir();
  const std::string path = frame_file(dir_, w, h);
  const std::string tmp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const size_t row = static_cast<size_t>(w) * 4;
  FrameHeader hd{};
  std::memcpy(hd.magic, kFrameMagic, 4);
  hd.version = kFrameVersion;
  hd.w = static_cast<uint32_t>(w);
  hd.h = static_cast<uint32_t>(h);
  hd.list_bytes = static_cast<uint32_t>(list.size());
  hd.identity = identity;
  hd.sum = frame_sum(list, pixels, row, h, pitch);
  std::string rows;
  if (static_cast<size_t>(pitch) != row) {
    rows.assign(row * static_cast<size_t>(h), '\0');
    for (int y = 0; y < h; ++y) std::memcpy(rows.data() + row * y, pixels + static_cast<size_t>(pitch) * y, row);
  }
  const uint8_t* straight = rows.empty() ? pixels : reinterpret_cast<const uint8_t*>(rows.data());
  const std::string packed = pack(straight, row * static_cast<size_t>(h));
  hd.packed = static_cast<uint32_t>(packed.size());
  bool ok = write_all(fd, &hd, sizeof hd) && write_all(fd, list.data(), list.size());
  ok = ok && (packed.empty() ? write_all(fd, straight, row * static_cast<size_t>(h))
                             : write_all(fd, packed.data(), packed.size()));
  if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) ::unlink(tmp.c_str());
}

}  // namespace lv
