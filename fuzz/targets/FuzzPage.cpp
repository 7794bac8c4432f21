#include <string>

#include "FuzzTargets.h"
#include "platform/pageengine/PageDocument.h"
#include "platform/pagewire/PlainPage.h"

namespace fuzz {

namespace {

void drawn(const web::PageDrawing& drawing) {
  graphics::Canvas canvas({375, 667});
  drawing.draw(canvas, {{0, 0}, {375, 667}}, [](const std::string&) { return graphics::Image{}; });
}

}  // namespace

// A page as a web view shows it: its plain reading, and the engine's
// document laid out, drawn from the drawing written down and asked for its
// links.
int fuzzPage(const std::uint8_t* data, std::size_t size) {
  const std::string html(reinterpret_cast<const char*>(data), size);
  drawn(web::PlainPage(html).drawing(375));
  web::PageDocument page(html, "http://127.0.0.1:8765/web/page.html");
  const graphics::Size laidOut = page.layout(375, 667);
  drawn(page.drawing());
  const web::PageLinks links = page.links();
  links.at({laidOut.width / 2, laidOut.height / 2});
  links.find("http://127.0.0.1:8765/web/ad.html");
  page.title();
  return 0;
}

}  // namespace fuzz
