/*
** One full paint of the safe-period chart in process: the page is opened
** on a 240 x 320 Pocket PC, a cycle is accepted (start 2007-10-05, 28 / 28)
** so that every day cell is classified, and each iteration invalidates the
** page and paints it once: layout choice, frame, strip, legend, title,
** weekday header and 31 classified day numbers. The second case shows a
** month two million years after the start date: with the classification in
** closed form the distance costs nothing.
*/
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "pf/host/device.h"
#include "pf/host/device_state.h"
#include "pf/host/input.h"
#include "pf/host/loader.h"
#include "pf/host/user.h"
#include "pf/paint.h"

namespace {

/* Runs one preparing action per idle, then the measured paints, then Back. */
struct PaintOnIdle : pf::host::InputSource {
  benchmark::State* state = nullptr;
  std::vector<std::function<void()>> preparing;
  size_t next = 0;
  std::string failure;

  pf::host::IdleResult onIdle(std::optional<std::chrono::steady_clock::time_point>) override {
    if (next < preparing.size()) {
      preparing[next++]();
      return pf::host::IdleResult::Handled;
    }
    if (next++ > preparing.size()) return pf::host::IdleResult::Abandon;
    failure = checkColouredChart();
    PfWnd page = pf::host::topmostDialog();
    if (failure.empty())
      for (auto _ : *state) {
        pfInvalidateRect(page, nullptr, false);
        pfUpdateWindow(page);
      }
    std::string error;
    pf::host::user::pressSoftKey(1, &error);
    return pf::host::IdleResult::Handled;
  }

  /* The cycle was accepted and the month's days are coloured by class. */
  static std::string checkColouredChart() {
    nlohmann::json s = pf::host::snapshot();
    if (!s["messageBox"].is_null()) return "the cycle was not accepted";
    int texts = 0, menstrual = 0;
    for (const auto& op : s["dialogs"][0]["paint"]) {
      if (op["op"] != "text") continue;
      ++texts;
      if (op["color"] == "#c209e6") ++menstrual;
    }
    if (texts != 8 + 31 || menstrual == 0) return "the chart is not a coloured 31-day month";
    return "";
  }
};

PfModule loadSafeSpan(benchmark::State& state) {
  static PfModule module = PfModule::none;
  if (module != PfModule::none) return module;
  pf::host::DeviceConfig config;
  config.pluginsFolder = LUMENO_PLUGIN_DIR;
  config.deviceRoot = "/tmp";
  pf::host::configureDevice(config);
  pf::host::useFixedClock(2007, 10, 26, 8, 0, 0);
  std::string error;
  module = pf::host::loadPlugin(std::string(LUMENO_PLUGIN_DIR) + "/LM_safeSpan.so", &error);
  if (module == PfModule::none) state.SkipWithError(error.c_str());
  return module;
}

/* Opens the page for October of `year`, enters the start 2007-10-05 and
** computes; with `yearEntry` >= 0 then chooses that entry of the year list. */
void paintChart(benchmark::State& state, int32_t year, int32_t yearEntry) {
  PfModule module = loadSafeSpan(state);
  if (module == PfModule::none) return;
  auto showDay = reinterpret_cast<int32_t (*)(int32_t, int32_t, int32_t)>(
      pf::host::findExport(module, "showDay"));
  std::string error;
  PaintOnIdle input;
  input.state = &state;
  input.preparing = {
      [&] { pf::host::user::typeText(1010, u"2007", &error); },
      [&] { pf::host::user::selectItem(1012, 4, &error); },
      [&] { pf::host::user::clickButton(1000, &error); },
  };
  if (yearEntry >= 0)
    input.preparing.push_back([&] { pf::host::user::selectItem(1010, yearEntry, &error); });
  pf::host::setInputSource(&input);
  int32_t result = showDay(year, 10, 26);
  pf::host::setInputSource(nullptr);
  if (!error.empty())
    state.SkipWithError(error.c_str());
  else if (!input.failure.empty())
    state.SkipWithError(input.failure.c_str());
  else if (result != 40008)
    state.SkipWithError("the page did not close with Back");
}

void BM_SafeSpanChartPaint(benchmark::State& state) { paintChart(state, 2007, -1); }
BENCHMARK(BM_SafeSpanChartPaint);

/* The year list of 2002007 runs from 2001997; entry 10 is 2002007. */
void BM_SafeSpanChartPaintFarFromTheStart(benchmark::State& state) {
  paintChart(state, 2002007, 10);
}
BENCHMARK(BM_SafeSpanChartPaintFarFromTheStart);

}  // namespace

BENCHMARK_MAIN();
