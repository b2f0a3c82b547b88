/*
** The device as the browser drives it, on the one user-interface thread
** that owns the platform. With no page open it waits for the calendar's
** "open plug-in NAME for date Y-M-D" (or a change of screen); while a page
** is open its message loop asks this input source for input whenever it is
** idle. Either way the session first publishes the state if it changed, then
** waits for queued input or the next timer, performs one input and returns
** to the loop. Each action performed on a page is written down as a step of
** the page's replay script, which is published with the state.
*/
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin_catalog.h"
#include "pf/host/input.h"
#include "serve/input_queue.h"
#include "serve/published_state.h"
#include "serve/replay_recorder.h"

namespace lumeno {

/* Longest HTML document handed to the browser; longer ones are cut. */
constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

struct SessionOptions {
  PfWnd calendarWindow = PfWnd::none; /* placed again when the screen changes */
  std::string pluginsFolder;          /* for replay scripts; empty: the default */
};

class DeviceSession : public pf::host::InputSource {
 public:
  DeviceSession(std::vector<LoadedPlugin> plugins, InputQueue& queue, PublishedState& state,
                SessionOptions options);
  /* Serves the calendar and every page until the queue is closed. */
  void run();

  pf::host::IdleResult onIdle(
      std::optional<std::chrono::steady_clock::time_point> nextTimer) override;

 private:
  struct Refusal {
    int status;
    std::string message;
  };
  void publish();
  bool stale(const InputRequest& r) const;
  void openPage(InputRequest& r);
  void changeScreen(InputRequest& r);
  /* Performs one input on the open page; nullopt when it was performed. */
  std::optional<Refusal> perform(const nlohmann::json& request);
  nlohmann::json buildState() const;

  std::vector<LoadedPlugin> plugins_;
  nlohmann::json pluginList_;
  InputQueue& queue_;
  PublishedState& state_;
  SessionOptions options_;
  ReplayRecorder recorder_;
  std::vector<std::shared_ptr<InputOutcome>> awaiting_;
  uint64_t actedVersion_ = 0;
  bool pageOpen_ = false;
  nlohmann::json page_;       /* {"plugin","date"} of the open page */
  nlohmann::json lastResult_; /* {"plugin","date","showDay"} of the last visit */
};

/* An HTML document cut to at most `limit` bytes at a character boundary. */
std::string capDocument(const std::string& html, std::size_t limit, bool* cut);

}  // namespace lumeno
