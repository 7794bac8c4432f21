#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/BaseLogic.h"
#include "api/RequestHandler.h"

class TipMedia;

// The three requests of a tip's send (upload token, one upload per file,
// the save) on the compose screen's request queue, and the forms and
// answer readings the screen's chain is built from. Main thread only.
class DiscloseLogic : public BaseLogic {
 public:
  using Completion = RequestHandler::CompletionBlock;
  // One file to upload: JPEG or MP4 bytes, or the path of an MP3 file that
  // goes out as a file part.
  using Item = RequestHandler::Param;

  static std::shared_ptr<DiscloseLogic> logicWithNetQueue(std::shared_ptr<net::RequestQueue> queue) {
    return BaseLogic::logicWithNetQueue<DiscloseLogic>(std::move(queue));
  }

  // Queues the token request and starts the queue.
  void getUploadTokenWithCompletionBlock(Completion completion);
  // Queues one upload (30 s, and in all as long as its size allows at a
  // slow pace) without starting the queue.
  void uploadFileWithParams(RequestHandler::ParamList params, Completion completion);
  // Queues the save (30 s, and in all no longer than an ordinary request),
  // with the reader's account number in its path, and starts the queue.
  void saveReportParams(RequestHandler::ParamList params, Completion completion);

  // The tip's files in item order: each photo's JPEG as made when it was
  // attached, each video's MP4 read whole, then the voice clip's MP3 by its
  // real path. Nothing at all when a photo is pending, a file is empty, a
  // video cannot be read or the clip is not a file inside the media cache:
  // such a tip is not sent. Any thread, on media no one changes meanwhile:
  // it reads files and copies megabytes.
  static std::optional<std::vector<Item>> uploadItems(const TipMedia& media);
  // The real path of a file that lies inside Documents/quillon_cache_data
  // (".." and links resolved first); nothing for any other path.
  static std::optional<std::string> mediaCachePath(const std::string& path);

  static RequestHandler::ParamList uploadForm(const std::string& token, Item item);
  // The account, its number and the nickname come from the login state.
  static RequestHandler::ParamList saveForm(const std::string& token, const std::string& title,
                                            const std::string& content, const std::string& attachments,
                                            const std::string& locationLabel);
  // The ids joined by ","; the caller keeps them by item, so they go out in
  // item order whichever upload finished first.
  static std::string joinIds(const std::vector<std::string>& ids);

  // Readings of the answers as the completions get them. A request that
  // failed or answered with an HTTP status outside 2xx reads as a failure.
  // "data"."token" as a non-empty text.
  static std::optional<std::string> tokenOf(const std::optional<foundation::Json>& json,
                                            const net::HttpError& error,
                                            const std::shared_ptr<RequestHandler>& request);
  // "type_aid" of an answer whose "data" holds both.
  static std::optional<std::string> attachmentIdOf(const std::optional<foundation::Json>& json,
                                                   const net::HttpError& error,
                                                   const std::shared_ptr<RequestHandler>& request);
  // A JSON object whose "sys_param"."ret_code" reads as 0 or is missing.
  static bool isSaved(const std::optional<foundation::Json>& json, const net::HttpError& error,
                      const std::shared_ptr<RequestHandler>& request);
  // The same readings of an answer's JSON alone.
  static std::optional<std::string> tokenIn(const foundation::Json& json);
  static std::optional<std::string> attachmentIdIn(const foundation::Json& json);
  static bool savedIn(const foundation::Json& json);

 private:
  void enqueue(std::shared_ptr<RequestHandler> request, Completion completion, bool start);
};
