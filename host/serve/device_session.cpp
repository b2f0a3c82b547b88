/*
** The browser-driven device session (see device_session.h).
*/
#include "serve/device_session.h"

#include "serve/action_request.h"
#include "calendar_window.h"
#include "options.h"

#include <ctime>

#include "pf/host/device.h"
#include "pf/host/device_state.h"
#include "pf/host/trace.h"
#include "pf/types.h"

namespace lumeno {

using nlohmann::json;

namespace {

const char kStaleInput[] =
    "the device changed before this input arrived (another tab acted first); it was not "
    "performed";

json screenChoices() {
  json choices = json::array();
  for (auto [width, height] : kScreens) choices.push_back({width, height});
  return choices;
}

std::string todayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  return text;
}

}  // namespace

std::string capDocument(const std::string& html, std::size_t limit, bool* cut) {
  *cut = html.size() > limit;
  if (!*cut) return html;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(html[end]) & 0xC0u) == 0x80u) --end;
  return html.substr(0, end);
}

DeviceSession::DeviceSession(std::vector<LoadedPlugin> plugins, InputQueue& queue,
                             PublishedState& state, SessionOptions options)
    : plugins_(std::move(plugins)),
      pluginList_(json::array()),
      queue_(queue),
      state_(state),
      options_(std::move(options)) {
  for (const LoadedPlugin& p : plugins_) {
    const char16_t* name = p.exports.getName();
    DataNote note = dataNote(p.name);
    pluginList_.push_back({{"library", p.name},
                           {"name", name ? pf::trace::utf8(name) : ""},
                           {"version", versionText(p.exports.getVersion())},
                           {"dates", note.dates},
                           {"sampleDate", note.sampleDate}});
  }
  publish();
}

json DeviceSession::buildState() const {
  const pf::host::DeviceConfig& cfg = pf::host::deviceConfig();
  json s = {{"mode", pageOpen_ ? "page" : "calendar"},
            {"today", todayText()},
            {"plugins", pluginList_},
            {"page", page_},
            {"lastResult", lastResult_},
            {"screen",
             {{"width", cfg.screenWidth},
              {"height", cfg.screenHeight},
              {"scale", pf::host::screenScale()},
              {"taskBar", pf::host::taskBarHeight()},
              {"menuBar", pf::host::menuBarHeight()}}},
            {"screenChoices", screenChoices()}};
  if (pageOpen_) {
    json device = pf::host::snapshot();
    for (json& dialog : device["dialogs"])
      for (json& window : dialog["windows"])
        if (window.contains("html")) {
          bool cut = false;
          window["html"] = capDocument(window["html"].get<std::string>(), kMaxDocumentBytes, &cut);
          window["htmlTruncated"] = cut;
        }
    s["device"] = std::move(device);
  } else {
    s["device"] = nullptr;
  }
  return s;
}

void DeviceSession::publish() {
  uint64_t version = state_.publish(
      buildState().dump(-1, ' ', false, json::error_handler_t::replace), recorder_.script());
  if (!awaiting_.empty()) {
    /* Input made before this state is stale from now on. */
    actedVersion_ = version;
    for (auto& outcome : awaiting_) outcome->complete(200, "", version);
    awaiting_.clear();
  }
}

bool DeviceSession::stale(const InputRequest& r) const {
  return r.version < actedVersion_ || r.version > state_.version();
}

void DeviceSession::run() {
  pf::host::setInputSource(this);
  while (std::optional<InputRequest> r = queue_.pop(std::nullopt)) {
    if (stale(*r)) {
      r->outcome->complete(409, kStaleInput, state_.version());
      continue;
    }
    std::string action = r->action.value("action", "");
    if (action == "open") {
      openPage(*r);
    } else if (action == "screen") {
      changeScreen(*r);
    } else {
      r->outcome->complete(409, "no page is open", state_.version());
    }
  }
  pf::host::setInputSource(nullptr);
}

void DeviceSession::openPage(InputRequest& r) {
  std::string error;
  std::optional<OpenRequest> open = parseOpenRequest(r.action, &error);
  if (!open) {
    r.outcome->complete(400, error, state_.version());
    return;
  }
  LoadedPlugin* plugin = nullptr;
  for (LoadedPlugin& p : plugins_)
    if (p.name == open->plugin) plugin = &p;
  if (!plugin) {
    r.outcome->complete(404, "no plug-in is listed as \"" + open->plugin + "\"",
                        state_.version());
    return;
  }
  const std::string& name = open->plugin;
  int32_t y = open->year, m = open->month, d = open->day;
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
  page_ = {{"plugin", name}, {"date", date}};
  pageOpen_ = true;
  awaiting_.push_back(r.outcome);
  const pf::host::DeviceConfig& cfg = pf::host::deviceConfig();
  recorder_.pageOpened({name, y, m, d, cfg.screenWidth, cfg.screenHeight, options_.pluginsFolder},
                       ReplayRecorder::Clock::now());
  pf::host::clearAbandon();
  int32_t result = plugin->exports.showDay(y, m, d);
  pf::host::runUntilIdle();
  pageOpen_ = false;
  lastResult_ = {{"plugin", name}, {"date", date}, {"showDay", result}};
  page_ = nullptr;
  publish();
}

void DeviceSession::changeScreen(InputRequest& r) {
  std::string error;
  std::optional<ScreenRequest> screen = parseScreenRequest(r.action, &error);
  if (!screen) {
    r.outcome->complete(400, error, state_.version());
    return;
  }
  pf::host::DeviceConfig cfg = pf::host::deviceConfig();
  cfg.screenWidth = screen->width;
  cfg.screenHeight = screen->height;
  pf::host::configureDevice(cfg);
  placeCalendarWindow(options_.calendarWindow);
  awaiting_.push_back(r.outcome);
  publish();
}

pf::host::IdleResult DeviceSession::onIdle(
    std::optional<std::chrono::steady_clock::time_point> nextTimer) {
  if (queue_.closed()) return pf::host::IdleResult::Abandon;
  recorder_.mark(ReplayRecorder::Clock::now(), nextTimer.has_value());
  publish();
  std::optional<InputRequest> r = queue_.pop(nextTimer);
  if (!r) return queue_.closed() ? pf::host::IdleResult::Abandon : pf::host::IdleResult::Timeout;
  if (stale(*r)) {
    r->outcome->complete(409, kStaleInput, state_.version());
    return pf::host::IdleResult::Handled;
  }
  /* Input that came as a timer fell due is performed before that timer
  ** ticks: the script puts it just before the tick. */
  auto performedAt = ReplayRecorder::Clock::now();
  if (nextTimer && performedAt >= *nextTimer) performedAt = *nextTimer - std::chrono::milliseconds(1);
  recorder_.mark(performedAt, nextTimer.has_value());
  /* The input may open a nested loop (a message box, a menu, a sub-dialog)
  ** that publishes before perform() returns: it waits for that publish. */
  awaiting_.push_back(r->outcome);
  std::optional<Refusal> refused;
  try {
    refused = perform(r->action);
  } catch (const json::exception&) {
    refused = Refusal{400, "malformed input"};
  }
  if (refused) {
    std::erase(awaiting_, r->outcome);
    r->outcome->complete(refused->status, refused->message, state_.version());
  }
  return pf::host::IdleResult::Handled;
}

std::optional<DeviceSession::Refusal> DeviceSession::perform(const json& request) {
  std::string name = request.value("action", "");
  if (name == "open") return Refusal{409, "a page is already open"};
  if (name == "screen") return Refusal{409, "the screen changes only while no page is open"};
  std::string error;
  std::optional<UserAction> action = parseActionRequest(request, &error);
  if (!action) return Refusal{400, error};
  recorder_.record(*action);
  if (!lumeno::perform(*action, &error)) {
    recorder_.withdrawLast();
    return Refusal{422, error};
  }
  return std::nullopt;
}

}  // namespace lumeno
