#include "portal-sim/PortalSim.h"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <optional>
#include <thread>

#include "portal-sim/ConnectionCutter.h"
#include "portal-sim/Envelopes.h"
#include "portal-sim/FormCodec.h"
#include "portal-sim/PortalApi.h"
#include "portal-sim/SimControl.h"

namespace portalsim {

namespace {

// Enough workers that a test can hold several delayed answers at once, and
// that idle kept-alive connections and the app's TLS attempts (it asks for
// avatars over https, which the simulator does not speak: each holds a
// worker until its handshake gives up) never leave a plain request waiting.
constexpr std::size_t kWorkers = 64;
// How long a connection may wait for its next request, the first included.
// The app's network thread can be seconds late to send on a connection it
// opened when a loaded machine runs the sanitizer build.
constexpr time_t kKeepAliveSeconds = 10;

constexpr const char* kUploadPath = "/api/upload/fileupload/of/json";

bool startsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// Facts the HTTP library adds to the request headers; they were not sent.
bool isAddedHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

ReceivedRequest record(const httplib::Request& req, const httplib::ContentReader* reader) {
  ReceivedRequest r;
  r.method = req.method;
  const auto mark = req.target.find('?');
  r.path = req.target.substr(0, mark);
  if (mark != std::string::npos) r.query = req.target.substr(mark + 1);
  r.queryFields = parseFormFields(r.query);
  for (const auto& [name, value] : req.headers) {
    if (!isAddedHeader(name)) r.headers.emplace(name, value);
  }
  if (!reader) return r;
  if (req.is_multipart_form_data()) {
    // The library parses multipart bodies itself and keeps no raw copy, so a
    // multipart request is recorded as its parts.
    (*reader)(
        [&](const httplib::MultipartFormData& head) {
          r.parts.push_back({head.name, head.filename, head.content_type, {}});
          return true;
        },
        [&](const char* data, std::size_t size) {
          if (!r.parts.empty()) r.parts.back().content.append(data, size);
          return true;
        });
    for (const auto& part : r.parts) {
      if (part.filename.empty()) r.formFields.emplace_back(part.name, part.content);
    }
  } else {
    (*reader)([&](const char* data, std::size_t size) {
      r.body.append(data, size);
      return true;
    });
    if (startsWith(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded")) {
      r.formFields = parseFormFields(r.body);
    }
  }
  return r;
}

}  // namespace

struct PortalSim::Impl {
  explicit Impl(PortalSim& owner) : owner(owner) {}
  PortalSim& owner;
  std::string dataDir;
  std::unique_ptr<PortalApi> api;
  std::unique_ptr<httplib::Server> server;
  std::thread listener;
  int port = -1;

  mutable std::mutex mutex;
  std::condition_variable wake;  // cuts scripted delays short on stop
  bool stopping = false;
  int resets = 0;  // a reset lets scripted delays go, as a stop does
  std::map<std::string, ScriptedAnswer> scripts;
  std::vector<ReceivedRequest> received;
  std::size_t uploadsNow = 0;
  std::size_t mostUploads = 0;

  // The script for the path, with the count of resets when it was taken:
  // a reset that comes after must still let its delay go.
  std::optional<ScriptedAnswer> takeScript(const std::string& path, int& resetsSeen) {
    std::lock_guard lock(mutex);
    resetsSeen = resets;
    auto it = scripts.find(path);
    if (it == scripts.end()) {
      it = std::find_if(scripts.begin(), scripts.end(),
                        [&](const auto& script) { return isPathPattern(script.first) && matchPath(script.first, path); });
    }
    if (it == scripts.end()) return std::nullopt;
    ScriptedAnswer answer = it->second;
    if (it->second.times > 0 && --it->second.times == 0) scripts.erase(it);
    return answer;
  }

  void waitFor(std::chrono::milliseconds delay, int resetsSeen) {
    std::unique_lock lock(mutex);
    wake.wait_for(lock, delay, [&] { return stopping || resets != resetsSeen; });
  }

  // Counts an upload as under way from its arrival to its answer.
  class UploadUnderWay {
   public:
    UploadUnderWay(Impl& impl, const httplib::Request& req)
        : impl_(impl), counted_(req.method == "POST" && req.path == kUploadPath) {
      if (!counted_) return;
      std::lock_guard lock(impl_.mutex);
      impl_.mostUploads = std::max(impl_.mostUploads, ++impl_.uploadsNow);
    }
    ~UploadUnderWay() {
      if (!counted_) return;
      std::lock_guard lock(impl_.mutex);
      --impl_.uploadsNow;
    }
    UploadUnderWay(const UploadUnderWay&) = delete;
    UploadUnderWay& operator=(const UploadUnderWay&) = delete;

   private:
    Impl& impl_;
    bool counted_;
  };

  void serve(const httplib::Request& req, httplib::Response& res,
             const httplib::ContentReader* reader) {
    const UploadUnderWay upload(*this, req);
    ReceivedRequest request = record(req, reader);
    if (isControlPath(request.path)) {
      const Answer answer = controlAnswer(owner, request);
      res.status = answer.status;
      res.set_content(answer.body, answer.contentType.c_str());
      return;
    }
    {
      std::lock_guard lock(mutex);
      received.push_back(request);
    }
    int resetsSeen = 0;
    const auto scripted = takeScript(request.path, resetsSeen);
    if (scripted && scripted->delay.count() > 0) waitFor(scripted->delay, resetsSeen);
    if (scripted && scripted->dropConnection) {
      cutConnection(req.local_port, req.remote_port);
      res.status = 500;
      return;
    }
    Answer answer;
    if (scripted && !scripted->ownAnswer) {
      answer = {scripted->status, scripted->body, scripted->contentType};
      for (const auto& [name, value] : scripted->headers) res.set_header(name, value);
      if (scripted->trickle.count() > 0) return trickle(res, *scripted, resetsSeen);
    } else {
      // Links in answers use the address the client reached us by.
      const std::string host = request.header("Host");
      const std::string base = host.empty() ? baseUrl() : "http://" + host + "/";
      answer = api->answer(request, base);
      // What a hostile answer puts in may name the simulator's addresses too.
      if (scripted && scripted->reshape) {
        scripted->reshape(answer);
        answer.body = fillBase(std::move(answer.body), base);
      }
    }
    res.status = answer.status;
    if (answer.contentType.empty()) {
      res.body = std::move(answer.body);
    } else {
      res.set_content(answer.body, answer.contentType.c_str());
    }
  }

  void trickle(httplib::Response& res, const ScriptedAnswer& scripted, int resetsSeen) {
    res.status = scripted.status;
    res.set_content_provider(
        scripted.body.size(), scripted.contentType,
        [this, body = scripted.body, gap = scripted.trickle, resetsSeen](std::size_t offset, std::size_t,
                                                                          httplib::DataSink& sink) {
          if (offset > 0) waitFor(gap, resetsSeen);
          return !isStopping() && sink.write(body.data() + offset, 1);
        });
  }

  bool isStopping() {
    std::lock_guard lock(mutex);
    return stopping;
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
};

std::string PortalSim::sampleDataDir() {
  // share/lanxi/portal-sim beside the program's bin/ folder, in a build (the
  // build links it there) as in an install.
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (program.parent_path().parent_path() / "share/lanxi/portal-sim").string();
}

PortalSim::PortalSim(std::string dataDir) : impl_(std::make_unique<Impl>(*this)) {
  impl_->dataDir = std::move(dataDir);
}

PortalSim::~PortalSim() { stop(); }

int PortalSim::start(int port) {
  if (impl_->server) return impl_->port;
  Impl& impl = *impl_;
  impl.api = std::make_unique<PortalApi>(impl.dataDir);
  impl.server = std::make_unique<httplib::Server>();
  httplib::Server& server = *impl.server;
  server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  // Small answers would otherwise wait on the peer's delayed ACK.
  server.set_tcp_nodelay(true);
  const auto plain = [&impl](const httplib::Request& req, httplib::Response& res) {
    impl.serve(req, res, nullptr);
  };
  const auto withBody = [&impl](const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) {
    impl.serve(req, res, &reader);
  };
  server.Get(".*", plain);
  server.Post(".*", withBody);
  server.Put(".*", withBody);
  server.Patch(".*", withBody);
  server.Delete(".*", withBody);
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = false;
  }
  // The library's own options let a second listener share a port another
  // one holds (SO_REUSEPORT), and the kernel splits the requests between
  // them; only a closed listener's lingering connections may be bound over.
  server.set_socket_options([](socket_t sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  if (port == 0) {
    impl.port = server.bind_to_any_port("127.0.0.1");
  } else {
    impl.port = server.bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (impl.port <= 0) {
    const int why = errno;
    impl.server.reset();
    impl.port = -1;
    errno = why;
    return -1;
  }
  impl.listener = std::thread([&server] {
    // A client that gives up mid-answer must not kill the process: writes to
    // its closed socket fail with EPIPE instead. The workers inherit this mask.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    server.listen_after_bind();
  });
  // The socket already listens; waiting for the accept loop makes stop() safe
  // to call at once.
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return impl.port;
}

void PortalSim::stop() {
  Impl& impl = *impl_;
  if (!impl.server) return;
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.wake.notify_all();
  impl.server->stop();
  cutAllConnections(impl.port);
  if (impl.listener.joinable()) impl.listener.join();
  impl.server.reset();
}

int PortalSim::port() const { return impl_->port; }

std::string PortalSim::baseUrl() const { return impl_->baseUrl(); }

std::string PortalSim::apiBaseUrl() const { return baseUrl() + "api/"; }

std::string PortalSim::commentBaseUrl() const { return baseUrl() + "comment/"; }

std::string PortalSim::adFeedUrl() const { return baseUrl() + "static/ad/splash.json"; }

std::string PortalSim::servicesUrl() const { return baseUrl() + "services/"; }

void PortalSim::script(const std::string& path, ScriptedAnswer answer) {
  std::lock_guard lock(impl_->mutex);
  if (answer.times == 0) {
    impl_->scripts.erase(path);
    return;
  }
  impl_->scripts[path] = std::move(answer);
}

void PortalSim::clearScripts() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts.clear();
    ++impl_->resets;
  }
  impl_->wake.notify_all();
}

std::vector<ReceivedRequest> PortalSim::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

std::vector<ReceivedRequest> PortalSim::requestsTo(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<ReceivedRequest> matching;
  for (const auto& request : impl_->received) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

void PortalSim::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->received.clear();
  impl_->mostUploads = impl_->uploadsNow;
}

void PortalSim::holdNewTipsForReview(bool hold) {
  if (impl_->api) impl_->api->holdNewTipsForReview(hold);
}

std::size_t PortalSim::mostUploadsAtOnce() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mostUploads;
}

}  // namespace portalsim
