/*
** What a person does with an open page, as one typed value. Both front ends
** speak this vocabulary: `lumeno run` reads an action from a script step
** (action_step.h), `lumeno serve` from the browser's JSON request
** (serve/action_request.h), and both hand it to perform(). An action prints
** itself as the script step that reads back as the same action, so whatever
** a person did in the browser can be replayed by `lumeno run`.
**
** Invariant: for every action a, parseActionStep(stepText(a)) gives a back.
*/
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace lumeno {

namespace act {

struct SoftKey {
  int32_t index; /* 0 left, 1 right */
  bool operator==(const SoftKey&) const = default;
};
struct Menu {
  uint32_t command; /* an item of the open menu or its sub-menus */
  bool operator==(const Menu&) const = default;
};
struct Escape { /* closes the open menu */
  bool operator==(const Escape&) const = default;
};
struct TitleOk {
  bool operator==(const TitleOk&) const = default;
};
struct Click {
  int32_t id;
  bool operator==(const Click&) const = default;
};
struct Select {
  int32_t id;
  int32_t index;
  bool browse; /* a combo box's selection change alone, unconfirmed */
  bool operator==(const Select&) const = default;
};
struct Focus {
  int32_t id;
  bool operator==(const Focus&) const = default;
};
struct Type {
  int32_t id;
  std::u16string text; /* replaces the field's text */
  bool operator==(const Type&) const = default;
};
struct Key {
  int32_t id;
  uint32_t key; /* PFK_ENTER, PFK_LEFT, PFK_RIGHT, PFK_UP or PFK_DOWN */
  bool operator==(const Key&) const = default;
};
struct Tap {
  int32_t id;
  int32_t row; /* -1: below the last row */
  bool operator==(const Tap&) const = default;
};
struct Command {
  int32_t id;
  uint16_t code;
  int32_t lParam;
  bool operator==(const Command&) const = default;
};
struct Answer {
  bool ok;
  bool operator==(const Answer&) const = default;
};
struct Tick {
  int64_t milliseconds; /* the fixed clock moves on; due timers tick */
  bool operator==(const Tick&) const = default;
};
struct Paint { /* the topmost dialog is invalidated and repainted */
  bool operator==(const Paint&) const = default;
};

}  // namespace act

using UserAction = std::variant<act::SoftKey, act::Menu, act::Escape, act::TitleOk, act::Click,
                                act::Select, act::Focus, act::Type, act::Key, act::Tap,
                                act::Command, act::Answer, act::Tick, act::Paint>;

/* Performs the action as a person would. False, with the platform's reason,
** when a person could not have done it (no such control, a hidden or
** disabled target, a window behind a message box, a greyed menu item); the
** device is then unchanged. Returns before the loop has handled what the
** action caused. */
bool perform(const UserAction& action, std::string* error);

/* Whether the action needs an open page (every one but the clock's tick). */
bool needsOpenPage(const UserAction& action);

/* The script step of the action, without a line end. */
std::string stepText(const UserAction& action);

/* The key names that steps and requests use: enter, left, right, up, down. */
std::optional<uint32_t> keyByName(std::string_view name);
const char* keyName(uint32_t key);
extern const char kKeyChoices[]; /* for error messages */

}  // namespace lumeno
