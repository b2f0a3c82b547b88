/*
** Reading the safe-period page out of `lumeno run` snapshots: its windows
** by id, the chart's display list (frame, strip, swatches, title, weekday
** header, then the day numbers in order), and scripts that enter a date.
*/
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumeno_run.h"

using nlohmann::json;

inline LumenoRun runPage(const std::string& options, const std::string& script) {
  return runLumeno("LM_safeSpan " + options, script);
}

/* Dialog 0 (topmost) of snapshot n. */
inline json dialogOf(const LumenoRun& run, size_t snapshot, size_t dialog = 0) {
  auto snapshots = run.ofType("snapshot");
  if (snapshot >= snapshots.size() || dialog >= snapshots[snapshot]["dialogs"].size())
    return json::object();
  return snapshots[snapshot]["dialogs"][dialog];
}

inline json windowOf(const json& dialog, int id) {
  if (dialog.contains("windows"))
    for (const auto& w : dialog["windows"])
      if (w["id"] == id) return w;
  return json::object();
}

inline bool enabled(const json& dialog, int id) { return windowOf(dialog, id).value("enabled", false); }

inline std::vector<json> textOps(const json& dialog) {
  std::vector<json> out;
  if (dialog.contains("paint"))
    for (const auto& op : dialog["paint"])
      if (op["op"] == "text") out.push_back(op);
  return out;
}

/* The month title, and the day numbers after the title and the weekdays. */
inline std::string chartTitle(const json& dialog) {
  auto texts = textOps(dialog);
  return texts.empty() ? "" : texts[0]["text"].get<std::string>();
}

inline std::vector<json> dayOps(const json& dialog) {
  auto texts = textOps(dialog);
  if (texts.size() < 8) return {};
  return std::vector<json>(texts.begin() + 8, texts.end());
}

/* The colour of each day number, as one letter per day: M menstrual,
** S safe, D danger, G gray (no computation). */
inline std::string dayClasses(const json& dialog) {
  std::string out;
  for (const auto& op : dayOps(dialog)) {
    std::string c = op["color"];
    out += c == "#c209e6" ? 'M' : c == "#22c222" ? 'S' : c == "#ff3030" ? 'D' : c == "#696969" ? 'G' : '?';
  }
  return out;
}

/* Runs of one letter: classes("S", 4) + classes("M", 5) ... */
inline std::string days(char c, int n) { return std::string(static_cast<size_t>(n), c); }

/* Script lines that put a date into the page's lists: the year typed into
** the field, the month and the day chosen. */
inline std::string enterDate(int year, int month, int day) {
  return "type 1010 " + std::to_string(year) + "\nselect 1011 " + std::to_string(month - 1) +
         "\nselect 1012 " + std::to_string(day - 1) + "\n";
}
