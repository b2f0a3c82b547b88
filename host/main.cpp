/*
** lumeno: the host that loads the day-page plug-ins as the calendar does and
** runs their pages on the emulated device.
**
**   lumeno list [--plugins DIR] [--json]
**   lumeno run PLUGIN [options]          (see usage())
**   lumeno [serve [options]]             the device emulator in the browser
*/
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "automation.h"
#include "calendar_window.h"
#include "options.h"
#include "plugin_catalog.h"
#include "serve/serve_command.h"
#include "pf/host/device.h"
#include "pf/host/faults.h"
#include "pf/host/input.h"
#include "pf/host/loader.h"
#include "pf/host/trace.h"

namespace fs = std::filesystem;
using namespace lumeno;


namespace {

// Printed to standard output for every help request and to standard error after every usage error,
// so this one text is the only help the program gives.
const char kUsage[] =
    "usage: lumeno [serve [--port N] [--plugins DIR] [--device-root DIR] [--screen WxH]]\n"
    "       lumeno list [--plugins DIR] [--json]\n"
    "       lumeno run PLUGIN [--date Y-M-D] [--clock \"Y-M-D h:m:s[.mmm]\"] [--screen WxH]\n"
    "                  [--platform NAME | --no-platform-type] [--device-root DIR]\n"
    "                  [--plugins DIR] [--fault NAME]... [--trace] [--script FILE|-]\n"
    "\n"
    "serve starts the device emulator in the browser (the default): it prints the\n"
    "      address to open, with its access token; port 8240 unless --port (0: any).\n"
    "      The device root defaults to ~/.local/share/lumeno/device (owner only).\n"
    "list  prints every plug-in of the plug-ins folder with its name and version.\n"
    "run   loads one plug-in as the calendar would, calls showDay with the date and\n"
    "      drives its page with automation steps (from FILE, or standard input with -\n"
    "      or when no script is given), printing JSON lines; see docs/automation.md.\n"
    "      Faults: viewer-init, viewer-window, platform-query, open:NAME, write:NAME[:N].\n"
    "      The device root defaults to a fresh temporary folder, removed afterwards.\n";

// Exit status 2 marks a bad command line or setup. listCommand uses 1 for a plug-in that would not
// load, and runCommand returns the script runner's own status.
int usageError(const std::string& message) {
  std::fprintf(stderr, "lumeno: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Owns a folder made by runCommand and removes it, with everything under it, when the owner leaves
// scope. An empty path means there is nothing to remove. The error_code form keeps the destructor
// from throwing when removal fails.
struct TempFolder {
  fs::path path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

// A "--plugins" given as the last argument has no value, so it falls through to the
// unexpected-argument error.
int listCommand(const std::vector<std::string>& args) {
  fs::path plugins = defaultPluginsFolder();
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--plugins" && i + 1 < args.size()) {
      plugins = args[++i];
    } else if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      return usageError("list: unexpected argument \"" + args[i] + "\"");
    }
  }
  if (!fs::is_directory(plugins)) return usageError("no plug-ins folder " + plugins.string());
  pf::host::DeviceConfig config;
  config.pluginsFolder = plugins;
  // The device is configured with the plug-ins folder before any plug-in is loaded, the same order
  // runCommand uses.
  pf::host::configureDevice(config);
  nlohmann::json all = nlohmann::json::array();
  int status = 0;
  for (const std::string& name : listPlugins(plugins)) {
    LoadedPlugin plugin;
    std::string error;
    // A plug-in that fails to load is reported and sets status 1, but the rest are still listed.
    // In JSON mode the array holds only the plug-ins that loaded.
    if (!loadListedPlugin(plugins, name, &plugin, &error)) {
      std::fprintf(stderr, "lumeno: %s: %s\n", name.c_str(), error.c_str());
      status = 1;
      continue;
    }
    // getName returns UTF-16 text; it is turned into UTF-8 for printing.
    std::string display = pf::trace::utf8(plugin.exports.getName());
    std::string version = versionText(plugin.exports.getVersion());
    if (json)
      all.push_back({{"library", name}, {"name", display}, {"version", version}});
    else
      std::printf("%-16s %s %s\n", name.c_str(), display.c_str(), version.c_str());
  }
  if (json) printJson(all);
  return status;
}

// The steps run in a fixed order: parse the options, settle the clock and the date, prepare the
// device root, configure the device, fix the clock, arm the faults, install the trace sink, open
// the script, load the plug-in, create the calendar window, then hand everything to the script
// runner.
int runCommand(const std::vector<std::string>& args) {
  if (args.empty()) return usageError("run needs a plug-in name");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string pluginName = args[0];
  RunOptions options;
  pf::host::DeviceConfig config;
  config.pluginsFolder = defaultPluginsFolder();
  // "-" means standard input. It is also the default, so a run without --script reads its steps
  // from standard input.
  std::string clock, script = "-";
  std::vector<std::string> faults;
  bool dateGiven = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the option's value and moves i past it, so the loop does not read the value as an
    // option. It returns false when the option is the last argument.
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--date") {
      std::string why;
      // parseDate fills why only for a number outside 32 bits; any other malformed date gets the
      // generic message.
      if (!value(&v) || !parseDate(v, &options.year, &options.month, &options.day, &why))
        return usageError(why.empty() ? "--date needs Y-M-D" : "--date: " + why);
      dateGiven = true;
    } else if (a == "--clock") {
      if (!value(&clock)) return usageError("--clock needs \"Y-M-D h:m:s\"");
    } else if (a == "--screen") {
      if (!value(&v) || !parseScreen(v, &config.screenWidth, &config.screenHeight))
        return usageError(std::string("--screen takes ") + kScreenChoices);
    } else if (a == "--platform") {
      if (!value(&v)) return usageError("--platform needs a name");
      config.platformType = pf::trace::utf16(v);
    } else if (a == "--no-platform-type") {
      // The options apply in order, so the later of --platform and --no-platform-type wins.
      config.platformType.reset();
    } else if (a == "--device-root") {
      if (!value(&v)) return usageError("--device-root needs a folder");
      config.deviceRoot = v;
    } else if (a == "--plugins") {
      if (!value(&v)) return usageError("--plugins needs a folder");
      config.pluginsFolder = v;
    } else if (a == "--fault") {
      if (!value(&v)) return usageError("--fault needs a name");
      faults.push_back(v);
    } else if (a == "--trace") {
      options.trace = true;
    } else if (a == "--script") {
      if (!value(&script)) return usageError("--script needs a file or -");
    } else {
      return usageError("run: unexpected argument \"" + a + "\"");
    }
  }

  // Both branches below set cy, cm and cd, or return first. The time parts start at zero, so only
  // milliseconds can stay 0 without --clock.
  int cy, cm, cd, ch = 0, cmin = 0, cs = 0, cms = 0;
  if (!clock.empty()) {
    /* "Y-M-D h:m:s", optionally with milliseconds ".mmm" (a replay script
    ** starts the clock where the browser's stood). */
    std::string whole = clock;
    // The fraction is padded on the right to three digits. For example, ".5" becomes "500", so cms
    // is 500, and ".05" becomes "050", so cms is 50.
    if (auto dot = clock.find('.'); dot != std::string::npos) {
      std::string fraction = clock.substr(dot + 1);
      if (fraction.empty() || fraction.size() > 3 ||
          fraction.find_first_not_of("0123456789") != std::string::npos)
        return usageError("--clock needs \"Y-M-D h:m:s[.mmm]\"");
      fraction.resize(3, '0');
      cms = std::atoi(fraction.c_str());
      whole = clock.substr(0, dot);
    }
    char tail;
    // A trailing character fills tail, so sscanf returns 7 and the value is refused. The day is
    // checked only against 1..31, not against the length of its month.
    if (std::sscanf(whole.c_str(), "%d-%d-%d %d:%d:%d%c", &cy, &cm, &cd, &ch, &cmin, &cs,
                    &tail) != 6 ||
        cm < 1 || cm > 12 || cd < 1 || cd > 31 || ch < 0 || ch > 23 || cmin < 0 || cmin > 59 ||
        cs < 0 || cs > 59)
      return usageError("--clock needs \"Y-M-D h:m:s[.mmm]\"");
  } else {
    // Without --clock the fixed clock starts at the current local time in whole seconds.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    cy = local.tm_year + 1900;
    cm = local.tm_mon + 1;
    cd = local.tm_mday;
    ch = local.tm_hour;
    cmin = local.tm_min;
    cs = local.tm_sec;
  }
  // Without --date the page opens on the clock's date.
  if (!dateGiven) {
    options.year = cy;
    options.month = cm;
    options.day = cd;
  }

  // Declared before any later return, so a temporary root made below is removed on every exit path
  // after that point, including the normal end of the run.
  TempFolder temp;
  if (config.deviceRoot.empty()) {
    // mkdtemp replaces the XXXXXX in the buffer in place with a unique name and creates the
    // folder. temp.path is then read back from that edited buffer.
    std::string pattern = (fs::temp_directory_path() / "lumeno-device-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return usageError("cannot create a temporary device root");
    temp.path = pattern;
    config.deviceRoot = temp.path;
  } else if (!fs::is_directory(config.deviceRoot)) {
    return usageError("--device-root " + config.deviceRoot.string() + " is not a folder");
  }
  if (!fs::is_directory(config.pluginsFolder))
    return usageError("no plug-ins folder " + config.pluginsFolder.string());

  pf::host::configureDevice(config);
  pf::host::useFixedClock(cy, cm, cd, ch, cmin, cs);
  if (cms > 0) {
    /* The fixed clock starts on a whole second; move it on to the
    ** milliseconds before anything runs. */
    pf::host::advanceClock(cms);
    pf::host::runUntilIdle();
  }
  // Each fault is armed before the plug-in is loaded. A name that pf::faults::set refuses stops
  // the run with its message.
  for (const std::string& f : faults) {
    std::string error;
    if (!pf::faults::set(f, true, &error)) return usageError(error);
  }
  pf::trace::setSink([&options](const nlohmann::json& event) {
    // Message boxes are always printed, renamed to type "messageBox". Every other event is printed
    // only with --trace.
    if (event.value("event", "") == "messageBox") {
      nlohmann::json box = event;
      box.erase("event");
      box["type"] = "messageBox";
      printJson(box);
    } else if (options.trace) {
      nlohmann::json traced = event;
      traced["type"] = "trace";
      printJson(traced);
    }
  });

  // file is declared outside the if block so that it outlives the runner that reads through in.
  std::ifstream file;
  std::istream* in = &std::cin;
  if (script != "-") {
    file.open(script);
    if (!file) return usageError("cannot read script " + script);
    in = &file;
  }

  LoadedPlugin plugin;
  std::string error;
  // Only a name that listPlugins finds in the folder is loaded; the name is never used as a path
  // of its own.
  if (!loadListedPlugin(config.pluginsFolder, pluginName, &plugin, &error))
    return usageError(error);

  createCalendarWindow();

  ScriptRunner runner(*in, plugin, options);
  int status = runner.run();
  // The sink captures options by reference, so it is cleared after the run, before options goes
  // out of scope.
  pf::trace::setSink(nullptr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments, without the program's own name.
  std::vector<std::string> args(argv + 1, argv + argc);
  // With no arguments the program serves the emulator.
  if (args.empty()) return serveCommand(args);
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string command = args[0];
  // The command word is removed, so each command sees only its own options.
  args.erase(args.begin());
  /* "--help" anywhere after a command asks for the usage, as it does alone. */
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  if (command == "list") return listCommand(args);
  if (command == "run") return runCommand(args);
  if (command == "serve") return serveCommand(args);
  return usageError("unknown command \"" + command + "\"");
}
