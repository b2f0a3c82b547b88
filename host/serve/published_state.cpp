/*
** Published device state (see published_state.h).
*/
#include "serve/published_state.h"

namespace lumeno {

// The first lock only checks whether anything changed; a new state is published under a second
// lock, where its version is taken and its body is swapped in.
uint64_t PublishedState::publish(const std::string& state, const std::string& replay) {
  /* The body is built outside the lock; only the swap happens under it. */
  {
    std::lock_guard lock(mutex_);
    // An unchanged state keeps its version and sends no notification, so readers waiting in
    // waitNewer stay asleep.
    if (state == state_) {
      /* Steps that changed nothing still belong to the script. */
      if (replay != replay_) replay_ = replay;
      return version_;
    }
  }
  std::string body = state;
  std::string copy = state;
  std::string script = replay;
  uint64_t version;
  {
    std::lock_guard lock(mutex_);
    version = ++version_;
    std::string prefix = "{\"version\":" + std::to_string(version);
    // The version is spliced in as the object's first member: state {"a":1} at version 3 gives
    // {"version":3,"a":1}, and a two-character {} gives {"version":3}.
    if (body.size() > 2)
      body = prefix + "," + body.substr(1);
    else
      body = prefix + "}";
    // Swapping moves the new strings in without copying them under the lock; the old contents
    // leave in the locals and are freed after the lock is released.
    body_.swap(body);
    state_.swap(copy);
    replay_.swap(script);
  }
  // Notifying after the lock is released means woken readers do not block straight away on the
  // mutex.
  changed_.notify_all();
  return version;
}

uint64_t PublishedState::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

StateCopy PublishedState::read() const {
  std::lock_guard lock(mutex_);
  return {version_, body_};
}

ReplayCopy PublishedState::readReplay() const {
  std::lock_guard lock(mutex_);
  return {version_, replay_};
}

StateCopy PublishedState::waitNewer(uint64_t seen, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The predicate is re-checked after each wake-up; on timeout the same version and body come
  // back, and the caller compares versions to tell.
  changed_.wait_for(lock, limit, [&] { return version_ != seen || woken_; });
  return {version_, body_};
}

bool PublishedState::closing() const {
  std::lock_guard lock(mutex_);
  return woken_;
}

void PublishedState::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

}  // namespace lumeno
