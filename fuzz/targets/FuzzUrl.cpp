/*
 * Splits the input at its first newline into a base and a link; with no newline, the base is empty
 * and the whole input is the link. Resolves the link against the base. For an http or https
 * result, it aborts unless resolving the result against itself returns it unchanged.
 */
#include <cstdlib>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/html/UrlResolve.h"
#include "platform/net/UrlParts.h"

namespace fuzz {

int fuzzUrl(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\n');
  const std::string_view base = cut == std::string_view::npos ? std::string_view() : input.substr(0, cut);
  const std::string_view link = cut == std::string_view::npos ? input : input.substr(cut + 1);
  const std::string resolved = web::resolveUrl(base, link);
  web::schemeOf(resolved);
  net::isValidUrl(resolved);
  // An address resolved once stays as it is when resolved again on itself.
  const std::string scheme = web::schemeOf(resolved);
  if ((scheme == "http" || scheme == "https") && web::resolveUrl(resolved, resolved) != resolved) std::abort();
  return 0;
}

}  // namespace fuzz
