/*
** Performing and printing user actions (see user_action.h).
*/
#include "user_action.h"

#include <nlohmann/json.hpp>

#include "overloaded.h"
#include "pf/host/device.h"
#include "pf/host/trace.h"
#include "pf/host/user.h"
#include "pf/types.h"

namespace lumeno {

namespace {

// Both keyByName and keyName search this one table, so a name and its code map to each other; a
// code that is not listed prints as "?".
constexpr std::pair<const char*, uint32_t> kKeys[] = {
    {"enter", PFK_ENTER}, {"left", PFK_LEFT}, {"right", PFK_RIGHT}, {"up", PFK_UP},
    {"down", PFK_DOWN}};

/* Milliseconds as seconds with at most three decimals, trailing zeros
** dropped: 1000 -> "1", 1250 -> "1.25". */
std::string secondsText(int64_t ms) {
  // Whole seconds come first; for 1250 this gives "1", the 250 becomes ".250", and trimming leaves
  // ".25".
  std::string text = std::to_string(ms / 1000);
  // An exact second such as 1000 skips the fraction, so no bare "." is printed. Because part is
  // nonzero, the trimming loop stops at a nonzero digit before it reaches the dot.
  if (int64_t part = ms % 1000) {
    // For a part of 1 to 999, the dot, three digits and the terminator fit easily in eight bytes.
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(part));
    std::string f = fraction;
    while (f.back() == '0') f.pop_back();
    text += f;
  }
  return text;
}

/* Text that a script line carries as it is: no line ends or other control
** characters, and no blank at the end that an editor might strip. */
bool fitsOnALine(const std::string& utf8) {
  // The bytes are read as unsigned, so UTF-8 bytes of 0x80 and above pass; only ASCII control
  // characters and DEL are refused.
  for (unsigned char c : utf8)
    if (c < 0x20 || c == 0x7F) return false;
  // Empty text fits, and stepText then prints just "type ID" with no trailing blank.
  return utf8.empty() || (utf8.back() != ' ');
}

}  // namespace

const char kKeyChoices[] = "enter, left, right, up or down";

std::optional<uint32_t> keyByName(std::string_view name) {
  for (auto& [keyText, code] : kKeys)
    if (name == keyText) return code;
  return std::nullopt;
}

const char* keyName(uint32_t key) {
  for (auto& [keyText, code] : kKeys)
    if (key == code) return keyText;
  return "?";
}

// Each alternative goes to its platform call with the caller's error string; the result is that
// call's success.
bool perform(const UserAction& action, std::string* error) {
  namespace user = pf::host::user;
  return std::visit(
      Overloaded{
          [&](const act::SoftKey& a) { return user::pressSoftKey(a.index, error); },
          [&](const act::Menu& a) { return user::chooseMenu(a.command, error); },
          [&](const act::Escape&) { return user::closeMenu(error); },
          [&](const act::TitleOk&) { return user::pressTitleOk(error); },
          [&](const act::Click& a) { return user::clickButton(a.id, error); },
          [&](const act::Select& a) {
            // The browse flag chooses browseItem over selectItem, so a combo box's selection can
            // change without being confirmed.
            return a.browse ? user::browseItem(a.id, a.index, error)
                            : user::selectItem(a.id, a.index, error);
          },
          [&](const act::Focus& a) { return user::focusControl(a.id, error); },
          [&](const act::Type& a) { return user::typeText(a.id, a.text, error); },
          [&](const act::Key& a) { return user::pressKey(a.id, a.key, error); },
          [&](const act::Tap& a) { return user::tapRow(a.id, a.row, error); },
          [&](const act::Command& a) {
            return user::sendCommand(a.id, a.code, static_cast<PfLParam>(a.lParam), error);
          },
          [&](const act::Answer& a) { return user::answerMessageBox(a.ok, error); },
          [&](const act::Tick& a) {
            // Tick is the only action that bypasses the user calls: it moves the clock and cannot
            // fail.
            pf::host::advanceClock(a.milliseconds);
            return true;
          },
          [&](const act::Paint&) { return user::repaintTopmost(error); },
      },
      action);
}

bool needsOpenPage(const UserAction& action) {
  // Every alternative needs an open page except Tick.
  return !std::holds_alternative<act::Tick>(action);
}

std::string stepText(const UserAction& action) {
  auto n = [](auto v) { return std::to_string(v); };
  return std::visit(
      Overloaded{
          [&](const act::SoftKey& a) -> std::string {
            // Index 0 prints "left" and any other index prints "right".
            return std::string("softkey ") + (a.index == 0 ? "left" : "right");
          },
          [&](const act::Menu& a) -> std::string { return "menu " + n(a.command); },
          [&](const act::Escape&) -> std::string { return "escape"; },
          [&](const act::TitleOk&) -> std::string { return "ok"; },
          [&](const act::Click& a) -> std::string { return "click " + n(a.id); },
          [&](const act::Select& a) -> std::string {
            return "select " + n(a.id) + " " + n(a.index) + (a.browse ? " browse" : "");
          },
          [&](const act::Focus& a) -> std::string { return "focus " + n(a.id); },
          [&](const act::Type& a) -> std::string {
            std::string text = pf::trace::utf8(a.text);
            // Text that fits on a line is printed raw after a blank; anything else becomes a JSON
            // string literal after "typejson", so line ends and trailing blanks survive the
            // script.
            if (fitsOnALine(text)) return "type " + n(a.id) + (text.empty() ? "" : " " + text);
            return "typejson " + n(a.id) + " " + nlohmann::json(text).dump();
          },
          [&](const act::Key& a) -> std::string {
            return "key " + n(a.id) + " " + keyName(a.key);
          },
          [&](const act::Tap& a) -> std::string { return "tap " + n(a.id) + " " + n(a.row); },
          [&](const act::Command& a) -> std::string {
            std::string step = "command " + n(a.id);
            // Trailing zero fields are left out, but code stays whenever lParam is printed so that
            // lParam keeps its position: id 5, code 0, lParam 7 gives "command 5 0 7", while id 5
            // with both zero gives "command 5".
            if (a.code != 0 || a.lParam != 0) step += " " + n(a.code);
            if (a.lParam != 0) step += " " + n(a.lParam);
            return step;
          },
          [&](const act::Answer& a) -> std::string {
            return std::string("answer ") + (a.ok ? "ok" : "cancel");
          },
          [&](const act::Tick& a) -> std::string { return "tick " + secondsText(a.milliseconds); },
          [&](const act::Paint&) -> std::string { return "paint"; },
      },
      action);
}

}  // namespace lumeno
