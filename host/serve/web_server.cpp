/*
** The emulator's HTTP server (see web_server.h).
*/
#include "serve/web_server.h"

#include <httplib.h>
#include <sys/random.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "serve/connection_gate.h"
#include "serve/connection_stream.h"
#include "serve/month_view.h"
#include "serve/web_assets.h"

namespace lumeno {

using nlohmann::json;

namespace {

/* An event stream waits for a new state in slices, and says it is still
** there after a quiet while. */
constexpr std::chrono::milliseconds kStreamSlice{250};
constexpr std::chrono::milliseconds kStreamHeartbeat{15000};

/* Every answer: no sniffing, no caching, never inside a frame. */
const httplib::Headers kCommonHeaders = {
    {"X-Content-Type-Options", "nosniff"},
    {"Cache-Control", "no-store"},
    {"Content-Security-Policy", "frame-ancestors 'none'"},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cross-Origin-Resource-Policy", "same-origin"},
};

/* The page's own policy: scripts only from itself and never inline, no
** objects. Inline styles are allowed because the HTML viewer's frame inherits
** this policy and carries its own small style sheet; the page itself never
** inserts markup, so no style can be injected into it. The frame adds its
** own, stricter policy inline. */
const char kPagePolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
    "img-src 'self'; frame-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

/* Runs each accepted connection at once on the accepting thread, which
** only hands it to the gate. */
class HandToGate : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override {}
};

/* The library's server with the connection gate in front of its parser. */
class GatedServer : public httplib::Server {
 public:
  void useGate(ConnectionGate* gate) { gate_ = gate; }
  /* The library listens with a backlog of 5; a burst of connections would
  ** overflow it and delay the page's own connection by a SYN retry. */
  void widenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
  /* One request on a worker: the library parses and answers it. */
  bool serveOne(Connection& c, std::size_t maxHeadBytes, std::size_t maxBodyBytes,
                std::chrono::milliseconds timeout) {
    ConnectionStream stream(c, requestHeadLength(c.buffer, maxHeadBytes), maxBodyBytes, timeout);
    bool lastOne = ++c.served >= kRequestsPerConnection;
    bool clientClosed = false;
    bool answered = process_request(stream, lastOne, clientClosed, nullptr);
    return answered && !lastOne && !clientClosed && stream.reusable();
  }

 private:
  static constexpr std::size_t kRequestsPerConnection = 100;
  bool process_and_close_socket(socket_t sock) override {
    if (gate_)
      gate_->admit(sock);
    else
      closeConnection(sock);
    return true;
  }
  ConnectionGate* gate_ = nullptr;
};

std::optional<std::string_view> single(const httplib::Request& req, const char* name) {
  if (req.get_header_value_count(name) != 1) return std::nullopt;
  auto it = req.headers.find(name);
  return std::string_view(it->second);
}

void refuse(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content(reason + "\n", "text/plain; charset=utf-8");
}

void answerJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json; charset=utf-8");
}

bool parseCalendarNumber(const std::string& text, int32_t low, int32_t high, int32_t* out) {
  if (text.empty() || text.size() > 4) return false;
  int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < low || v > high) return false;
  *out = v;
  return true;
}

/* The page's own file served at `path` ("/" is the page), or null.
** Browsers ask for /favicon.ico by themselves: the page's icon. */
const WebAsset* pageFile(std::string_view path) {
  if (path == "/index.html") return nullptr; /* the page has one address */
  if (path == "/favicon.ico") return findWebAsset("/favicon.svg");
  return findWebAsset(path == "/" ? "/index.html" : path);
}

}  // namespace

std::string randomToken() {
  unsigned char bytes[32];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
  static const char hex[] = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token.push_back(hex[b >> 4]);
    token.push_back(hex[b & 15]);
  }
  return token;
}

WebServer::WebServer(PublishedState& state, InputQueue& queue, ServerLimits limits)
    : state_(state), queue_(queue), limits_(limits), server_(std::make_unique<GatedServer>()) {
  guard_.maxHeaderBytes = limits_.maxHeaderBytes;
}

WebServer::~WebServer() { stop(); }

std::string WebServer::address() const {
  return "http://127.0.0.1:" + std::to_string(guard_.port) + "/?token=" + guard_.token;
}

bool WebServer::bind(int port, std::string* error) {
  httplib::Server& s = *server_;
  s.new_task_queue = [] { return new HandToGate; };
  /* SO_REUSEADDR only: with SO_REUSEPORT a second host could share a port
  ** that is in use instead of failing. */
  s.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.set_default_headers(kCommonHeaders);
  s.set_tcp_nodelay(true);
  s.set_payload_max_length(limits_.maxBodyBytes);
  guard_.token = randomToken();
  int bound = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    *error = port == 0 ? "cannot listen on 127.0.0.1"
                       : "port " + std::to_string(port) +
                             " on 127.0.0.1 is taken (choose another with --port N, or --port 0 "
                             "for any free port)";
    return false;
  }
  guard_.port = bound;
  static_cast<GatedServer&>(s).widenBacklog(256);
  installRoutes();
  return true;
}

bool WebServer::admits(const httplib::Request& req, httplib::Response& res) const {
  guard::RequestFacts facts;
  facts.method = req.method;
  facts.target = req.target;
  facts.host = single(req, "Host");
  facts.origin = single(req, "Origin");
  facts.authorization = single(req, "Authorization");
  facts.contentType = single(req, "Content-Type");
  facts.secFetchSite = single(req, "Sec-Fetch-Site");
  facts.contentEncoding = single(req, "Content-Encoding");
  facts.contentEncodings = req.get_header_value_count("Content-Encoding");
  facts.bodyAnnounced = req.has_header("Transfer-Encoding") ||
                        (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
  for (const auto& [key, value] : req.headers) facts.headerBytes += key.size() + value.size() + 4;
  guard::Verdict v = guard::checkTransport(facts, guard_);
  if (v.passed()) {
    facts.pageFile = req.method == "GET" && pageFile(*guard::cleanPath(req.target)) != nullptr;
    v = guard::checkAccess(facts, guard_);
  }
  if (v.passed() && req.method == "POST") v = guard::checkInput(facts, guard_);
  if (v.passed()) return true;
  refuse(res, v.status, v.reason);
  if (v.status == 401) res.set_header("WWW-Authenticate", "Bearer");
  return false;
}

void WebServer::installRoutes() {
  httplib::Server& s = *server_;
  s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    using Answer = httplib::Server::HandlerResponse;
    return admits(req, res) ? Answer::Unhandled : Answer::Handled;
  });
  /* A client that waits for "100 Continue" before sending its body is
  ** judged first: a refused request never invites its body. */
  s.set_expect_100_continue_handler([this](const httplib::Request& req, httplib::Response& res) {
    return admits(req, res) ? 100 : res.status;
  });

  s.Get("/api/state", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(state_.read().body, "application/json; charset=utf-8");
  });

  /* The state pushed to a tab: one event per published version (the first
  ** at once), a comment now and then so that a dead stream is found. The
  ** stream holds a worker while it lasts; it ends when the tab goes (the
  ** stream sees the hang-up within a slice), at shutdown, or when a write
  ** is not taken in time. */
  s.Get("/api/events", [this](const httplib::Request&, httplib::Response& res) {
    if (streams_.fetch_add(1) >= limits_.eventStreams) {
      streams_.fetch_sub(1);
      answerJson(res, 503, {{"ok", false},
                            {"error", "the emulator serves " + std::to_string(limits_.eventStreams) +
                                          " tabs at once: close one"}});
      return;
    }
    uint64_t sent = 0;
    int quietSlices = 0;
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, sent, quietSlices](std::size_t, httplib::DataSink& sink) mutable {
          StateCopy copy = state_.waitNewer(sent, kStreamSlice);
          if (state_.closing()) return false;
          std::string event;
          if (copy.version != sent) {
            sent = copy.version;
            quietSlices = 0;
            event = "id: " + std::to_string(copy.version) + "\ndata: " + copy.body + "\n\n";
          } else if (++quietSlices * kStreamSlice >= kStreamHeartbeat) {
            quietSlices = 0;
            event = ": still here\n\n";
          } else {
            return sink.is_writable(); /* false once the client has hung up */
          }
          return sink.write(event.data(), event.size());
        },
        [this](bool) { streams_.fetch_sub(1); });
  });

  s.Get("/api/month", [](const httplib::Request& req, httplib::Response& res) {
    int32_t year = 0, month = 0;
    if (!parseCalendarNumber(req.get_param_value("year"), 1, 9999, &year) ||
        !parseCalendarNumber(req.get_param_value("month"), 1, 12, &month)) {
      answerJson(res, 400, {{"ok", false}, {"error", "month needs year (1-9999) and month (1-12)"}});
      return;
    }
    answerJson(res, 200, monthView(year, month));
  });

  s.Get("/api/replay", [this](const httplib::Request&, httplib::Response& res) {
    ReplayCopy copy = state_.readReplay();
    answerJson(res, 200, {{"version", copy.version}, {"script", copy.script}});
  });

  s.Post("/api/input", [this](const httplib::Request& req, httplib::Response& res) {
    /* The library bounds a body by its Content-Length but not a chunked
    ** one; the parser takes no more than the bound either way. */
    if (req.body.size() > limits_.maxBodyBytes) {
      answerJson(res, 413, {{"ok", false},
                            {"error", "input is at most " + std::to_string(limits_.maxBodyBytes) +
                                          " bytes"}});
      return;
    }
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("action") ||
        !body["action"].is_string() || !body.contains("version") ||
        !body["version"].is_number_unsigned()) {
      answerJson(res, 400, {{"ok", false}, {"error", "input is {\"action\",\"version\",...}"}});
      return;
    }
    InputRequest request;
    request.version = body["version"].get<uint64_t>();
    request.action = std::move(body);
    request.outcome = std::make_shared<InputOutcome>();
    auto outcome = request.outcome;
    if (!queue_.push(std::move(request))) {
      answerJson(res, 503, {{"ok", false}, {"error", "too much input waiting"}});
      return;
    }
    if (!outcome->wait(std::chrono::seconds(10))) {
      answerJson(res, 202, {{"ok", true}, {"pending", true}});
      return;
    }
    std::lock_guard lock(outcome->mutex);
    json answer = {{"ok", outcome->status == 200}, {"version", outcome->version}};
    if (outcome->status != 200) answer["error"] = outcome->message;
    /* The state in force goes with the answer (it is the one that followed
    ** the input, or a later one): the tab that acted draws it as soon as the
    ** answer comes, whichever of the answer and its event stream is first. */
    StateCopy copy = state_.read();
    std::string text = answer.dump();
    if (copy.version >= outcome->version) text.insert(text.size() - 1, ",\"state\":" + copy.body);
    res.status = outcome->status;
    res.set_content(text, "application/json; charset=utf-8");
  });

  s.Get(R"(/[a-z]*(\.[a-z]+)?)", [](const httplib::Request& req, httplib::Response& res) {
    const WebAsset* asset = pageFile(req.path);
    if (!asset) {
      refuse(res, 404, "not found");
      return;
    }
    std::string path = asset->path;
    if (path == "/index.html") res.set_header("Content-Security-Policy", kPagePolicy);
    res.set_content(reinterpret_cast<const char*>(asset->bytes), asset->size,
                    webAssetType(path));
  });

  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content("refused\n", "text/plain; charset=utf-8");
  });
}

void WebServer::start() {
  auto* gated = static_cast<GatedServer*>(server_.get());
  GateLimits limits;
  limits.workers = limits_.workers;
  limits.pendingRequests = limits_.pendingRequests;
  limits.openConnections = limits_.openConnections;
  limits.trustedConnections = limits_.trustedConnections;
  limits.strangerWorkers = limits_.strangerWorkers;
  limits.maxHeadBytes = limits_.maxHeaderBytes;
  limits.idleTimeout = std::chrono::milliseconds(limits_.idleMillis);
  std::size_t maxHead = limits_.maxHeaderBytes, maxBody = limits_.maxBodyBytes;
  std::chrono::milliseconds io = std::chrono::seconds(limits_.ioSeconds);
  gate_ = std::make_unique<ConnectionGate>(
      limits,
      [gated, maxHead, maxBody, io](Connection& c) { return gated->serveOne(c, maxHead, maxBody, io); },
      [token = guard_.token](std::string_view head) { return guard::headShowsToken(head, token); });
  gated->useGate(gate_.get());
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void WebServer::stop() {
  if (server_) server_->stop();
  if (gate_) gate_->stop(); /* also releases an accept that waits for the gate */
  if (thread_.joinable()) thread_.join();
}

}  // namespace lumeno
