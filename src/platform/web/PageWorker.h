#pragma once
#include <memory>
#include <string>

#include "platform/web/PageDocument.h"
#include "platform/web/PageProcess.h"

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
  bool answer(PageProcess::Kind kind, const std::string& payload);
  bool read(const std::string& payload);
  bool layOut(const std::string& payload);
  bool send(PageProcess::Kind kind, const std::string& payload);

  int socket_;
  std::unique_ptr<PageDocument> document_;
};

}  // namespace web
