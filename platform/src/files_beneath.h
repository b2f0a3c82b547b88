/*
** File operations that never leave a folder: every path is resolved beneath
** its base folder, and a symbolic link (or "..") that would lead out of it
** makes the call fail. The device root and the plug-ins folder are such
** bases; a link placed inside the device root cannot make a read, write,
** delete or rename act on a file outside it.
**
** Paths are host paths inside `base` (as the device's name lookup found
** them). Each call returns -1 (or false) with errno set on failure.
*/
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace pf::files {

/* open(2) beneath `base`; O_CLOEXEC is added. */
int openBeneath(const std::filesystem::path& base, const std::filesystem::path& path, int flags,
                mode_t mode = 0);
bool unlinkBeneath(const std::filesystem::path& base, const std::filesystem::path& path);
bool mkdirBeneath(const std::filesystem::path& base, const std::filesystem::path& path,
                  mode_t mode);
/* rename(2) of `from` over `to`, both beneath `base`. */
bool renameBeneath(const std::filesystem::path& base, const std::filesystem::path& from,
                   const std::filesystem::path& to);

}  // namespace pf::files
