#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kits {

using UrlFields = std::vector<std::pair<std::string, std::string>>;

// The URLs the kits and the other apps hand each other:
// "scheme://host/path?name=value&…", every value escaped as a component.
struct KitUrl {
  std::string scheme;
  std::string host;
  std::string path;  // "" or starting with "/"
  std::map<std::string, std::string> query;

  static KitUrl parse(const std::string& url);
  static std::string make(const std::string& schemeAndHost, const UrlFields& fields);

  std::string field(const std::string& name) const;
  bool has(const std::string& name) const { return query.count(name) > 0; }
};

// A random text of hexadecimal digits, for request ids and login states.
std::string randomHex(std::size_t bytes);

}  // namespace kits
