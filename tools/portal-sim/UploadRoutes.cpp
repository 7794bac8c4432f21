/*
 * Takes uploads and new tips. uploadToken issues a random token into store.uploadTokens.
 * fileUpload checks that token and the upload account, then stores the file under a type_aid key.
 * saveTip builds a tip from form fields and earlier upload keys and puts it at the head of
 * store.tips. Tokens are only looked up, never removed, so one token serves any number of uploads
 * and saves.
 */
#include <cstdlib>
#include <random>
#include <sstream>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim::routes {

namespace {

struct Kind {
  const char* type;
  const char* extension;
  const char* contentType;
};

// What a file is, by its first bytes, else by its name.
Kind kindOf(const std::string& bytes, const std::string& filename) {
  // compare against a string shorter than the magic gives non-zero, so a short or empty file
  // simply fails each test.
  const auto starts = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
  if (starts("\xFF\xD8\xFF")) return {"image", "jpg", "image/jpeg"};
  if (starts("\x89PNG")) return {"image", "png", "image/png"};
  if (starts("GIF8")) return {"image", "gif", "image/gif"};
  // Tests the four bytes at offset 4, and the size guard keeps that range inside the string.
  if (bytes.size() > 8 && bytes.compare(4, 4, "ftyp") == 0) return {"video", "mp4", "video/mp4"};
  // A leading ID3 tag counts as audio, and so does a first byte 0xFF whose next byte has its top
  // three bits set.
  if (starts("ID3") || (bytes.size() > 1 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                        (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0)) {
    return {"audio", "mp3", "audio/mpeg"};
  }
  // Used only when no leading bytes match. The last extension decides, case-sensitively, so
  // "clip.MOV" ends as file/bin.
  const auto dot = filename.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : filename.substr(dot + 1);
  if (ext == "mp3") return {"audio", "mp3", "audio/mpeg"};
  if (ext == "mp4" || ext == "mov") return {"video", "mp4", "video/mp4"};
  return {"file", "bin", "application/octet-stream"};
}

// The upload endpoint serves one fixed four-digit account; when the
// deployment names it (LANXI_UPLOAD_ACCOUNT) only that one is taken.
bool isUploadAccount(const std::string& uin) {
  // Exactly four digits are required. With the variable unset or empty, any such uin passes: 0420
  // passes, but 420 never does.
  if (uin.size() != 4 || uin.find_first_not_of("0123456789") != std::string::npos) return false;
  const char* expected = std::getenv("LANXI_UPLOAD_ACCOUNT");
  return !expected || !*expected || uin == expected;
}

const ReceivedPart* partNamed(const ReceivedRequest& request, const std::string& name) {
  for (const auto& part : request.parts) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

std::vector<std::string> splitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::stringstream in(text);
  // Empty pieces from ",," or a trailing comma are skipped.
  for (std::string id; std::getline(in, id, ',');) {
    if (!id.empty()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

Answer uploadToken(PortalStore& store, const Call& call) {
  // Two 64-bit draws printed in hex without padding, so a token has at most 32 hex digits.
  static std::mt19937_64 random{std::random_device{}()};
  std::ostringstream token;
  token << std::hex << random() << random();
  store.uploadTokens.insert(token.str());
  return sysParam({{"token", token.str()}}, call.base);
}

Answer fileUpload(PortalStore& store, const Call& call) {
  // The token is checked first, then the account, then the file, and each failure has its own
  // ret_code.
  if (!store.uploadTokens.count(call.field("MOD_CSRF_TOKEN"))) return sysParamFailure(1001, "上传凭证无效");
  if (!isUploadAccount(call.field("uin"))) return sysParamFailure(1002, "上传账号无效");
  const ReceivedPart* file = partNamed(call.request, "Filedata");
  if (!file || file->content.empty()) return sysParamFailure(1003, "没有收到文件");
  const Kind kind = kindOf(file->content, file->filename);
  // Each upload gets a fresh aid from store.newId. Its key joins type and aid, so image with aid A
  // gives image_A, the form saveTip's attachments must use.
  Upload upload{kind.type, store.newId(), kind.extension, kind.contentType, file->content};
  const std::string key = upload.type + "_" + upload.aid;
  const Json data{{"type", upload.type},
                  {"aid", upload.aid},
                  {"url", "{base}media/upload/" + upload.aid + "." + upload.extension}};
  // The answer data is built before this line, because upload is moved into the store here.
  store.uploads.emplace(key, std::move(upload));
  return sysParam(data, call.base);
}

Answer saveTip(PortalStore& store, const Call& call) {
  const std::string account = call.query("uin");
  if (!store.uploadTokens.count(call.field("MOD_CSRF_TOKEN"))) return sysParamFailure(1001, "上传凭证无效");
  // The uin query must be non-empty and equal accountOfUin of the uin form field; the tip records
  // the query value as its account.
  if (account.empty() || accountOfUin(call.field("uin")) != account) return sysParamFailure(1004, "账号信息不一致");
  if (call.field("title").empty() || call.field("content").empty()) {
    return sysParamFailure(1005, "标题和内容不能为空");
  }
  Json images = Json::array(), audio = Json::array(), video = Json::array();
  for (const auto& id : splitIds(call.field("attachments"))) {
    const auto it = store.uploads.find(id);
    // One unknown attachment key refuses the whole save before anything is stored.
    if (it == store.uploads.end()) return sysParamFailure(1006, "附件不存在");
    const Upload& upload = it->second;
    // Every type other than image and audio, file included, lands in the video list.
    const std::string url = "{base}media/upload/" + upload.aid + "." + upload.extension;
    (upload.type == "image" ? images : upload.type == "audio" ? audio : video).push_back(url);
  }
  // report_id and targetid are two separate newId draws.
  const std::string id = store.newId();
  const std::string nick = call.field("username");
  const std::string content = call.field("content");
  // status is "1" while store.holdNewTips is set, which keeps the tip out of the public endpoints,
  // and "2" otherwise. report_type "2" marks a tip with pictures, and description takes the first
  // of them as its thumbnail.
  Json tip{{"report_id", id},
           {"account", account},
           {"uid", account},
           {"username", nick},
           {"title", call.field("title")},
           {"content", content},
           {"summary", content},
           {"create_time", nowText("%Y-%m-%d %H:%M")},
           {"top_create_time", ""},
           {"ip", "127.0.0.1"},
           {"status", store.holdNewTips ? "1" : "2"},
           {"vote", "0"},
           {"flag", "0"},
           {"informant_name", nick},
           {"informant_tel", ""},
           {"report_type", images.empty() ? "1" : "2"},
           {"image", images},
           {"audio", audio},
           {"video", video},
           {"description", images.empty() ? Json("") : images[0]},
           {"location_label", call.field("location_label")},
           {"targetid", store.newId()}};
  // Newest first, as the portal lists them.
  store.tips["tips"].insert(store.tips["tips"].begin(), tip);
  return sysParam({{"report_id", id}}, call.base);
}

}  // namespace portalsim::routes
