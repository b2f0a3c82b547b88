/*
** The browser's input requests: a JSON object {"action": NAME, ...} read as
** a user action (user_action.h). The request "open" (a page for a date) is
** the calendar's, not a person's action on a page: the device session reads
** it itself.
*/
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "user_action.h"

namespace lumeno {

/* Longest typed text taken from the browser, in UTF-16 units, before the
** control's own limit cuts it further. */
constexpr std::size_t kMaxTypedUnits = 4096;

/* The calendar's request {"action":"open","plugin","year","month","day"}. */
struct OpenRequest {
  std::string plugin;
  int32_t year = 0, month = 0, day = 0;
};
std::optional<OpenRequest> parseOpenRequest(const nlohmann::json& request, std::string* error);

/* The calendar's request {"action":"screen","width","height"}: one of the
** handheld screens, while no page is open. */
struct ScreenRequest {
  int32_t width = 0, height = 0;
};
std::optional<ScreenRequest> parseScreenRequest(const nlohmann::json& request,
                                                std::string* error);

/* The action of a request; nullopt with the reason when the request is
** malformed or names no action that the browser sends. */
std::optional<UserAction> parseActionRequest(const nlohmann::json& request, std::string* error);

/* The request that reads back as the action, for the actions that the
** browser sends (null for the others: tick, paint, command). */
nlohmann::json actionRequest(const UserAction& action);

/* Typed text from the browser: valid UTF-8 only, cut to kMaxTypedUnits
** UTF-16 units (never inside a surrogate pair). */
bool typedText(const std::string& utf8, std::u16string* out);

}  // namespace lumeno
