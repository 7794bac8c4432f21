#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/pageengine/PageDocument.h"
#include "platform/pagewire/PageWire.h"

namespace web {

// The page engine's side of a page's process (PageProcess): it gets
// itself ready, says so, then answers what the app asks of its one page
// (read it, lay it out, or read it plainly) until the app closes its end. It trusts what the
// app hands it no more than the app trusts what it hands back: a message
// that does not read whole ends it.
class PageWorker {
 public:
  explicit PageWorker(int socket) : socket_(socket) {}
  // The process's exit status.
  int serve();

 private:
  bool answer(PageMessage kind, std::string_view payload);
  bool read(std::string_view payload);
  bool layOut(std::string_view payload);
  bool send(PageMessage kind, std::string_view payload);

  int socket_;
  std::string asked_;  // what the app asked last, as received
  std::unique_ptr<PageDocument> document_;
};

}  // namespace web
