#include "api/SrvMsgPairing.h"

#include <map>
#include <mutex>

namespace {

using Factory = std::function<std::shared_ptr<SrvRespMsg>()>;

template <class Resp>
std::pair<const std::string, Factory> entry(const char* name) {
  return {name, [] { return std::make_shared<Resp>(); }};
}

struct Table {
  std::mutex mutex;
  std::map<std::string, Factory> factories;
};

Table& table() {
  static Table* t = [] {
    auto* built = new Table;
    built->factories = {
        // One entry per response class of the facade.
    };
    return built;
  }();
  return *t;
}

}  // namespace

std::string pairedResponseName(const std::string& requestClassName) {
  std::string name = requestClassName;
  for (std::size_t at = name.find("Req"); at != std::string::npos; at = name.find("Req", at + 4)) {
    name.replace(at, 3, "Resp");
  }
  return name;
}

std::shared_ptr<SrvRespMsg> makePairedResponse(const std::string& requestClassName) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto it = t.factories.find(pairedResponseName(requestClassName));
  return it == t.factories.end() ? nullptr : it->second();
}

void registerResponseClass(const std::string& responseClassName, Factory make) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.factories[responseClassName] = std::move(make);
}
