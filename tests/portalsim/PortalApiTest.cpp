/*
 * Runs a real HTTP client against the portal simulator's API. Each test gets a fresh PortalSim
 * from the fixture, calls its news, profile, comment, tip, upload and search routes, and checks
 * the JSON shape, the paging and the stored state that later calls read back. The helpers
 * percent-escape form and path values, and they repeat the profile field cipher (zero-filled
 * AES-128-CBC, then Base64) on their own, so enciphered writes and reads are checked against the
 * algorithm. Several tests depend on call order: an upload token before uploads, uploads before
 * the tip that names them, a write before its read-back, and the review hold before the save it
 * affects.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "portal-sim/PortalSim.h"

using namespace portalsim;
using Json = nlohmann::ordered_json;

namespace {

// Percent-escapes everything but unreserved characters, as a client would.
std::string escape(const std::string& text) {
  std::ostringstream out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out << c;
    } else {
      // Writes the high and low nibbles as uppercase hex digits, so '@' (0x40) gives %40 and the
      // UTF-8 byte 0xE8 gives %E8. std::hex stays set on the stream, but it only affects these
      // ints, because c itself is streamed as a character.
      out << '%' << std::uppercase << std::hex << (c >> 4) << (c & 15);
    }
  }
  return out.str();
}

// The field cipher written once more here, so the test checks the
// simulator against the algorithm rather than against itself.
std::string runAes(const std::string& input, bool encrypt) {
  // The key and IV are fixed, so the same plain text always enciphers to the same output, which
  // the known answers in the profile test rely on.
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>("lomadenicarqswob"),
                    reinterpret_cast<const unsigned char*>("a1e7b3c0f28d4e61"), encrypt);
  // With padding off, the input length must already be a multiple of 16; encipher zero-fills to
  // reach one, and decipher truncates to one.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // One block of headroom over the input, which is the most EVP_CipherUpdate and
  // EVP_CipherFinal_ex can write between them.
  std::string out(input.size() + 16, '\0');
  int n = 0, tail = 0;
  EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                   reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
  EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  // Trims to the bytes actually produced; with padding off this equals the input size.
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

// Zero-fills, enciphers and Base64-encodes plain text the way a profile field is sent.
std::string encipher(std::string plain) {
  // Always appends 1 to 16 zero bytes: 5 bytes get 11, while an empty or 16-byte input gets a
  // whole block of 16, so the empty string enciphers to one block.
  plain.append(16 - plain.size() % 16, '\0');
  const std::string bytes = runAes(plain, true);
  // Base64 needs 4 characters per 3 bytes, rounded up, plus one for the NUL that EVP_EncodeBlock
  // writes; 16 bytes need 24 + 1.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  // Resizing to the returned length drops that NUL.
  text.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       static_cast<int>(bytes.size()))));
  return text;
}

// Reverses encipher: decodes the Base64, deciphers, and strips the zero fill.
std::string decipher(const std::string& base64) {
  // Decoded output is never longer than the Base64 text, so the text's size is enough room.
  std::string bytes(base64.size(), '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(base64.data()), static_cast<int>(base64.size()));
  // For example, 24 characters decode to 18 bytes, which are cut to 16, one whole block; a
  // negative result from bad input leaves nothing.
  bytes.resize(static_cast<std::size_t>(std::max(0, n)) / 16 * 16);  // DecodeBlock keeps the "=" fill as zeros
  std::string plain = runAes(bytes, false);
  // Removes the zero fill, and with it any zero bytes inside the text itself.
  std::erase(plain, '\0');
  return plain;
}

// Fixture that gives each test its own started simulator and a client bound to that simulator's
// port.
class PortalApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(sim.start(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", sim.port());
    // Paths and queries are sent exactly as written, so each test controls its own escaping,
    // including the double escaping of enciphered values.
    client->set_url_encode(false);
  }

  Json get(const std::string& path) {
    auto res = client->Get(path.c_str());
    EXPECT_TRUE(res) << path;
    // Parsing never throws: a missing response yields a null Json, and text that is not JSON
    // yields a discarded value.
    return res ? Json::parse(res->body, nullptr, false) : Json();
  }

  Json post(const std::string& path, const std::string& form) {
    auto res = client->Post(path.c_str(), form, "application/x-www-form-urlencoded; charset=UTF-8");
    EXPECT_TRUE(res) << path;
    return res ? Json::parse(res->body, nullptr, false) : Json();
  }

  PortalSim sim;
  std::unique_ptr<httplib::Client> client;
};

}  // namespace

TEST_F(PortalApiTest, NewsListAnswersInItsEnvelopeWithLinksToTheSimulator) {
  const Json answer = get("/api/news/getindexlist?num=20&pageno=1");
  EXPECT_EQ(answer["sys_param"]["ret_code"], 0);
  ASSERT_EQ(answer["data"]["list"].size(), 20u);
  EXPECT_FALSE(answer["data"]["focus_list"].empty());
  const std::string picture = answer["data"]["list"][0]["list_pic"];
  ASSERT_EQ(picture.rfind(sim.baseUrl(), 0), 0u) << picture;
  // Cuts off the base URL but keeps its last character, so the request path begins with it.
  auto image = client->Get(picture.substr(sim.baseUrl().size() - 1).c_str());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  EXPECT_EQ(image->get_header_value("Content-Type"), "image/jpeg");
  // A JPEG file begins with the bytes FF D8.
  EXPECT_EQ(image->body.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(get("/api/news/getindexlist?num=20&pageno=2")["data"]["list"].size(), 20u);
  // The first two pages are full and the third is shorter, so the list ends within three pages of
  // twenty.
  EXPECT_LT(get("/api/news/getindexlist?num=20&pageno=3")["data"]["list"].size(), 20u);
}

TEST_F(PortalApiTest, ProfileWriteIsReadBackEnciphered) {
  ASSERT_EQ(encipher(""), "8Q54sku6NXMnL3lUkqqhyQ==");  // a known block: zero fill of 16
  // Pins the helper to a known answer for multi-byte UTF-8 text before the helper is used to check
  // the simulator.
  ASSERT_EQ(encipher("林晓岚"), "hRcIH5pGIJPbPfYJQOGzTQ==");
  // The app escapes the Base64 text itself and the form encoding escapes it again.
  auto form = [](const std::string& vexo, const std::string& phone) {
    // Double escaping turns a Base64 '+' into %2B and then %252B, so the server must undo both
    // layers before it can decipher.
    auto value = [](const std::string& plain) { return escape(escape(encipher(plain))); };
    return "iosvexo=" + value(vexo) + "&name=" + value("林晓岚") + "&phone=" + value(phone) +
           "&address=" + value("岚州市汐湾区海港路1号");
  };
  const std::string path = "/api/api/uin/ajaxsetinfoios";
  EXPECT_EQ(post(path, form("kvrl", "13900001111"))["state"], 0);  // no account number
  // A five-digit phone is refused with a message, even though the account is valid.
  const Json badPhone = post(path, form("kvrl20481357", "12345"));
  EXPECT_EQ(badPhone["state"], 0);
  EXPECT_FALSE(badPhone["mess"].get<std::string>().empty());
  // Only the well-formed write, with the account digits after kvrl and a valid phone, succeeds.
  EXPECT_EQ(post(path, form("kvrl20481357", "13900001111"))["state"], 1);

  // The answer body is the whole profile enciphered as Base64 rather than JSON, so it is
  // deciphered before parsing.
  auto res = client->Get("/api/uin/getuserreportinfoios?uin=20481357&account_type=2&act=refresh");
  ASSERT_TRUE(res);
  const Json profile = Json::parse(decipher(res->body), nullptr, false);
  EXPECT_EQ(profile["userinfo"]["name"], "林晓岚");
  EXPECT_EQ(profile["userinfo"]["phone"], "13900001111");
  EXPECT_EQ(profile["userinfo"]["address"], "岚州市汐湾区海港路1号");
}

TEST_F(PortalApiTest, AProfileWriteKeepsTheFieldsItLeavesOut) {
  auto value = [](const std::string& plain) { return escape(escape(encipher(plain))); };
  const std::string path = "/api/api/uin/ajaxsetinfoios";
  // Only the address is sent; the name and phone checked below come from the account's stored
  // profile.
  EXPECT_EQ(post(path, "iosvexo=" + value("kvrl23456789") + "&address=" + value("岚州市汐湾区1号"))["state"], 1);
  // %25%25 form-decodes to "%%", which is not Base64, so the write is refused and the stored name
  // stays as it was.
  EXPECT_EQ(post(path, "iosvexo=" + value("kvrl23456789") + "&name=%25%25")["state"], 0);  // not enciphered

  auto res = client->Get("/api/uin/getuserreportinfoios?uin=23456789&account_type=2&act=refresh");
  ASSERT_TRUE(res);
  const Json profile = Json::parse(decipher(res->body), nullptr, false);
  EXPECT_EQ(profile["userinfo"]["name"], "周汐");
  EXPECT_EQ(profile["userinfo"]["phone"], "13600001234");
  EXPECT_EQ(profile["userinfo"]["address"], "岚州市汐湾区1号");
}

TEST_F(PortalApiTest, PostedCommentIsListedAndChecked) {
  const std::string path = "/api/comment/PostComment/of/json";
  // The login token of the key "@k": start at 5381, times 33 plus each byte.
  const std::string login = "&uin=o0012345678&skey=%40k&logintype=1&g_tk=" +
                            std::to_string(((5381u * 33u + '@') * 33u + 'k') & 0x7fffffffu);
  // The token works out to (5381 × 33 + 64) × 33 + 107 = 5862128, which the 31-bit mask leaves
  // unchanged. This first post sends g_tk=1 instead and is refused with code 8.
  EXPECT_EQ(post(path, "targetid=2741004&content=" + escape("说得好") + "&uin=o0012345678&skey=%40k&g_tk=1")["errCode"],
            8);
  // Without a targetid the post fails with code 3, even though the login is correct.
  EXPECT_EQ(post(path, "content=" + escape("说得好") + login)["errCode"], 3);
  EXPECT_EQ(post(path, "targetid=2741004&content=" + escape("说得好") + login)["errCode"], 0);
  // Posting the same content to the same target a second time is refused with code 14, so only one
  // comment is listed below.
  EXPECT_EQ(post(path, "targetid=2741004&content=" + escape("说得好") + login)["errCode"], 14);

  const Json list = get("/api/comment/GetCommentsList/targetid/2741004/of/json?reqnum=20");
  ASSERT_EQ(list["data"]["commentid"].size(), 1u);
  EXPECT_EQ(list["data"]["commentid"][0]["content"], "说得好");
  EXPECT_EQ(list["data"]["commentid"][0]["userinfo"]["nick"], "岚汐读者");
  // Account 12345678 is the uin o0012345678 without its o00 prefix, so the comment posted above is
  // found under it.
  const Json mine = get("/api/comment/GetCommentidByAccount/of/json?account=12345678&page=0&lastid=0");
  EXPECT_EQ(mine["data"]["commentid"][0]["targetid"], "2741004");
  // Maps the comment target id back to its article id.
  EXPECT_EQ(get("/comment/article/2741004?source=17&from=web")["data"]["articleid"], "880121");
}

TEST_F(PortalApiTest, SavedTipWithItsUploadShowsInMyTips) {
  // With new tips held, the saved tip is expected in the author's own list with status "1".
  sim.holdNewTipsForReview(true);
  // The same upload token goes with the upload and with the save.
  const std::string token = get("/api/upload/getUploadToken/of/json")["data"]["token"];
  std::ifstream file(portalsim::PortalSim::sampleDataDir() + "/media/tip_1.jpg", std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(file)), {});
  httplib::MultipartFormDataItems form{
      {"MOD_CSRF_TOKEN", token, "", ""}, {"uin", "1234", "", ""}, {"Filedata", jpeg, "file", "application/octet-stream"}};
  auto uploaded = client->Post("/api/upload/fileupload/of/json", form);
  ASSERT_TRUE(uploaded);
  const Json data = Json::parse(uploaded->body)["data"];
  // An attachment is named type_aid, from the upload answer; several are joined with commas.
  const std::string attachment = data["type"].get<std::string>() + "_" + data["aid"].get<std::string>();

  const Json saved = post("/api/report/saveReport/of/json?uin=12345678",
                          "MOD_CSRF_TOKEN=" + token + "&cateid=1&uin=o0012345678&title=" + escape("井盖破损") +
                              "&content=" + escape("路口井盖破了") + "&attachments=" + attachment +
                              "&location_label=%20%20%20&source=5&username=" + escape("宁澈手机用户"));
  ASSERT_EQ(saved["sys_param"]["ret_code"], 0) << saved;

  // The author is identified by the skey and uin in this cookie; the same call without it, at the
  // end, answers ret_code -1.
  httplib::Headers cookie{{"Cookie", "skey=@k;uin=o0012345678;Path=/;Domain=example;expires=End Of Session"}};
  auto res = client->Get("/api/report/getMyReportsList/of/json?uin=12345678&num=20&pageno=1", cookie);
  ASSERT_TRUE(res);
  // The my-tips list is an object keyed by report id, not an array.
  const Json tip = Json::parse(res->body)["data"]["list"][saved["data"]["report_id"].get<std::string>()];
  EXPECT_EQ(tip["title"], "井盖破损");
  EXPECT_EQ(tip["status"], "1");
  const std::string picture = tip["image"][0];
  // The picture is served back byte for byte as it was uploaded.
  EXPECT_EQ(client->Get(picture.substr(sim.baseUrl().size() - 1).c_str())->body, jpeg);
  EXPECT_EQ(get("/api/report/getMyReportsList/of/json?uin=12345678&num=20&pageno=1")["sys_param"]["ret_code"], -1);
}

TEST_F(PortalApiTest, EveryGetCallAnswersInItsShape) {
  const struct {
    const char* path;
    const char* pointer;  // a value the answer must hold
  } calls[] = {
      {"/api/news/Getnews?id=610009", "/data/media/0/bimg"},
      {"/api/news/Getnews?articleid=880100", "/data/targetid_num"},
      {"/api/news/GetSubject?id=301", "/data/articles/0/list/0/newsid"},
      {"/api/focus/getfocuslist", "/data/0/articles/0/focus_pic"},
      {"/api/comment/GetCommentsList/targetid/2741001/of/json?reqnum=20&commentid=", "/data/last"},
      {"/api/comment/GetCommentsByCommentids/of/json?targetid=2741001&commentid=5000045", "/data/commentid/0/targetid"},
      {"/api/report/GetReportsListForMobile/of/json?num=20&pageno=1", "/data/focus/0/report_id"},
      {"/api/report/getReportForMobile/of/json?id=91002&accounttype=2", "/data/follow"},
      {"/api/report/getMyReport?id=91101&accounttype=2&accountid=o0012345678", "/data/status"},
      {"/api/search/GetReportForMobile/cateid/1/id/91004", "/data/report_id"},
      {"/api/search/GetList_withimglink/pageno/1/num/20/title/%E8%B7%AF%E7%81%AF", "/data/page/count"},
      {"/api/version/getversion", "/ios_version/value"},
      {"/api/active/status", "/status"},
      {"/api/ad/GetAdForMobile/of/json?id=8", "/data/img_url"},
      {"/static/ad/splash.json", "/data/0/picScr"},
      {"/comment/article/2745003?source=17&from=web", "/data/url"},
  };
  for (const auto& call : calls) {
    const Json answer = get(call.path);
    EXPECT_TRUE(answer.contains(Json::json_pointer(call.pointer))) << call.path << ": " << answer.dump();
    // A missing ret_code or errCode counts as 0, since some answers carry neither field.
    EXPECT_EQ(answer.value("/sys_param/ret_code"_json_pointer, 0), 0) << call.path;
    EXPECT_EQ(answer.value("errCode", 0), 0) << call.path;
  }
  // The author's own unreviewed tip is not served by the public detail call, which answers
  // ret_code 2.
  EXPECT_EQ(get("/api/report/getReportForMobile/of/json?id=91101&accounttype=2")["sys_param"]["ret_code"], 2);
  auto rules = client->Get("/api/mobile/agreement");
  ASSERT_TRUE(rules);
  EXPECT_NE(rules->body.find("管理规定"), std::string::npos);
}

TEST_F(PortalApiTest, TipListHasThreePagesOfEveryKindOfRow) {
  const std::string list = "/api/report/GetReportsListForMobile/of/json?num=20&pageno=";
  Json rows = Json::array();
  std::vector<std::size_t> sizes;
  for (int page = 1; page <= 3; ++page) {
    const Json answer = get(list + std::to_string(page));
    sizes.push_back(answer["data"]["list"].size());
    for (const auto& row : answer["data"]["list"]) rows.push_back(row);
    EXPECT_EQ(answer["data"]["focus"].size(), 3u);
  }
  // 48 rows in all: two full pages of 20 and 8 on the third.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 20, 8}));
  EXPECT_TRUE(get(list + "4")["data"]["list"].empty());

  const auto count = [&](auto&& test) { return std::count_if(rows.begin(), rows.end(), test); };
  // Pictures count only on rows of report_type "2"; any other row counts as having none.
  const auto pictures = [](const Json& r) { return r["report_type"] == "2" ? r["img_url"].size() : 0u; };
  EXPECT_GT(count([&](const Json& r) { return pictures(r) == 1; }), 0);
  EXPECT_GT(count([&](const Json& r) { return pictures(r) == 3; }), 0);
  EXPECT_GT(count([&](const Json& r) { return pictures(r) >= 4; }), 0);
  EXPECT_GT(count([](const Json& r) { return r["report_type"] != "2" && r["description"] == ""; }), 0);
  // Audio rows must appear both with a video and without one.
  EXPECT_GT(count([](const Json& r) { return !r["video"].empty() && r.contains("isaudio"); }), 0);
  EXPECT_GT(count([](const Json& r) { return r["video"].empty() && r.contains("isaudio"); }), 0);
  for (const char* flag : {"0", "1", "2"}) EXPECT_GT(count([&](const Json& r) { return r["flag"] == flag; }), 0);
  EXPECT_GT(count([](const Json& r) { return r["targetid_num"] == "0"; }), 0);
  EXPECT_GT(count([](const Json& r) { return r["targetid_num"] != "0"; }), 0);
  // Summaries that trim to exactly 30 and to 31 characters, the blanks and tab around them.
  const auto characters = [](const std::string& text) {
    // Counts UTF-8 characters by skipping continuation bytes (top bits 10), so a Chinese character
    // of three bytes counts once.
    return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  };
  for (const long length : {30, 31}) {
    EXPECT_EQ(count([&](const Json& r) {
                const std::string summary = r["summary"];
                // Two leading blanks and a trailing tab add 3 to the trimmed length, so a
                // 30-character summary has 33 characters here; exactly one row must match each
                // length.
                return summary.starts_with("  ") && summary.ends_with("\t") && characters(summary) == length + 3;
              }),
              1)
        << length;
  }
}

TEST_F(PortalApiTest, SearchTakesTheKeywordAsOneEscapedPathPiece) {
  const auto search = [&](const std::string& keyword, int page = 1) {
    return get("/api/search/GetList_withimglink/pageno/" + std::to_string(page) + "/num/20/title/" + keyword);
  };
  // escape keeps "1/3" as one path piece, 1%2F3, and turns "?%" into %3F%25, which matches
  // nothing. The "?pageno=9" after the escaped keyword is a query string, so it is neither part of
  // the keyword nor a change to the path's page 1.
  const struct {
    std::string keyword;
    int count;
  } rows[] = {{escape("小区"), 25}, {escape("路灯"), 3}, {escape("飞碟"), 0},
              {escape("1/3"), 1},    {escape("路灯") + "?pageno=9", 3}, {escape("?%"), 0}};
  for (const auto& row : rows) {
    const Json answer = search(row.keyword);
    EXPECT_EQ(answer["sys_param"]["ret_code"], 0) << row.keyword;
    EXPECT_EQ(answer["data"]["page"]["count"], row.count) << row.keyword;
    // Each page holds at most 20 hits, so 25 hits give 20 here and 5 on page 2.
    EXPECT_EQ(answer["data"]["list"].size(), std::min(row.count, 20)) << row.keyword;
  }
  EXPECT_EQ(search(escape("小区"), 2)["data"]["list"].size(), 5u);
  // Left unescaped, the slash splits the keyword into an extra path piece, and no route matches
  // that.
  EXPECT_EQ(client->Get("/api/search/GetList_withimglink/pageno/1/num/20/title/1/3")->status, 404);

  const Json hits = search(escape("路灯"))["data"]["list"];
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const Json& h) {
    const std::string title = h["title"];
    // The first and last positions differ only when the keyword appears at least twice in the
    // title.
    return title.find("路灯") != title.rfind("路灯");
  }));
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const Json& h) { return h["image_description"].empty(); }));
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const Json& h) { return !h["image_description"].empty(); }));
}

TEST_F(PortalApiTest, ASavedTipIsListedFirstWithItsFilesUnlessHeldForReview) {
  const std::string token = get("/api/upload/getUploadToken/of/json")["data"]["token"];
  std::ifstream file(portalsim::PortalSim::sampleDataDir() + "/media/tip_1.jpg", std::ios::binary);
  const std::string jpeg((std::istreambuf_iterator<char>(file)), {});
  // Four bytes followed by "ftyp" is how an MP4 file begins, and "ID3" is how a tagged audio clip
  // begins; the list row is expected to carry them as video and audio, beside the picture.
  const std::string movie = std::string("\0\0\0\x18", 4) + "ftypmp42 movie";
  const std::string clip = "ID3 clip";
  std::vector<std::string> ids;
  for (const std::string& bytes : {jpeg, movie, clip}) {
    httplib::MultipartFormDataItems form{{"MOD_CSRF_TOKEN", token, "", ""},
                                         {"uin", "1234", "", ""},
                                         {"Filedata", bytes, "file", "application/octet-stream"}};
    auto uploaded = client->Post("/api/upload/fileupload/of/json", form);
    ASSERT_TRUE(uploaded);
    const Json data = Json::parse(uploaded->body)["data"];
    ids.push_back(data["type"].get<std::string>() + "_" + data["aid"].get<std::string>());
  }
  const auto save = [&](const std::string& title, const std::string& attachments) {
    return post("/api/report/saveReport/of/json?uin=12345678",
                "MOD_CSRF_TOKEN=" + token + "&cateid=1&uin=o0012345678&title=" + escape(title) +
                    "&content=" + escape("路口井盖破了") + "&attachments=" + attachments +
                    "&location_label=%20%20%20&source=5&username=" + escape("岚汐读者"));
  };
  // All three attachments go on one tip, and each is then expected under its own field of the list
  // row.
  const Json saved = save("井盖破损", ids[0] + "," + ids[1] + "," + ids[2]);
  ASSERT_EQ(saved["sys_param"]["ret_code"], 0) << saved;
  const std::string id = saved["data"]["report_id"];

  const auto served = [&](const Json& url) {
    auto res = client->Get(url.get<std::string>().substr(sim.baseUrl().size() - 1).c_str());
    // A missing response yields an empty body, which fails the byte comparisons.
    return res ? res->body : "";
  };
  Json first = get("/api/report/GetReportsListForMobile/of/json?num=20&pageno=1")["data"]["list"][0];
  EXPECT_EQ(first["report_id"], id);
  EXPECT_EQ(first["title"], "井盖破损");
  EXPECT_EQ(served(first["img_url"][0]), jpeg);
  EXPECT_EQ(served(first["video"][0]), movie);
  EXPECT_EQ(served(first["isaudio"]), clip);
  // A tip saved while nothing is held has status "2".
  EXPECT_EQ(get("/api/report/getReportForMobile/of/json?id=" + id + "&accounttype=2")["data"]["status"], "2");

  // Held for review through the control path: the next tip stays off the list.
  ASSERT_EQ(client->Post("/__sim/review", R"({"hold": true})", "application/json")->status, 200);
  // The hold value must be a JSON boolean; 1 is refused with 400.
  EXPECT_EQ(client->Post("/__sim/review", R"({"hold": 1})", "application/json")->status, 400);
  const Json held = save("待审核", "");
  ASSERT_EQ(held["sys_param"]["ret_code"], 0) << held;
  first = get("/api/report/GetReportsListForMobile/of/json?num=20&pageno=1")["data"]["list"][0];
  // The held tip is saved, but the earlier tip stays first, and the held tip's public detail
  // answers ret_code 2.
  EXPECT_EQ(first["report_id"], id);
  const std::string heldId = held["data"]["report_id"];
  EXPECT_EQ(get("/api/report/getReportForMobile/of/json?id=" + heldId + "&accounttype=2")["sys_param"]["ret_code"], 2);
}

TEST_F(PortalApiTest, TheMostUploadsUnderWayAtOnceAreCounted) {
  // Held answers keep three uploads under way together.
  ScriptedAnswer held;
  // A delay of an hour keeps each upload open while the test needs all three to overlap.
  held.delay = std::chrono::hours(1);
  held.body = "{}";
  sim.script("/api/upload/fileupload/of/json", held);
  std::vector<std::thread> uploads;
  for (int i = 0; i < 3; ++i) {
    uploads.emplace_back([this] {
      httplib::Client c("127.0.0.1", sim.port());
      c.Post("/api/upload/fileupload/of/json", "a=1", "application/x-www-form-urlencoded");
    });
  }
  while (sim.requestsTo("/api/upload/fileupload/of/json").size() < 3) std::this_thread::yield();
  EXPECT_EQ(sim.mostUploadsAtOnce(), 3u);
  // The threads are joined only after the scripted delay has been cleared.
  sim.clearScripts();
  for (auto& upload : uploads) upload.join();
  get("/api/version/getversion");
  // The peak outlasts the uploads ending and later requests; only clearRequests resets it, to 0.
  EXPECT_EQ(sim.mostUploadsAtOnce(), 3u);
  sim.clearRequests();
  EXPECT_EQ(sim.mostUploadsAtOnce(), 0u);
}

TEST_F(PortalApiTest, TipDetailsCarryEveryKindOfSection) {
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Counts non-overlapping matches by resuming after each one, so two blank-line breaks count as
    // two "\r\n\r\n".
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  };
  const auto fetched = [&](const Json& url) {
    auto res = client->Get(url.get<std::string>().substr(sim.baseUrl().size() - 1).c_str());
    // Gives status 0 and an empty body when no response arrives.
    return res ? std::make_pair(res->status, res->body) : std::make_pair(0, std::string());
  };
  // A detail without follow-ups gives an empty object, so loops and size checks see zero.
  const auto follows = [](const Json& d) { return d.value("follow", Json::object()); };
  const auto noParagraphTags = [&](const Json& d) {
    for (const Json& f : follows(d)) {
      const std::string text = f.value("content", "");
      // True only if every follow-up has &nbsp; and no <p> tag; with no follow-ups it is true.
      if (text.find("<p>") != std::string::npos || text.find("&nbsp;") == std::string::npos) return false;
    }
    return true;
  };
  const std::string mine = "/api/report/getMyReport?accounttype=2&accountid=o0012345678&id=";
  const std::string published = "/api/report/getReportForMobile/of/json?accounttype=2&id=";
  const struct {
    std::string path;
    const char* kind;
    std::function<bool(const Json&)> holds;
  } rows[] = {
      {published + "91041", "paragraphs, tabs, &nbsp;", [&](const Json& d) {
         const std::string text = d["content"];
         return count(text, "\r\n\r\n") >= 2 && count(text, "\t") >= 1 && count(text, "&nbsp;") >= 2 &&
                d["image"].size() == 1;
       }},
      {published + "91043", "long text, one follow-up", [&](const Json& d) {
         return d["content"].get<std::string>().size() > 5000 && follows(d).size() == 1 && noParagraphTags(d);
       }},
      {published + "91044", "no text, no follow-up", [&](const Json& d) {
         return d["content"] == "" && follows(d).empty() && d["image"].empty();
       }},
      {published + "91042", "four pictures, three follow-ups, solved", [&](const Json& d) {
         return d["image"].size() == 4 && follows(d).size() == 3 && noParagraphTags(d) && d["flag"] == "2";
       }},
      {published + "91045", "three pictures, one broken", [&](const Json& d) {
         if (d["image"].size() != 3 || d["flag"] != "1") return false;
         // The second picture is served with 200 and some bytes, but it is not a JPEG; the first
         // one is a real JPEG.
         const auto [status, bytes] = fetched(d["image"][1]);
         return status == 200 && !bytes.empty() && bytes.rfind("\xFF\xD8", 0) != 0 &&
                fetched(d["image"][0]).second.rfind("\xFF\xD8", 0) == 0;
       }},
      {published + "91046", "two small voice clips", [&](const Json& d) {
         if (d["audio"].size() != 2) return false;
         for (const auto& clip : d["audio"]) {
           const auto [status, bytes] = fetched(clip);
           // Each clip must be fetched and be between 1000 bytes and 64 KiB.
           if (status != 200 || bytes.size() < 1000 || bytes.size() > 64 * 1024) return false;
         }
         return true;
       }},
      {published + "91037", "a clip that cannot be fetched",
       [&](const Json& d) { return d["audio"].size() == 1 && fetched(d["audio"][0]).first == 404; }},
      {published + "91047", "a video", [&](const Json& d) {
         const auto [status, bytes] = fetched(d["video"][0]);
         // Bytes 4 to 7 of an MP4 file spell ftyp.
         return status == 200 && bytes.substr(4, 4) == "ftyp";
       }},
      {published + "91040", "a broken video", [&](const Json& d) {
         const auto [status, bytes] = fetched(d["video"][0]);
         return status == 200 && !bytes.empty() && bytes.find("ftyp") == std::string::npos;
       }},
      {published + "91048", "target id 0, pending",
       [](const Json& d) { return d["targetid"] == "0" && d.contains("url") && d["flag"] == "0"; }},
      {published + "91039", "no url", [](const Json& d) { return !d.contains("url"); }},
      {mine + "91101", "own, unreviewed", [](const Json& d) { return d["status"] == "1"; }},
      {mine + "91105", "own, turned down 1", [](const Json& d) { return d["status"] == "3" && d["vote"] == "1"; }},
      {mine + "91102", "own, turned down 2", [](const Json& d) { return d["status"] == "3" && d["vote"] == "2"; }},
      {mine + "91106", "own, turned down 3", [](const Json& d) { return d["status"] == "3" && d["vote"] == "3"; }},
      {mine + "91107", "own, turned down 4", [](const Json& d) { return d["status"] == "3" && d["vote"] == "4"; }},
      {mine + "91108", "own, turned down 5", [](const Json& d) { return d["status"] == "3" && d["vote"] == "5"; }},
      {mine + "91109", "own, turned down other", [](const Json& d) { return d["status"] == "3" && d["vote"] == "0"; }},
      {mine + "91103", "own, withdrawn", [](const Json& d) { return d["status"] == "-1"; }},
  };
  for (const auto& row : rows) {
    const Json answer = get(row.path);
    // ASSERT stops the test at the first row whose call fails and names that row's kind.
    ASSERT_EQ(answer["sys_param"]["ret_code"], 0) << row.kind;
    EXPECT_TRUE(row.holds(answer["data"])) << row.kind << ": " << answer["data"].dump().substr(0, 400);
  }

  // Comments: pages of twenty by cursor until an empty page.
  const auto pages = [&](const std::string& target) {
    std::vector<Json> comments;
    std::vector<std::size_t> sizes;
    std::string cursor;
    // At most ten pages, so a cursor that never advances cannot loop forever.
    for (int guard = 0; guard < 10; ++guard) {
      // The first request sends an empty commentid; each later one sends the previous page's last
      // value.
      const Json answer = get("/api/comment/GetCommentsList/targetid/" + target + "/of/json?reqnum=20&commentid=" + cursor);
      const Json page = answer["data"]["commentid"];
      sizes.push_back(page.size());
      // The empty page that ends the walk is still recorded in sizes.
      if (page.empty()) break;
      comments.insert(comments.end(), page.begin(), page.end());
      cursor = answer["data"]["last"];
    }
    return std::make_pair(sizes, comments);
  };
  const auto paged = pages("2745042");
  const std::vector<Json>& comments = paged.second;
  // 47 comments come back as 20, 20, 7 and then an empty page; a target with exactly 20 needs a
  // second, empty request to show the end.
  EXPECT_EQ(paged.first, (std::vector<std::size_t>{20, 20, 7, 0}));
  EXPECT_EQ(pages("2745043").first, (std::vector<std::size_t>{20, 0}));
  EXPECT_EQ(pages("2745044").first, (std::vector<std::size_t>{0}));
  const auto any = [&](auto&& test) { return std::any_of(comments.begin(), comments.end(), test); };
  EXPECT_TRUE(any([](const Json& c) { return c["content"].get<std::string>().starts_with("回复 岚州土著："); }));
  EXPECT_TRUE(any([](const Json& c) { return c["content"] == ""; }));
  EXPECT_TRUE(any([](const Json& c) { return c["content"].get<std::string>().size() > 1000; }));
  EXPECT_TRUE(any([](const Json& c) { return !c["userinfo"].contains("nick"); }));
  // No comment carries reply fields; a reply shows only as text that begins with the reply prefix.
  EXPECT_FALSE(any([](const Json& c) { return c.contains("reply") || c.contains("replyto"); }));
}
