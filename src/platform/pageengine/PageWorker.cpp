#include "platform/pageengine/PageWorker.h"

#include <malloc.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include "platform/pagewire/PageWire.h"
#include "platform/pagewire/PlainPage.h"

namespace web {

namespace {

using Kind = PageMessage;

// The most the app hands over at once: a page's markup, which the engine
// reads no further than its bound, and the sizes of its pictures.
constexpr std::uint64_t kMostAsked = 64 << 20;

// The most freed memory a process keeps for its next page.
constexpr std::size_t kMostKeptFree = 16 << 20;

// A page in the app's faces and the engine's defaults: laid out and drawn
// once as the process starts, it loads what every page needs.
constexpr const char* kWarmPage =
    "<html><head><style>p{font:16px sans-serif}</style></head><body><p>岚汐报事 Aa 1</p><p><b>岚</b> <i>a</i></p>"
    "</body></html>";

bool receiveAll(int socket, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::recv(socket, data, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

int PageWorker::serve() {
  {
    PageDocument warm(kWarmPage, "about:blank");
    warm.layout(375, 667);
    warm.drawing();
  }
  if (!send(Kind::ready, "")) return 1;
  for (;;) {
    WireHeader header{};
    if (!receiveAll(socket_, reinterpret_cast<char*>(&header), sizeof header)) return 0;  // the app let go
    if (header.size > kMostAsked) return 1;
    // Into the same memory each time: new memory for a page's megabytes
    // costs far more than reading them.
    if (asked_.size() < header.size) asked_.resize(static_cast<std::size_t>(header.size));
    const std::string_view payload(asked_.data(), static_cast<std::size_t>(header.size));
    if (!receiveAll(socket_, asked_.data(), payload.size())) return 0;
    if (!answer(static_cast<Kind>(header.kind), payload)) return 1;
  }
}

bool PageWorker::answer(Kind kind, std::string_view payload) {
  switch (kind) {
    case Kind::read:
      return read(payload);
    case Kind::layOut:
      return layOut(payload);
    case Kind::release:
      // The page has gone. What it held goes back to the allocator, which
      // keeps an ordinary page's worth for the next page: handing it to the
      // system too would have the next page fault every one of its pages
      // in again, which costs more than its layout. More than that goes
      // back to the system, freed small blocks and all.
      document_.reset();
      if (mallinfo2().fordblks > kMostKeptFree) malloc_trim(0);
      return send(Kind::release, "");
    case Kind::plain: {
      WireReader in(payload);
      std::string_view html;
      int width = 0;
      if (!in.textView(html) || !in.number(width) || !in.atEnd()) return false;
      WireWriter out;
      PlainPage(html).drawing(width).write(out);
      return send(Kind::plain, out.bytes());
    }
    case Kind::spin: {
      WireReader in(payload);
      std::int64_t ms = 0;
      if (!in.number(ms)) return false;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      while (ms == 0 || std::chrono::steady_clock::now() < until) {
      }
      return send(Kind::spin, "");
    }
    default:
      return false;
  }
}

bool PageWorker::read(std::string_view payload) {
  WireReader in(payload);
  std::string url;
  std::string_view html;
  if (!in.text(url) || !in.textView(html) || !in.atEnd()) return false;
  document_ = std::make_unique<PageDocument>(html, std::move(url));
  WireWriter out;
  out.text(document_->title());
  const auto wanted = document_->pictures().takeWanted();
  out.number(static_cast<std::uint64_t>(wanted.size()));
  for (const std::string& url : wanted) out.text(url);
  return send(Kind::read, out.bytes());
}

bool PageWorker::layOut(std::string_view payload) {
  WireReader in(payload);
  int width = 0, height = 0;
  std::uint64_t arrived = 0;
  if (!document_ || !in.number(width) || !in.number(height) || !in.count(arrived, sizeof(std::uint64_t)))
    return false;
  for (std::uint64_t i = 0; i < arrived; ++i) {
    std::string url;
    graphics::Size size;
    if (!in.text(url) || !in.record(size)) return false;
    document_->pictures().arrived(url, size);
  }
  if (!in.atEnd()) return false;
  document_->layout(width, height);
  WireWriter out;
  document_->drawing().write(out);
  document_->links().write(out);
  const auto& tops = document_->pictures().tops();
  out.number(static_cast<std::uint64_t>(tops.size()));
  for (const auto& [top, url] : tops) {
    out.number(top);
    out.text(url);
  }
  const auto wanted = document_->pictures().takeWanted();
  out.number(static_cast<std::uint64_t>(wanted.size()));
  for (const std::string& url : wanted) out.text(url);
  return send(Kind::layOut, out.bytes());
}

bool PageWorker::send(Kind kind, std::string_view payload) {
  return sendMessage(socket_, static_cast<std::uint32_t>(kind), {payload});
}

}  // namespace web
