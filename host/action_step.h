/*
** Script steps: the words of one line of a `lumeno run` script, and the
** reading of the steps that are user actions (user_action.h). The steps
** that only a script has (snapshot, visit, fault, put, ...) are the
** runner's own (automation.cpp).
*/
#pragma once

#include <string>
#include <vector>

#include "user_action.h"

namespace lumeno {

/* The words of a line, split at every kind of blank. */
std::vector<std::string> stepWords(const std::string& line);
/* The rest of the line after the first `count` words and the one blank that
** follows them, as typed text takes it (it may start with blanks). */
std::string stepRest(const std::string& line, int count);
/* The same without blanks at either end, as device paths take it. */
std::string stepTrimmedRest(const std::string& line, int count);
/* Whether the step `words[0]` has from `low` to `high` arguments; if not,
** *error says how many it takes. */
bool stepArity(const std::vector<std::string>& words, size_t low, size_t high, std::string* error);
/* A whole decimal word within [low, high]. */
bool parseStepInt(const std::string& word, long long low, long long high, long long* out);

enum class StepKind {
  Action,      /* *action holds the step's user action */
  NotAnAction, /* a step of the script runner's own, or an unknown word */
  Malformed,   /* a user action's word with wrong arguments: *error says why */
};

/* Reads a line (not blank, not a comment, without its line end) that may be
** a user action's step. */
StepKind parseActionStep(const std::string& line, UserAction* action, std::string* error);

}  // namespace lumeno
