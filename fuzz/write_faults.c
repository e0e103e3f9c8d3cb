/* Write faults for the save folder, loaded with LD_PRELOAD. LUMIVAR_FAULT names one call and one
 * failure ("write:ENOSPC", "write:short", "rename:EXDEV", ...); it strikes only files opened for
 * writing under LUMIVAR_FAULT_DIR, and renames into it, so the game's reads and everything
 * elsewhere run as usual. "write:short" writes half and then fails with ENOSPC; "write:halves"
 * only ever writes half of what is asked, which a careful writer survives; "fsync:slow" makes
 * each flush take 20 ms longer, so that a kill at a random moment often lands mid-write. The first
 * LUMIVAR_FAULT_AFTER files opened for writing there (0 if unset) are left alone, so the game's
 * start-up check of its folder passes and the faults strike during play. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#define MAX_FDS 4096

static char call[32], kind[32];
static const char* dir;
static size_t dir_len;
static long after, opens_seen;
static unsigned char ours[MAX_FDS]; /* fds this shim strikes */
static unsigned char wrote_short[MAX_FDS];

static int (*real_open)(const char*, int, ...);
static int (*real_openat)(int, const char*, int, ...);
static ssize_t (*real_write)(int, const void*, size_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_close)(int);
static int (*real_rename)(const char*, const char*);
static int (*real_renameat)(int, const char*, int, const char*);

static void init(void) {
  static int done;
  if (done) return;
  done = 1;
  real_open = dlsym(RTLD_NEXT, "open");
  real_openat = dlsym(RTLD_NEXT, "openat");
  real_write = dlsym(RTLD_NEXT, "write");
  real_fsync = dlsym(RTLD_NEXT, "fsync");
  real_fdatasync = dlsym(RTLD_NEXT, "fdatasync");
  real_close = dlsym(RTLD_NEXT, "close");
  real_rename = dlsym(RTLD_NEXT, "rename");
  real_renameat = dlsym(RTLD_NEXT, "renameat");
  const char* f = getenv("LUMIVAR_FAULT");
  dir = getenv("LUMIVAR_FAULT_DIR");
  if (!f || !dir || !*dir) return;
  dir_len = strlen(dir);
  if (getenv("LUMIVAR_FAULT_AFTER")) after = atol(getenv("LUMIVAR_FAULT_AFTER"));
  const char* colon = strchr(f, ':');
  if (!colon || (size_t)(colon - f) >= sizeof call || strlen(colon + 1) >= sizeof kind) return;
  memcpy(call, f, (size_t)(colon - f));
  strcpy(kind, colon + 1);
}

static int errno_of(const char* k) {
  static const struct { const char* name; int value; } names[] = {
      {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES}, {"EROFS", EROFS},
      {"EMFILE", EMFILE}, {"EXDEV", EXDEV}, {"EPERM", EPERM}, {"EFBIG", EFBIG}};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
    if (strcmp(k, names[i].name) == 0) return names[i].value;
  return EIO;
}

static int under_dir(const char* path) { return dir_len && path && strncmp(path, dir, dir_len) == 0; }
static int strikes(const char* c) { return dir_len && strcmp(call, c) == 0 && opens_seen > after; }
static int for_writing(const char* path, int flags) { return under_dir(path) && (flags & (O_WRONLY | O_RDWR)); }
static int ours_fd(int fd) { return fd >= 0 && fd < MAX_FDS && ours[fd]; }

static int opened(int fd, const char* path, int flags) {
  if (fd >= 0 && fd < MAX_FDS) {
    ours[fd] = for_writing(path, flags) && opens_seen > after;
    wrote_short[fd] = 0;
  }
  return fd;
}

static int open_fails(const char* path, int flags) {
  if (!for_writing(path, flags)) return 0;
  ++opens_seen;
  if (!strikes("open")) return 0;
  errno = errno_of(kind);
  return 1;
}

/* The mode argument, present only when a file may be created. */
#define MODE_ARG(flags, mode)                \
  do {                                       \
    if ((flags) & (O_CREAT | O_TMPFILE)) {   \
      va_list ap;                            \
      va_start(ap, flags);                   \
      mode = va_arg(ap, mode_t);             \
      va_end(ap);                            \
    }                                        \
  } while (0)

int open(const char* path, int flags, ...) {
  init();
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (open_fails(path, flags)) return -1;
  return opened(real_open(path, flags, mode), path, flags);
}
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int at, const char* path, int flags, ...) {
  init();
  mode_t mode = 0;
  MODE_ARG(flags, mode);
  if (open_fails(path, flags)) return -1;
  return opened(real_openat(at, path, flags, mode), path, flags);
}
int openat64(int at, const char* path, int flags, ...) __attribute__((alias("openat")));

ssize_t write(int fd, const void* buf, size_t n) {
  init();
  if (ours_fd(fd) && strikes("write") && n > 0) {
    if (strcmp(kind, "halves") == 0) return real_write(fd, buf, n > 1 ? n / 2 : n);
    if (strcmp(kind, "short") == 0 && !wrote_short[fd]) {
      wrote_short[fd] = 1;
      return real_write(fd, buf, n > 1 ? n / 2 : n);
    }
    errno = errno_of(strcmp(kind, "short") == 0 ? "ENOSPC" : kind);
    return -1;
  }
  return real_write(fd, buf, n);
}

static int flush(int fd, int (*real)(int)) {
  if (ours_fd(fd) && strikes("fsync") && strcmp(kind, "slow") == 0) {
    usleep(20000);
    return real(fd);
  }
  if (ours_fd(fd) && strikes("fsync")) {
    errno = errno_of(kind);
    return -1;
  }
  return real(fd);
}

int fsync(int fd) {
  init();
  return flush(fd, real_fsync);
}

int fdatasync(int fd) {
  init();
  return flush(fd, real_fdatasync);
}

int close(int fd) {
  init();
  const int struck = ours_fd(fd) && strikes("close");
  if (fd >= 0 && fd < MAX_FDS) ours[fd] = 0;
  const int r = real_close(fd);
  if (struck) {
    errno = errno_of(kind);
    return -1;
  }
  return r;
}

static int rename_fails(const char* to) {
  if (!strikes("rename") || !under_dir(to)) return 0;
  errno = errno_of(kind);
  return 1;
}

int rename(const char* from, const char* to) {
  init();
  return rename_fails(to) ? -1 : real_rename(from, to);
}

int renameat(int a, const char* from, int b, const char* to) {
  init();
  return rename_fails(to) ? -1 : real_renameat(a, from, b, to);
}
