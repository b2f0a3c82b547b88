/*
** One refresh of the world clock in process: the conversion and the clock
** text of both cities alone, and the page's whole refresh (its timer
** message: both lists read, the clock, the conversion, the text set) with
** LM_ZoneClock loaded and its page open.
*/
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "pf/host/device.h"
#include "pf/host/device_state.h"
#include "pf/host/input.h"
#include "pf/host/loader.h"
#include "pf/host/user.h"
#include "pf/window.h"
#include "zone_time.h"

namespace {

void BM_ClockTextOfBothCities(benchmark::State& state) {
  ClockTime local = {2007, 12, 0, 31, 23, 59, 30, 0};
  int32_t visited = 0;
  for (auto _ : state) {
    char16_t homeLabel[cityLabelSize], visitedLabel[cityLabelSize], text[clockTextSize];
    formatCityLabel(defaultHomeCity, homeLabel, cityLabelSize);
    formatCityLabel(visited, visitedLabel, cityLabelSize);
    ClockTime there = convertCityTime(local, defaultHomeCity, visited);
    formatClockText(homeLabel, local, visitedLabel, there, text, clockTextSize);
    benchmark::DoNotOptimize(text);
    visited = (visited + 1) % zoneCityCount;
  }
}
BENCHMARK(BM_ClockTextOfBothCities);

/* At the page's first idle moment: time the timer messages, then Back. */
struct RefreshOnIdle : pf::host::InputSource {
  benchmark::State* state;
  explicit RefreshOnIdle(benchmark::State* s) : state(s) {}
  pf::host::IdleResult onIdle(std::optional<std::chrono::steady_clock::time_point>) override {
    PfWnd page = pf::host::topmostDialog();
    for (auto _ : *state) benchmark::DoNotOptimize(pfSendMessage(page, PFM_TIMER, 1, 0));
    std::string error;
    pf::host::user::pressSoftKey(0, &error);
    return pf::host::IdleResult::Handled;
  }
};

void BM_PageRefresh(benchmark::State& state) {
  pf::host::DeviceConfig config;
  config.pluginsFolder = LUMENO_PLUGIN_DIR;
  /* Back saves the pair: into a device root of the benchmark's own. */
  char root[] = "/tmp/zone_clock_bench-XXXXXX";
  if (!mkdtemp(root)) {
    state.SkipWithError("no temporary device root");
    return;
  }
  config.deviceRoot = root;
  pf::host::configureDevice(config);
  pf::host::useFixedClock(2007, 12, 31, 23, 59, 30);
  std::string error;
  static PfModule module =
      pf::host::loadPlugin(std::string(LUMENO_PLUGIN_DIR) + "/LM_ZoneClock.so", &error);
  if (module == PfModule::none) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto showDay = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(
      pf::host::findExport(module, "showDay"));
  RefreshOnIdle input(&state);
  pf::host::setInputSource(&input);
  if (showDay(2007, 12, 31) != 40002) state.SkipWithError("the page did not close with Back");
  pf::host::setInputSource(nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_PageRefresh);

}  // namespace

BENCHMARK_MAIN();
