/*
 * Serves the portal's site content: stored JSON and HTML documents, media files from the data
 * folder, uploaded files held in memory, and small HTML pages for articles, tips and two fixed
 * pages. Handlers take their data from PortalStore and wrap it with jsonAnswer, sysParam or
 * htmlAnswer along with call.base. The two file handlers return raw bytes with a content type.
 */
#include <fstream>
#include <sstream>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

const char* contentTypeOf(const std::string& name) {
  // With no dot, rfind gives npos, and npos+1 wraps to 0, so the whole name is taken as the
  // extension and ends as octet-stream.
  const auto ext = name.substr(name.rfind('.') + 1);
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "png") return "image/png";
  if (ext == "gif") return "image/gif";
  if (ext == "mp3") return "audio/mpeg";
  if (ext == "mp4") return "video/mp4";
  return "application/octet-stream";
}

// title goes in as given, so callers escape it when it comes from stored data.
std::string page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"UTF-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\"><title>" +
         title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

// Titles and texts of the sample data are plain; readers' own are not.
std::string escapeHtml(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

Answer version(PortalStore& store, const Call& call) { return jsonAnswer(store.version, call.base); }

Answer activity(PortalStore& store, const Call& call) { return jsonAnswer(store.activity, call.base); }

Answer adBox(PortalStore& store, const Call& call) {
  // Only ad box id 8 exists; any other id, or none, gets ret_code 1.
  if (call.query("id") != "8") return sysParamFailure(1, "广告位不存在");
  return sysParam(store.adbox, call.base);
}

Answer agreement(PortalStore& store, const Call& call) { return htmlAnswer(store.agreement, call.base); }

Answer splashFeed(PortalStore& store, const Call& call) { return jsonAnswer(store.splash, call.base); }

Answer media(PortalStore& store, const Call& call) {
  const std::string name = call.captures.at(0);
  // Only plain file names of the media folder: nothing that could leave it.
  const auto dot = name.find('.');
  // Everything after the first dot is the extension, so "a.b.jpg" has extension "b.jpg" and is
  // refused.
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // The stem must be non-empty and hold only letters, digits and underscores, and the extension
  // must be one of five. "../x.png" fails at once, because its first dot is at 0.
  if (dot == 0 || name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != dot ||
      (ext != "jpg" && ext != "png" && ext != "gif" && ext != "mp3" && ext != "mp4")) {
    return notFound();
  }
  // Read in binary mode so media bytes pass through unchanged.
  std::ifstream in(store.dataDir + "/media/" + name, std::ios::binary);
  if (!in) return notFound();
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return {200, bytes.str(), contentTypeOf(name)};
}

Answer uploadedMedia(PortalStore& store, const Call& call) {
  const std::string name = call.captures.at(0);
  // A linear scan matching aid.extension, so the requested extension must be the one detected at
  // upload rather than the one in the client's file name.
  for (const auto& [key, upload] : store.uploads) {
    if (name == upload.aid + "." + upload.extension) return {200, upload.bytes, upload.contentType};
  }
  return notFound();
}

Answer webPage(PortalStore& store, const Call& call) {
  const std::string last = call.captures.back();
  const std::string suffix = ".html";
  // The last capture must end in .html with a non-empty name before it.
  if (last.size() <= suffix.size() || last.compare(last.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return notFound();
  }
  const std::string name = last.substr(0, last.size() - suffix.size());
  // A single capture naming activity or ad serves one of two fixed pages; the activity title is
  // escaped because it comes from stored data.
  if (call.captures.size() == 1 && (name == "activity" || name == "ad")) {
    return htmlAnswer(name == "activity"
                          ? page(escapeHtml(store.activity.value("title", "活动")), "<p>活动火热进行中，欢迎参与。</p>")
                          : page("澜屿网", "<p>岚州本地生活资讯，尽在澜屿网。</p>"),
                      call.base);
  }
  const std::string kind = call.captures.front();
  // The two captures news/<id> look up an article; its title is escaped and its content goes in as
  // stored HTML.
  if (const Json* a = call.captures.size() == 2 && kind == "news" ? store.article(name) : nullptr) {
    return htmlAnswer(page(escapeHtml(a->value("title", "")), a->value("content", "")), call.base);
  }
  // The two captures baoliao/<id> look up a tip and escape both title and content, with the
  // content placed in a paragraph.
  if (const Json* t = call.captures.size() == 2 && kind == "baoliao" ? store.tip(name) : nullptr) {
    return htmlAnswer(page(escapeHtml(t->value("title", "")), "<p>" + escapeHtml(t->value("content", "")) + "</p>"),
                      call.base);
  }
  // Anything else gets 404 with an HTML page rather than the plain notFound answer.
  return {404, page("页面不存在", ""), "text/html; charset=utf-8"};
}

}  // namespace portalsim::routes
