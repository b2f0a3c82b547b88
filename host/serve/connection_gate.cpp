/*
** The emulator's open connections between requests (see connection_gate.h).
*/
#include "serve/connection_gate.h"

#include <errno.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace lumeno {

namespace {

using Clock = std::chrono::steady_clock;

/* Answers written on the gate's own thread: tiny, so they fit the empty
** send buffer of a new connection and are sent without waiting. */
const char kHeadTooLarge[] =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 27\r\nConnection: close\r\nX-Content-Type-Options: nosniff\r\n"
    "Cache-Control: no-store\r\nContent-Security-Policy: frame-ancestors 'none'\r\n\r\n"
    "request headers too large\r\n";
// The stated Content-Length matches the 22 bytes of the body, "too many connections" plus CRLF.
const char kBusy[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\n"
    "Content-Length: 22\r\nConnection: close\r\nX-Content-Type-Options: nosniff\r\n"
    "Cache-Control: no-store\r\nContent-Security-Policy: frame-ancestors 'none'\r\n"
    "Retry-After: 1\r\n\r\ntoo many connections\r\n";

// The send never blocks or raises SIGPIPE, and its result is ignored because the connection is
// closed either way.
void refuseNow(int fd, const char* answer, std::size_t size) {
  [[maybe_unused]] ssize_t sent = ::send(fd, answer, size, MSG_DONTWAIT | MSG_NOSIGNAL);
  closeConnection(fd);
}

// Adds one to the eventfd counter; the gate's poll then sees the descriptor readable and loops
// again.
void wake(int fd) {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

enum class ReadResult { waiting, whole, tooLarge, gone };

/* Reads what has arrived, never past the head limit. */
ReadResult readHead(Connection& c, std::size_t limit) {
  char chunk[4096];
  for (;;) {
    if (requestHeadLength(c.buffer, limit) != 0) return ReadResult::whole;
    if (c.buffer.size() >= limit) return ReadResult::tooLarge;
    std::size_t room = std::min(sizeof chunk, limit - c.buffer.size());
    ssize_t n = ::recv(c.fd, chunk, room, MSG_DONTWAIT);
    if (n > 0) {
      c.buffer.append(chunk, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
      return ReadResult::waiting;
    return ReadResult::gone;
  }
}

}  // namespace

// Returns the length of the head including its blank line, or 0 while none is seen within limit.
// For example, "GET / HTTP/1.1\r\n\r\n" finds "\n\r\n" at 15 and returns 18. A bare "\n\n" is not
// taken as an end.
std::size_t requestHeadLength(std::string_view bytes, std::size_t limit) {
  std::string_view scanned = bytes.substr(0, std::min(bytes.size(), limit));
  auto blank = scanned.find("\n\r\n");
  return blank == std::string_view::npos ? 0 : blank + 3;
}

void closeConnection(int fd) {
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

ConnectionGate::ConnectionGate(GateLimits limits, Serve serve, ShowsToken showsToken)
    : limits_(limits), serve_(std::move(serve)), showsToken_(std::move(showsToken)) {
  // The eventfd exists before the threads that poll it and write to it start.
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  gate_ = std::thread([this] { gateLoop(); });
  for (std::size_t i = 0; i < limits_.workers; ++i)
    workers_.emplace_back([this] { workerLoop(); });
}

ConnectionGate::~ConnectionGate() {
  stop();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Runs on the accepting thread and blocks it while the arrivals queue is full.
void ConnectionGate::admit(int fd) {
  int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  {
    /* Wait for the gate rather than close a connection unread: its head
    ** may show the token. Meanwhile new connections wait in the listen
    ** backlog. */
    std::unique_lock lock(inboxMutex_);
    inboxRoom_.wait(lock, [this] { return stopping_ || arrivals_.size() < limits_.unreadArrivals; });
    if (!stopping_) {
      // Setting fd to -1 records that the gate now owns the connection, so it is not closed below.
      arrivals_.push_back(Connection{fd, {}, 0, false, {}});
      fd = -1;
    }
  }
  if (fd >= 0) closeConnection(fd);
  wake(wakeFd_);
}

// Takes back a connection a worker kept after a request, so the gate waits for its next head. Once
// the gate is stopping, the connection is closed instead.
void ConnectionGate::hand(Connection connection) {
  {
    std::lock_guard lock(inboxMutex_);
    if (!stopping_) {
      returned_.push_back(std::move(connection));
      connection.fd = -1;
    }
  }
  if (connection.fd >= 0)
    closeConnection(connection.fd);
  else
    wake(wakeFd_);
}

void ConnectionGate::stop() {
  // Only the first call does the work; later calls, including the destructor's, return at once.
  if (stopping_.exchange(true)) return;
  wake(wakeFd_);
  { std::lock_guard lock(inboxMutex_); } /* no admit is between its check and its wait */
  inboxRoom_.notify_all();
  { std::lock_guard lock(jobsMutex_); } /* no worker is between its check and its wait */
  jobReady_.notify_all();
  // The gate is joined first, then the workers. After that no thread touches the queues, so the
  // connections still in them are closed here.
  if (gate_.joinable()) gate_.join();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  for (auto* jobs : {&trustedJobs_, &strangerJobs_}) {
    for (Connection& c : *jobs) closeConnection(c.fd);
    jobs->clear();
  }
  for (auto* inbox : {&arrivals_, &returned_}) {
    for (Connection& c : *inbox) closeConnection(c.fd);
    inbox->clear();
  }
}

// The token is checked on head bytes only. Once a connection is trusted, its later requests skip
// the check and stay trusted. A full queue for its kind is answered at once with 503.
void ConnectionGate::dispatch(Connection connection) {
  if (!connection.trusted) {
    std::size_t head = requestHeadLength(connection.buffer, limits_.maxHeadBytes);
    connection.trusted = showsToken_(std::string_view(connection.buffer).substr(0, head));
  }
  {
    std::lock_guard lock(jobsMutex_);
    auto& jobs = connection.trusted ? trustedJobs_ : strangerJobs_;
    if (jobs.size() < limits_.pendingRequests) {
      jobs.push_back(std::move(connection));
      jobReady_.notify_one();
      return;
    }
  }
  refuseNow(connection.fd, kBusy, sizeof kBusy - 1);
}

/* Reads what has come on a connection that waits for its head and acts on
** it; true when the connection has left the gate's hold. */
bool ConnectionGate::advance(Connection& connection) {
  switch (readHead(connection, limits_.maxHeadBytes)) {
    case ReadResult::whole:
      dispatch(std::move(connection));
      return true;
    case ReadResult::tooLarge:
      refuseNow(connection.fd, kHeadTooLarge, sizeof kHeadTooLarge - 1);
      return true;
    case ReadResult::gone:
      closeConnection(connection.fd);
      return true;
    case ReadResult::waiting:
      break;
  }
  return false;
}

/* Below `limit` connections in `waiting`: the one that has waited longest
** is looked at once more, and closed if its head is still not whole. */
void ConnectionGate::makeRoom(std::vector<Connection>& waiting, std::size_t limit) {
  // At or above limit, the oldest connection is removed, so there is room for one more. For
  // example, with limit 4 and 4 waiting, one leaves. If its head has become whole, it is
  // dispatched rather than closed.
  while (!waiting.empty() && waiting.size() >= limit) {
    auto oldest = std::min_element(waiting.begin(), waiting.end(), [](auto& a, auto& b) {
      return a.waitingSince < b.waitingSince;
    });
    Connection c = std::move(*oldest);
    *oldest = std::move(waiting.back());
    waiting.pop_back();
    if (!advance(c)) closeConnection(c.fd);
  }
}

/* A connection starts waiting for its next head; bytes that came with the
** last request may already hold it. */
void ConnectionGate::place(Connection connection, Holding& holding) {
  // The idle clock restarts for each request a connection waits for.
  connection.waitingSince = Clock::now();
  if (advance(connection)) return;
  if (connection.trusted) {
    makeRoom(holding.trusted, limits_.trustedConnections);
    holding.trusted.push_back(std::move(connection));
  } else {
    makeRoom(holding.strangers, limits_.openConnections);
    holding.strangers.push_back(std::move(connection));
  }
}

void ConnectionGate::gateLoop() {
  Holding holding;
  std::vector<pollfd> polled;
  while (!stopping_) {
    std::deque<Connection> arrived, back;
    {
      std::lock_guard lock(inboxMutex_);
      arrived.swap(arrivals_);
      back.swap(returned_);
    }
    // Wakes any admit blocked on a full arrivals queue, now that the queue has been emptied.
    inboxRoom_.notify_all();
    // Returned connections are placed before new arrivals, so a full holding evicts in that order.
    for (Connection& c : back) place(std::move(c), holding);
    for (Connection& c : arrived) place(std::move(c), holding);

    // Slot 0 is the wake eventfd. Waiting connections follow in the order of holding.trusted and
    // then holding.strangers, and the loop below reads revents in that same order.
    polled.assign(1, pollfd{wakeFd_, POLLIN, 0});
    auto now = Clock::now();
    auto nextDeadline = now + std::chrono::seconds(60);
    for (auto* waiting : {&holding.trusted, &holding.strangers}) {
      for (const Connection& c : *waiting) {
        polled.push_back(pollfd{c.fd, POLLIN, 0});
        nextDeadline = std::min(nextDeadline, c.waitingSince + limits_.idleTimeout);
      }
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextDeadline - now);
    // Sleeps until the earliest idle deadline, at most 60 seconds. The extra millisecond makes
    // sure the deadline has passed when poll returns.
    int timeout = static_cast<int>(std::max<long long>(0, wait.count() + 1));
    if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
    if (polled[0].revents) {
      uint64_t count;
      // Reading resets the eventfd counter. Otherwise poll would report it readable again at once.
      [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
    }

    now = Clock::now();
    std::size_t at = 1;
    for (auto* waiting : {&holding.trusted, &holding.strangers}) {
      std::vector<Connection> still;
      still.reserve(waiting->size());
      for (Connection& c : *waiting) {
        bool ready = polled[at++].revents != 0;
        if (ready && advance(c)) continue;
        // A connection whose head is still not whole after idleTimeout is closed.
        if (now >= c.waitingSince + limits_.idleTimeout)
          closeConnection(c.fd);
        else
          still.push_back(std::move(c));
      }
      waiting->swap(still);
    }
  }
  // Connections still waiting when the loop ends are closed here.
  for (auto* waiting : {&holding.trusted, &holding.strangers})
    for (Connection& c : *waiting) closeConnection(c.fd);
}

// Called with jobsMutex_ held. Trusted jobs can always run. Stranger jobs run only while fewer
// than strangerWorkers workers serve strangers, so strangers never hold more workers than that.
bool ConnectionGate::jobWaiting() const {
  return !trustedJobs_.empty() ||
         (!strangerJobs_.empty() && strangersServed_ < limits_.strangerWorkers);
}

void ConnectionGate::workerLoop() {
  for (;;) {
    Connection c;
    bool stranger = false;
    {
      std::unique_lock lock(jobsMutex_);
      jobReady_.wait(lock, [this] { return stopping_ || jobWaiting(); });
      if (stopping_) return;
      // Trusted jobs go first. A stranger job is taken only when no trusted one waits, and
      // jobWaiting has already checked the stranger cap.
      auto& jobs = trustedJobs_.empty() ? strangerJobs_ : trustedJobs_;
      stranger = &jobs == &strangerJobs_;
      c = std::move(jobs.front());
      jobs.pop_front();
      if (stranger) ++strangersServed_;
    }
    // Serving runs outside the lock. A true result means the connection stays open for another
    // request.
    bool keep = serve_(c);
    if (stranger) {
      {
        std::lock_guard lock(jobsMutex_);
        --strangersServed_;
      }
      // After the count drops, one stranger job that the cap was holding back can run.
      jobReady_.notify_one(); /* another stranger's request may go now */
    }
    if (keep)
      hand(std::move(c));
    else
      closeConnection(c.fd);
  }
}

}  // namespace lumeno
