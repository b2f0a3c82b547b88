/*
** Beneath-the-base resolution with openat2(2) and RESOLVE_BENEATH: the
** kernel refuses, atomically, any step that would leave the base (an
** absolute link, "..", a link to a folder outside). Where openat2 is not
** available (an old kernel, a filter that forbids it) the path is walked
** one component at a time with O_NOFOLLOW, which refuses every link.
*/
#include "files_beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace pf::files {

namespace {

/* Closes a descriptor when it goes out of scope. */
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

/* The part of `path` below `base`; empty (and errno EXDEV) when `path` is
** not inside it. */
fs::path relativeTo(const fs::path& base, const fs::path& path) {
  fs::path rel = path.lexically_normal().lexically_relative(base.lexically_normal());
  if (rel.empty() || *rel.begin() == "..") {
    errno = EXDEV;
    return {};
  }
  return rel;
}

int openat2Beneath(int dirfd, const char* rel, int flags, mode_t mode) {
  struct open_how how = {};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return static_cast<int>(::syscall(SYS_openat2, dirfd, rel, &how, sizeof how));
}

/* The fallback: every component opened with O_NOFOLLOW. */
int walkBeneath(int dirfd, const fs::path& rel, int flags, mode_t mode) {
  int at = ::dup(dirfd);
  if (at < 0) return -1;
  std::vector<fs::path> parts(rel.begin(), rel.end());
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == ".." || parts[i] == ".") {
      ::close(at);
      errno = EXDEV;
      return -1;
    }
    int next = ::openat(at, parts[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(at);
    if (next < 0) return -1;
    at = next;
  }
  const fs::path& last = parts.back();
  if (last == ".." || last == ".") {
    ::close(at);
    errno = EXDEV;
    return -1;
  }
  int fd = ::openat(at, last.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
  int saved = errno;
  ::close(at);
  errno = saved;
  return fd;
}

bool openat2Works() {
  static const bool works = [] {
    int fd = openat2Beneath(AT_FDCWD, ".", O_PATH, 0);
    if (fd >= 0) ::close(fd);
    return fd >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return works;
}

int openRelative(const fs::path& base, const fs::path& rel, int flags, mode_t mode) {
  Fd root(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (root.fd < 0) return -1;
  if (openat2Works()) return openat2Beneath(root.fd, rel.c_str(), flags, mode);
  return walkBeneath(root.fd, rel, flags, mode);
}

/* The folder that holds `path`, opened beneath `base`, and the last name. */
int openParent(const fs::path& base, const fs::path& path, std::string* name) {
  fs::path rel = relativeTo(base, path);
  if (rel.empty()) return -1;
  *name = rel.filename().string();
  if (*name == ".." || *name == "." || name->empty()) {
    errno = EXDEV;
    return -1;
  }
  fs::path folder = rel.parent_path();
  if (folder.empty()) return ::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return openRelative(base, folder, O_PATH | O_DIRECTORY, 0);
}

}  // namespace

int openBeneath(const fs::path& base, const fs::path& path, int flags, mode_t mode) {
  fs::path rel = relativeTo(base, path);
  if (rel.empty()) return -1;
  if (rel == ".") return ::open(base.c_str(), flags | O_CLOEXEC, mode);
  return openRelative(base, rel, flags, mode);
}

bool unlinkBeneath(const fs::path& base, const fs::path& path) {
  std::string name;
  Fd parent(openParent(base, path, &name));
  return parent.fd >= 0 && ::unlinkat(parent.fd, name.c_str(), 0) == 0;
}

bool mkdirBeneath(const fs::path& base, const fs::path& path, mode_t mode) {
  std::string name;
  Fd parent(openParent(base, path, &name));
  return parent.fd >= 0 && ::mkdirat(parent.fd, name.c_str(), mode) == 0;
}

bool renameBeneath(const fs::path& base, const fs::path& from, const fs::path& to) {
  std::string fromName, toName;
  Fd fromParent(openParent(base, from, &fromName));
  Fd toParent(openParent(base, to, &toName));
  if (fromParent.fd < 0 || toParent.fd < 0) return false;
  /* The source itself must be a file of ours, not a link that points out. */
  struct stat st;
  if (::fstatat(fromParent.fd, fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  return ::renameat(fromParent.fd, fromName.c_str(), toParent.fd, toName.c_str()) == 0;
}

}  // namespace pf::files
