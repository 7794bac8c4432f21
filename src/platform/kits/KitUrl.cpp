#include "platform/kits/KitUrl.h"

#include <cctype>

#include "platform/crypto/Random.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UrlEscape.h"

namespace kits {

namespace {

// Only ASCII letters change; the cast through unsigned char keeps tolower defined for bytes above
// 127.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

KitUrl KitUrl::parse(const std::string& url) {
  KitUrl parsed;
  const auto colon = url.find(':');
  // Without a colon there is no scheme, and every field of the result stays empty.
  if (colon == std::string::npos) return parsed;
  // Only the scheme is lowercased; host, path and query keep their case.
  parsed.scheme = lower(url.substr(0, colon));
  std::string rest = url.substr(colon + 1);
  if (rest.rfind("//", 0) == 0) rest = rest.substr(2);
  // The fragment is dropped before the query is looked for, so a "?" after "#" never starts a
  // query.
  if (const auto hash = rest.find('#'); hash != std::string::npos) rest.resize(hash);
  std::string query;
  if (const auto mark = rest.find('?'); mark != std::string::npos) {
    query = rest.substr(mark + 1);
    rest.resize(mark);
  }
  const auto slash = rest.find('/');
  parsed.host = rest.substr(0, slash);
  if (slash != std::string::npos) parsed.path = rest.substr(slash);
  std::size_t start = 0;
  while (start <= query.size() && !query.empty()) {
    const auto end = query.find('&', start);
    const std::string piece = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty pieces such as those from "&&" or a trailing "&" are skipped.
    if (!piece.empty()) {
      const auto equals = piece.find('=');
      std::string name = foundation::unescapeUrl(piece.substr(0, equals));
      // A name without "=" is kept with an empty value.
      std::string value = equals == std::string::npos ? "" : foundation::unescapeUrl(piece.substr(equals + 1));
      // The first of a repeated name counts, so a later one cannot override it.
      parsed.query.emplace(std::move(name), std::move(value));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parsed;
}

// The first pair gets "?" and the rest get "&". With no fields the result is schemeAndHost
// unchanged, and the pairs keep their given order.
std::string KitUrl::make(const std::string& schemeAndHost, const UrlFields& fields) {
  std::string url = schemeAndHost;
  char separator = '?';
  for (const auto& [name, value] : fields) {
    url += separator;
    url += foundation::escapeUrlComponent(name) + "=" + foundation::escapeUrlComponent(value);
    separator = '&';
  }
  return url;
}

// A missing name and an empty value both give ""; has() tells them apart.
std::string KitUrl::field(const std::string& name) const {
  const auto it = query.find(name);
  return it == query.end() ? std::string() : it->second;
}

// Two digits for each byte: 16 bytes give 32 characters.
std::string randomHex(std::size_t bytes) {
  std::vector<std::uint8_t> random(bytes);
  crypto::randomBytes(random.data(), random.size());
  return foundation::hexEncode({reinterpret_cast<const char*>(random.data()), random.size()});
}

}  // namespace kits
