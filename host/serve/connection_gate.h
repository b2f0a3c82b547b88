/*
** The emulator's open connections between requests.
**
** One gate thread holds every connection that waits for its next request
** head and polls them all, so no other thread ever blocks on a client that
** is slow or silent. It reads each head into the connection's own buffer,
** never past the head limit, and
**   - refuses a head that passes the limit with 431 at once and closes;
**   - drops a connection whose head has not come within the idle timeout;
**   - hands a connection with a whole head to a worker through a bounded
**     queue; when that is full the request is answered 503 (written without
**     waiting) and closed.
** A worker serves the request and gives the connection back for the next.
**
** A connection on which a head has shown the access token is trusted for
** the rest of its life; every other one is a stranger's. The two never
** compete: each kind has its own bound on waiting connections and its own
** queue, workers take trusted requests first, and strangers' requests
** occupy only a few workers at once. So a flood of connections without the
** token, however fast, cannot keep the page's own requests from a worker.
** When the gate holds as many connections of a kind as it may, it makes
** room by reading the one of that kind that has waited longest once more
** (its head may just have come, and may show the token) and closing it if
** its head is still not whole. The gate looks for the token only to decide
** whom it serves first; whether a request is allowed is the guard's
** business (request_guard.h).
**
** Accepted connections wait, unread, in a bounded inbox; when that is full
** the accepting thread waits for the gate, so nothing is closed unread.
*/
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lumeno {

struct GateLimits {
  std::size_t workers = 8;
  std::size_t strangerWorkers = 3;    /* workers serving strangers at once */
  std::size_t pendingRequests = 32;   /* whole heads waiting for a worker, per kind */
  std::size_t openConnections = 64;   /* strangers' connections waiting for a head */
  std::size_t trustedConnections = 32; /* trusted connections waiting for a head */
  std::size_t unreadArrivals = 256;   /* accepted connections not yet looked at */
  std::size_t maxHeadBytes = 16 * 1024;
  std::chrono::milliseconds idleTimeout{2000}; /* for the whole next head */
};

/* A client connection and the bytes read from it that are not used yet. */
struct Connection {
  int fd = -1;
  std::string buffer;
  std::size_t served = 0; /* requests answered on it */
  bool trusted = false;   /* a head on it has shown the access token */
  std::chrono::steady_clock::time_point waitingSince;
};

/* Length of the request head at the start of `bytes` (through the blank
** line that ends it), or 0 when the head has not ended within `limit`. The
** head ends at the first line that is exactly CR LF, as the HTTP parser
** reads it. */
std::size_t requestHeadLength(std::string_view bytes, std::size_t limit);

/* Shuts down and closes a socket. */
void closeConnection(int fd);

class ConnectionGate {
 public:
  /* Serves the request at the front of the connection's bytes on a worker;
  ** true when the connection stays open for another request. */
  using Serve = std::function<bool(Connection&)>;
  /* Whether a whole request head shows the access token. */
  using ShowsToken = std::function<bool(std::string_view head)>;

  ConnectionGate(GateLimits limits, Serve serve, ShowsToken showsToken);
  ~ConnectionGate();
  ConnectionGate(const ConnectionGate&) = delete;
  ConnectionGate& operator=(const ConnectionGate&) = delete;

  /* A newly accepted connection; waits only while the inbox is full. */
  void admit(int fd);
  /* Closes every connection it holds and joins its threads. */
  void stop();

 private:
  /* The connections waiting for their next head, by kind. */
  struct Holding {
    std::vector<Connection> trusted;
    std::vector<Connection> strangers;
  };

  void hand(Connection connection);
  void gateLoop();
  void workerLoop();
  void place(Connection connection, Holding& holding);
  bool advance(Connection& connection);
  void makeRoom(std::vector<Connection>& waiting, std::size_t limit);
  void dispatch(Connection connection);
  bool jobWaiting() const;

  GateLimits limits_;
  Serve serve_;
  ShowsToken showsToken_;
  int wakeFd_ = -1;
  std::atomic<bool> stopping_{false};

  std::mutex inboxMutex_;
  std::condition_variable inboxRoom_;
  std::deque<Connection> arrivals_; /* accepted, unread; bounded */
  std::deque<Connection> returned_; /* served, back for their next request */

  std::mutex jobsMutex_;
  std::condition_variable jobReady_;
  std::deque<Connection> trustedJobs_;
  std::deque<Connection> strangerJobs_;
  std::size_t strangersServed_ = 0; /* strangers' requests on workers now */

  std::thread gate_;
  std::vector<std::thread> workers_;
};

}  // namespace lumeno
