/*
 * Builds the three kinds of request a tip's send makes (a token request, one upload per file and
 * the save) and puts them on the logic's request queue through enqueue. If a request could not be
 * built, enqueue turns it into a failed answer on the main loop. Alongside the requests it
 * prepares what goes in them: uploadItems gathers the tip's files, uploadForm and saveForm wrap
 * items and texts with the token, and joinIds joins the uploads' attachment ids for the save. The
 * *Of readers accept an answer only when the transfer succeeded with a 2xx status, then pass its
 * JSON to the matching *In reader.
 */
#include "publish/DiscloseLogic.h"

#include <algorithm>
#include <filesystem>

#include "api/MemFacade.h"
#include "platform/foundation/FileUrl.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UrlEscape.h"
#include "platform/net/HttpClient.h"
#include "publish/DiscloseWebService.h"
#include "publish/TipMedia.h"

namespace {

constexpr const char* kCateId = "1";
constexpr const char* kSource = "5";
constexpr const char* kNoNickName = "宁澈手机用户";

// The one account the upload endpoint takes for every reader.
std::string uploadAccount() { return foundation::setting("LANXI_UPLOAD_ACCOUNT", "6180"); }

// Example: a transfer with no failure but status 404, or a null request, reads as unanswered; only
// 200 through 299 pass.
bool answered(const net::HttpError& error, const std::shared_ptr<RequestHandler>& request) {
  return error.kind == net::FailureKind::none && request && request->status() >= 200 &&
         request->status() < 300;
}

}  // namespace

void DiscloseLogic::getUploadTokenWithCompletionBlock(Completion completion) {
  enqueue(DiscloseWebService::getUploadToken(), std::move(completion), true);
}

void DiscloseLogic::uploadFileWithParams(RequestHandler::ParamList params, Completion completion) {
  // Queued only: it goes out once something calls go on the queue, as the token and save requests
  // do.
  enqueue(RequestHandler::requestWithURL(MemFacade::ApiBaseUrl() + "upload/fileupload/of/json", std::move(params)),
          std::move(completion), false);
}

void DiscloseLogic::saveReportParams(RequestHandler::ParamList params, Completion completion) {
  // The account number goes into the query string, so it is escaped first; the form's own uin
  // comes from saveForm instead.
  const std::string number = foundation::escapeUrlComponent(MemFacade::shareInstance().m_vexoNum);
  auto request = RequestHandler::requestWithURL(
      MemFacade::ApiBaseUrl() + "report/saveReport/of/json?uin=" + number, std::move(params));
  // The reader waits on the overlay no longer than on any ordinary request,
  // however slowly the answer trickles.
  if (request) {
    // The whole-request limit is a multiple of the client's default timeout, so it follows any
    // change to that default.
    request->setTotalTimeout(net::HttpRequest::kTotalTimeouts * net::HttpClient::shared().defaultTimeout());
  }
  enqueue(std::move(request), std::move(completion), true);
}

void DiscloseLogic::enqueue(std::shared_ptr<RequestHandler> request, Completion completion, bool start) {
  if (!request) {
    // An address the deployment got wrong still ends the send, on a later turn
    // as an answer would.
    if (completion) {
      // Posted rather than called, so the completion runs on a later turn of the main loop, never
      // inside the caller's own call. It gets no JSON, an error of kind other and a null request,
      // which tokenOf, attachmentIdOf and isSaved all read as failure.
      foundation::dispatchMain([completion = std::move(completion)] {
        completion(std::nullopt, {net::FailureKind::other, "no valid address"}, nullptr);
      });
    }
    return;
  }
  // Without a completion the request is still queued, and its answer goes unread.
  if (completion) request->setRequestCompletionBlock(std::move(completion));
  netQueue()->addRequest(request);
  if (start) netQueue()->go();
}

std::optional<std::vector<DiscloseLogic::Item>> DiscloseLogic::uploadItems(const TipMedia& media) {
  // A tip with no media gives an empty list, not nothing.
  std::vector<Item> items;
  // An empty file is never sent: the portal refuses it, and the tip with it.
  if (media.images) {
    for (const auto& photo : *media.images) {
      // One missing or unencoded photo drops the whole list, not just that photo.
      if (!photo || photo->jpeg().empty()) return std::nullopt;
      items.emplace_back(net::Bytes(photo->jpeg().begin(), photo->jpeg().end()));
    }
  }
  if (media.videos) {
    for (const auto& video : *media.videos) {
      // A null video, a URL that is no file path, an unreadable file or an empty one each drop the
      // whole list.
      const auto path = video ? foundation::pathOfFileUrl(video->url()) : std::nullopt;
      const auto bytes = path ? foundation::readWholeFile(*path) : std::nullopt;
      if (!bytes || bytes->empty()) return std::nullopt;
      items.emplace_back(net::Bytes(bytes->begin(), bytes->end()));
    }
  }
  if (media.audio) {
    const auto path = foundation::pathOfFileUrl(media.audio->url());
    // The clip's bytes are not read here; only its canonical path inside the cache becomes the
    // item.
    const auto inCache = path ? mediaCachePath(*path) : std::nullopt;
    std::error_code error;
    // file_size reports failure through error, which is tested after the size, so a missing or
    // unreadable file is refused either way.
    if (!inCache || std::filesystem::file_size(*inCache, error) == 0 || error) return std::nullopt;
    items.emplace_back(*inCache);
  }
  return items;
}

std::optional<std::string> DiscloseLogic::mediaCachePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Both sides are made canonical, so ".." and symbolic links are resolved before comparing; with
  // no cache folder yet, every path gets nothing.
  const fs::path root = fs::canonical(foundation::documentsDirectory() + "/quillon_cache_data", error);
  if (error) return std::nullopt;
  const fs::path file = fs::canonical(path, error);
  if (error || !fs::is_regular_file(file, error)) return std::nullopt;
  // Compared element by element, not as text. With root /d/quillon_cache_data, the file
  // /d/quillon_cache_data/audio_cache/a.mp3 leaves inRoot at root's end, so it passes. The file
  // /d/quillon_cache_data2/a.mp3 differs at root's last element, so it fails.
  const auto [inRoot, inFile] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // inFile at file's end would mean the path is the root itself.
  if (inRoot != root.end() || inFile == file.end()) return std::nullopt;
  return file.string();
}

RequestHandler::ParamList DiscloseLogic::uploadForm(const std::string& token, Item item) {
  // Built piece by piece: a braced list would copy the file's bytes.
  RequestHandler::ParamList form;
  form.emplace_back("MOD_CSRF_TOKEN", token);
  // The upload account is one setting for every reader, not the logged-in uin that saveForm sends.
  form.emplace_back("uin", uploadAccount());
  form.emplace_back("Filedata", std::move(item));
  return form;
}

RequestHandler::ParamList DiscloseLogic::saveForm(const std::string& token, const std::string& title,
                                                  const std::string& content, const std::string& attachments,
                                                  const std::string& locationLabel) {
  const MemFacade& login = MemFacade::shareInstance();
  // Every value is text; the fixed category and source are copied into strings for the list.
  return {{"MOD_CSRF_TOKEN", token},
          {"cateid", std::string(kCateId)},
          {"uin", login.m_uin},
          {"title", title},
          {"content", content},
          {"attachments", attachments},
          {"location_label", locationLabel},
          {"source", std::string(kSource)},
          {"username", login.VexoNickName.empty() ? std::string(kNoNickName) : login.VexoNickName}};
}

std::string DiscloseLogic::joinIds(const std::vector<std::string>& ids) {
  std::string joined;
  // Example: {"1_12", "2_40"} gives "1_12,2_40"; no ids give an empty text.
  for (const auto& id : ids) joined += (joined.empty() ? "" : ",") + id;
  return joined;
}

std::optional<std::string> DiscloseLogic::tokenOf(const std::optional<foundation::Json>& json,
                                                  const net::HttpError& error,
                                                  const std::shared_ptr<RequestHandler>& request) {
  // No JSON or a failed transfer gives nothing before the JSON is looked at.
  if (!json || !answered(error, request)) return std::nullopt;
  return tokenIn(*json);
}

std::optional<std::string> DiscloseLogic::attachmentIdOf(const std::optional<foundation::Json>& json,
                                                         const net::HttpError& error,
                                                         const std::shared_ptr<RequestHandler>& request) {
  if (!json || !answered(error, request)) return std::nullopt;
  return attachmentIdIn(*json);
}

bool DiscloseLogic::isSaved(const std::optional<foundation::Json>& json, const net::HttpError& error,
                            const std::shared_ptr<RequestHandler>& request) {
  return json && answered(error, request) && savedIn(*json);
}

std::optional<std::string> DiscloseLogic::tokenIn(const foundation::Json& json) {
  const foundation::Json* data = foundation::member(json, "data");
  // A missing "data" and an empty token both read as no token.
  const std::string token = data ? foundation::textMember(*data, "token") : "";
  if (token.empty()) return std::nullopt;
  return token;
}

std::optional<std::string> DiscloseLogic::attachmentIdIn(const foundation::Json& json) {
  const foundation::Json* data = foundation::member(json, "data");
  const foundation::Json* type = data ? foundation::member(*data, "type") : nullptr;
  const foundation::Json* aid = data ? foundation::member(*data, "aid") : nullptr;
  // Example: type "1" and aid "305" give "1_305"; either one missing or empty gives nothing.
  const std::string typeText = type ? foundation::textOrNumberText(*type) : "";
  const std::string aidText = aid ? foundation::textOrNumberText(*aid) : "";
  if (typeText.empty() || aidText.empty()) return std::nullopt;
  return typeText + "_" + aidText;
}

bool DiscloseLogic::savedIn(const foundation::Json& json) {
  // An array or a plain value is never a save, whatever it holds.
  if (!json.is_object()) return false;
  const foundation::Json* sysParam = foundation::member(json, "sys_param");
  // With no "sys_param", a null goes to readIntegerCode, so the save then stands or falls by what
  // that call reads for null.
  return foundation::readIntegerCode(sysParam ? foundation::member(*sysParam, "ret_code") : nullptr) == 0;
}
