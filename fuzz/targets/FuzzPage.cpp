#include <string>

#include "FuzzTargets.h"
#include "platform/web/Page.h"

namespace fuzz {

int fuzzPage(const std::uint8_t* data, std::size_t size) {
  const std::string html(reinterpret_cast<const char*>(data), size);
  web::Page page(html, "http://127.0.0.1:8765/web/page.html", [] {});
  const graphics::Size laidOut = page.layout(375, 667);
  page.linkAt({laidOut.width / 2, laidOut.height / 2});
  page.findLink("http://127.0.0.1:8765/web/ad.html");
  page.title();
  return 0;
}

}  // namespace fuzz
