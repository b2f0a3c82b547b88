/*
 * Finds and loads the day-page libraries of a plug-ins folder. listPlugins picks regular files
 * named LM_*.so. loadListedPlugin loads a name only when listPlugins returns it, then resolves the
 * three exports it requires, unloading the module if any is missing. versionText and dataNote turn
 * a plug-in's version number and library name into the text the host shows.
 */
#include "plugin_catalog.h"

#include <unistd.h>

#include <algorithm>

#include "pf/host/loader.h"

namespace lumeno {

namespace fs = std::filesystem;

fs::path defaultPluginsFolder() {
  std::error_code ec;
  // On Linux this link names the running executable. For example, /opt/x/bin/lumeno gives
  // /opt/x/plugins. When the link can't be read or the folder is absent, the build-time folder is
  // used.
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path candidate = self.parent_path().parent_path() / "plugins";
    if (fs::is_directory(candidate, ec)) return candidate;
  }
  return fs::path(LUMENO_BUILD_PLUGIN_DIR);
}

std::vector<std::string> listPlugins(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error_code form, an unreadable folder yields an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    fs::path p = entry.path();
    std::string stem = p.stem().string();
    // rfind at position 0 is a prefix test. For example, "LM_pastday.so" lists as "LM_pastday",
    // while "libfoo.so" is skipped.
    if (p.extension() == ".so" && stem.rfind("LM_", 0) == 0) names.push_back(stem);
  }
  // Sorted so the list, and the names in error messages, come out in a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

bool loadListedPlugin(const fs::path& folder, const std::string& name, LoadedPlugin* out,
                      std::string* error) {
  auto names = listPlugins(folder);
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    // Joins the known names with ", " into the error message.
    for (auto& n : names) known += (known.empty() ? "" : ", ") + n;
    *error = "no plug-in \"" + name + "\" in " + folder.string() +
             (known.empty() ? " (the folder holds none)" : " (known: " + known + ")");
    return false;
  }
  PfModule module = pf::host::loadPlugin(folder / (name + ".so"), error);
  if (module == PfModule::none) return false;
  PluginExports ex;
  ex.getVersion = reinterpret_cast<int32_t (*)(void)>(pf::host::findExport(module, "getVersion"));
  ex.getName = reinterpret_cast<const char16_t* (*)(void)>(pf::host::findExport(module, "getName"));
  ex.showDay = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(
      pf::host::findExport(module, "showDay"));
  // All three exports are required. A library lacking any one is unloaded, so out is never filled
  // with a half-resolved plug-in.
  if (!ex.getVersion || !ex.getName || !ex.showDay) {
    *error = name + " lacks one of the exports getVersion, getName, showDay";
    pf::host::unloadPlugin(module);
    return false;
  }
  out->name = name;
  out->module = module;
  out->exports = ex;
  return true;
}

std::string versionText(int32_t version) {
  // The high 16 bits are the first number and the low 16 bits the second. For example, 0x00010002
  // gives "1.2". The cast to unsigned makes the shift well defined for negative values.
  return std::to_string((static_cast<uint32_t>(version) >> 16) & 0xFFFF) + "." +
         std::to_string(static_cast<uint32_t>(version) & 0xFFFF);
}

DataNote dataNote(const std::string& library) {
  /* The built-in tables of the two almanacs cover a few years (a sample
  ** date takes a person there); the other pages compute, or look up by
  ** month and day, so every date shows something. */
  static const std::pair<const char*, DataNote> kNotes[] = {
      {"LM_almanac", {"dates 2003–2007", "2007-10-26"}},
      {"LM_tradAlmanac", {"dates 2005–2007", "2007-10-26"}},
      {"LM_pastday", {"every day of the year", ""}},
      {"LM_safeSpan", {"any date", ""}},
      {"LM_bioRhythm", {"any date", ""}},
      {"LM_ZoneClock", {"any date (it shows the current time)", ""}},
      {"LM_natalNotes", {"every month and day", ""}},
  };
  for (const auto& [name, note] : kNotes)
    if (library == name) return note;
  // An unknown library gets empty strings, never null pointers.
  return {"", ""};
}

}  // namespace lumeno
