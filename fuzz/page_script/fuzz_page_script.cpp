/*
** Fuzzes whole automation scripts on a real page, in process: the bytes are
** a script for `lumeno run`, played by the host's script runner on the
** safe-period page (soft keys, its menu, both sub-dialogs, message boxes,
** the chart, its record file), a page with most kinds of control.
**
** What must hold, whatever the script:
**  - no crash, no sanitizer report, no leak (libFuzzer counts them per
**    input);
**  - the run ends with status 0, 1 or 2, and with nothing left on screen:
**    no dialog, no menu, no message box;
**  - nothing is written outside the device root (the runner's "put" step,
**    which reads any host file, is left out: tests/automation covers it).
**
** Each input starts on an empty device root with no faults set and the
** clock at 2007-10-26 12:00. The page's own module state lives on from
** input to input, as it does from visit to visit on the handheld: replay a
** crash with its input alone first, then with the inputs that came before.
*/
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "automation.h"
#include "calendar_window.h"
#include "plugin_catalog.h"
#include "pf/host/device.h"
#include "pf/host/device_state.h"
#include "pf/host/faults.h"
#include "pf/host/input.h"

namespace fs = std::filesystem;

namespace {

const char kPage[] = "LM_safeSpan";
fs::path deviceRoot;
lumeno::LoadedPlugin plugin;

[[noreturn]] void wrong(const char* what) {
  std::fprintf(stderr, "page script: %s\n", what);
  std::abort();
}

/* The script without its "put" steps. */
std::string withoutPut(const std::string& script) {
  std::istringstream in(script);
  std::string out, line;
  while (std::getline(in, line)) {
    auto first = line.find_first_not_of(" \t\r\v\f");
    if (first != std::string::npos && line.compare(first, 3, "put") == 0) continue;
    out += line + "\n";
  }
  return out;
}

void removeDeviceRoot() {
  std::error_code ignored;
  fs::remove_all(deviceRoot, ignored);
}

void emptyDeviceRoot() {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(deviceRoot, ignored))
    fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "lumeno-fuzz-device-XXXXXX").string();
  if (!mkdtemp(pattern.data())) wrong("cannot make a device root");
  deviceRoot = pattern;
  std::atexit(removeDeviceRoot);
  pf::host::DeviceConfig config;
  config.deviceRoot = deviceRoot;
  config.pluginsFolder = lumeno::defaultPluginsFolder();
  pf::host::configureDevice(config);
  std::string error;
  if (!lumeno::loadListedPlugin(config.pluginsFolder, kPage, &plugin, &error)) {
    std::fprintf(stderr, "page script: %s\n", error.c_str());
    std::abort();
  }
  lumeno::createCalendarWindow();
  /* The runner's JSON lines are not what is checked here. */
  if (!std::freopen("/dev/null", "w", stdout)) wrong("cannot silence stdout");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  emptyDeviceRoot();
  pf::faults::clearAll();
  pf::host::useFixedClock(2007, 10, 26, 12, 0, 0);

  std::istringstream script(withoutPut(std::string(reinterpret_cast<const char*>(data), size)));
  lumeno::RunOptions options;
  options.year = 2007;
  options.month = 10;
  options.day = 26;
  lumeno::ScriptRunner runner(script, plugin, options);
  int status = runner.run();

  if (status < 0 || status > 2) wrong("an exit status other than 0, 1 or 2");
  if (pf::host::topmostDialog() != PfWnd::none) wrong("a dialog is left on screen");
  if (pf::host::menuIsOpen()) wrong("a menu is left open");
  if (pf::host::messageBoxIsOpen()) wrong("a message box is left open");
  pf::faults::clearAll();
  return 0;
}
