/*
** Showing the almanac pages in process: showDay through the page's
** initialisation, the table lookup and the completed document, until the
** page first goes idle and is closed with Back; and the traditional page's
** text alone (fourteen records written into its page buffer).
*/
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "pf/host/device.h"
#include "pf/host/input.h"
#include "pf/host/device_state.h"
#include "pf/host/loader.h"
#include "pf/host/user.h"
#include "page_formats.h"
#include "trad_almanac_text.h"

namespace {

struct BackOnIdle : pf::host::InputSource {
  pf::host::IdleResult onIdle(std::optional<std::chrono::steady_clock::time_point>) override {
    std::string error;
    pf::host::user::pressSoftKey(0, &error);
    return pf::host::IdleResult::Handled;
  }
};

/* showDay of a plug-in for days of October 2007, each page closed with Back. */
void showPages(benchmark::State& state, const char* plugin) {
  pf::host::DeviceConfig config;
  config.pluginsFolder = LUMENO_PLUGIN_DIR;
  config.deviceRoot = "/tmp";
  pf::host::configureDevice(config);
  pf::host::useFixedClock(2007, 10, 26, 8, 0, 0);
  /* Each library is loaded once, as the host keeps it. */
  static std::map<std::string, PfModule> loaded;
  std::string error;
  PfModule& module = loaded[plugin];
  if (module == PfModule::none)
    module = pf::host::loadPlugin(std::string(LUMENO_PLUGIN_DIR) + "/" + plugin + ".so", &error);
  if (module == PfModule::none) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto showDay = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(
      pf::host::findExport(module, "showDay"));
  BackOnIdle input;
  pf::host::setInputSource(&input);
  int32_t day = 0;
  for (auto _ : state) {
    int32_t result = showDay(2007, 10, 1 + (day++ % 28));
    if (result != 40002) state.SkipWithError("the page did not close with Back");
    benchmark::DoNotOptimize(result);
  }
  pf::host::setInputSource(nullptr);
}

void BM_ShowAlmanacPage(benchmark::State& state) { showPages(state, "LM_almanac"); }
BENCHMARK(BM_ShowAlmanacPage);

void BM_ShowTradAlmanacPage(benchmark::State& state) { showPages(state, "LM_tradAlmanac"); }
BENCHMARK(BM_ShowTradAlmanacPage);

void BM_WriteTradAlmanacPage(benchmark::State& state) {
  static char16_t page[tradPageBuffer];
  int32_t day = 0;
  for (auto _ : state) {
    bool complete = writeTradAlmanacPage(page, tradPageBuffer, 2007, 10, 1 + (day++ % 28), u"Lumeno");
    benchmark::DoNotOptimize(complete);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WriteTradAlmanacPage);

}  // namespace

BENCHMARK_MAIN();
