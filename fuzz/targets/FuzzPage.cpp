#include <string>

#include "FuzzTargets.h"
#include "platform/web/PageDocument.h"

namespace fuzz {

int fuzzPage(const std::uint8_t* data, std::size_t size) {
  const std::string html(reinterpret_cast<const char*>(data), size);
  web::PageDocument page(html, "http://127.0.0.1:8765/web/page.html", std::make_shared<web::PageImages>(nullptr));
  const graphics::Size laidOut = page.layout(375, 667);
  const web::PageDrawing drawing = page.drawing();
  graphics::Canvas canvas({375, 667});
  drawing.draw(canvas, {{0, 0}, {375, 667}}, [](const std::string&) { return graphics::Image{}; });
  const web::PageLinks links = page.links();
  links.at({laidOut.width / 2, laidOut.height / 2});
  links.find("http://127.0.0.1:8765/web/ad.html");
  page.title();
  return 0;
}

}  // namespace fuzz
