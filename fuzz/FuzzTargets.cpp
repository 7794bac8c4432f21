/*
 * Supplies the fuzzer's table of named targets, a per-process setup and the starting inputs for
 * each target. Most seeds come from the portal simulator: its answers to the app's reads for three
 * ids, its failure envelopes, its enciphered field values, its sample media and its web pages.
 * Hostile markup and hand-made edge cases are added to these. Several targets take a leading
 * selector byte, added by prefixed, which picks a response class, a content-type case, a
 * stored-file kind, a still choice or an open-url style. setUpProcess points the app's home at a
 * fresh temporary folder that is removed at exit, and it ends the app's threads before exit.
 */
#include "FuzzTargets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "api/SrvMsgPairing.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/ProcessEnd.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/graphics/LaunchTexts.h"
#include "platform/kits/KitConfig.h"
#include "platform/kits/MurmelApi.h"
#include "platform/kits/VexoApi.h"
#include "platform/kits/WeiboSDK.h"
#include "portal-sim/Envelopes.h"
#include "portal-sim/FieldCipher.h"
#include "portal-sim/HostileAnswers.h"
#include "portal-sim/PictureBombs.h"
#include "portal-sim/PortalApi.h"
#include "shell/LoginViewController.h"

namespace fuzz {

const std::vector<Target>& targets() {
  // Built once and kept for the process. Each name here has a branch in seeds(); a name that
  // seeds() does not match gets an empty seed list.
  static const std::vector<Target> all = {
      {"responses", fuzzResponses}, {"envelope", fuzzEnvelope}, {"json", fuzzJson},
      {"base64", fuzzBase64},       {"cipher", fuzzCipher},     {"charset", fuzzCharset},
      {"openurl", fuzzOpenUrl},     {"clip", fuzzClip},         {"exif", fuzzExif},
      {"search", fuzzSearch},
      {"adbox", fuzzAdBox},
      {"article", fuzzArticle},
      {"image", fuzzImage},
      {"launchtexts", fuzzLaunchTexts},
      {"page", fuzzPage},
      {"url", fuzzUrl},
      {"storedfiles", fuzzStoredFiles},
      {"service", fuzzService},
      {"htmltext", fuzzHtmlText},
      {"version", fuzzVersion},
      {"splash", fuzzSplash},
      {"push", fuzzPush},
      {"activity", fuzzActivity},
      {"feedback", fuzzFeedback},
      {"upload", fuzzUpload},
      {"place", fuzzPlace},
      {"signatures", fuzzSignatures},
      {"headers", fuzzHeaders},
      {"movie", fuzzMovie},
      {"stills", fuzzStills},
      {"login", fuzzLogin},
      {"store", fuzzStore},
  };
  return all;
}

const std::vector<std::string>& fuzzedResponses() {
  // Computed once, so the order stays fixed. Index i here is the selector byte that the responses
  // seeds put in front of each body.
  static const std::vector<std::string> names = responseClassNames();
  return names;
}

namespace {

// Removes the private data root when the process ends.
struct DataRoot {
  std::filesystem::path path;
  ~DataRoot() {
    // The error_code overload of remove_all is used so that a failed removal while the process
    // ends is ignored rather than thrown.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// The simulator's answers to the reads the app makes, with the sample
// data's ids, plus the failure envelopes it sends.
std::vector<portalsim::Answer> simulatorAnswers() {
  static const char* const kPaths[] = {
      "/api/news/getindexlist", "/api/news/Getnews", "/api/news/GetSubject", "/api/focus/getfocuslist",
      "/api/comment/GetCommentsList/targetid/2741001/of/json", "/api/comment/GetCommentidByAccount/of/json",
      "/api/comment/GetCommentsByCommentids/of/json", "/api/report/GetReportsListForMobile/of/json",
      "/api/report/getMyReportsList/of/json", "/api/report/getReportForMobile/of/json",
      "/api/report/getMyReport", "/api/search/GetReportForMobile/cateid/1/id/91001",
      "/api/search/GetList_withimglink/pageno/1/num/10/title/%E8%B7%AF", "/api/uin/getuserreportinfoios",
      "/api/upload/getUploadToken/of/json", "/api/version/getversion", "/api/active/status",
      "/api/ad/GetAdForMobile/of/json", "/api/mobile/agreement", "/comment/article/880100",
      "/static/ad/splash.json", "/services/place/nearby", "/services/account/signatures",
  };
  portalsim::PortalApi api(portalsim::PortalSim::sampleDataDir());
  std::vector<portalsim::Answer> answers;
  // Each of the 23 paths is asked once per id, which gives 69 answers before the five failure
  // answers. Bodies repeated across ids are dropped later by answerBodies.
  for (const char* id : {"610001", "91001", "301"}) {
    for (const char* path : kPaths) {
      portalsim::ReceivedRequest request;
      request.method = "GET";
      request.path = path;
      // Every request carries the whole set of query fields, so whichever fields a path reads are
      // present.
      request.queryFields = {{"id", id},          {"articleid", "880100"},   {"targetid", "2741001"},
                             {"pageno", "1"},     {"num", "10"},             {"page", "1"},
                             {"page_size", "10"}, {"reqnum", "10"},          {"uin", "o0012345678"},
                             {"account", "12345678"}, {"accountid", "12345678"}, {"commentid", "5000045"},
                             {"lastid", "0"},     {"lat", "30.25"},          {"lng", "120.15"}};
      answers.push_back(api.answer(request, "http://127.0.0.1:8080/"));
    }
  }
  answers.push_back(portalsim::sysParamFailure(1, "参数错误"));
  answers.push_back(portalsim::errCodeFailure(-1, "未登录"));
  answers.push_back(portalsim::stateAnswer(1, "成功"));
  answers.push_back(portalsim::stateAnswer(0, "反馈内容不能为空"));
  answers.push_back(portalsim::notFound());
  return answers;
}

std::vector<std::string> answerBodies() {
  // A std::set both drops duplicate bodies and yields them sorted, so the seed list comes out in
  // the same order on every run.
  std::set<std::string> unique;
  for (const auto& answer : simulatorAnswers()) unique.insert(answer.body);
  return {unique.begin(), unique.end()};
}

// Field values the portal enciphers (accounts, names, profile texts).
std::vector<std::string> cipherTexts() {
  std::vector<std::string> texts;
  for (const char* plain : {"", "12345678", "o0012345678", "岚汐读者", "岚州市澜屿区滨江路88号",
                            "0123456789abcdef", "13912345678"}) {
    texts.push_back(portalsim::encipherField(plain));
  }
  return texts;
}

std::vector<std::string> openUrls() {
  using kits::KitConfig;
  // The first four use the return schemes that the kits and the login screen answer to. The last
  // has a foreign scheme and host.
  return {
      kits::VexoApi::returnScheme(KitConfig::vexoAppId()) + "://response?id=1&result=0&error_description=",
      kits::WeiboSDK::returnScheme(KitConfig::weiboAppKey()) +
          "://response?id=1&kind=authorize&access_token=t&user_id=1&refresh_token=r",
      kits::MurmelApi::returnScheme(KitConfig::murmelAppId()) + "://sendresp?id=1&errCode=0",
      std::string(LoginViewController::kReturnScheme) + "://login?state=1&account=12345678",
      "https://elsewhere.example/steal?token=1",
  };
}

std::string repeated(const std::string& piece, int times) {
  // A count of zero or less gives an empty string.
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Pages as hostile as the simulator's failure kinds: deep, broken, and
// nested boxes the page engine lays out more than once (tables, by their
// tags or a style, floats, inline-blocks), and the simulator's costly
// shapes of markup whole, as it serves them.
std::vector<std::string> hostilePages() {
  std::vector<std::string> pages = {
      repeated("<div>", 20000) + "深处" + "<a href=\"after.html\">之后</a>",
      repeated("<b>", 5000) + "未闭合",
      repeated("<span>", 3000) + "内联",
      "<svg><style>&lt;img src=x onerror=alert(1)&gt;</style></svg><table><td><p><i>x</table>",
      repeated("<table><tr><td>", 18) + "表格深处" + repeated("</td></tr></table>", 18) + "<p>之后</p>",
      "<style>@media screen{.c{display:table-cell}}</style>" + repeated("<div class=\"c\">格 ", 40) + "格深处",
      repeated("<div style=\"float:left\">浮 ", 40) + repeated("<span style=\"display:inline-block\">块 ", 40),
  };
  for (const char* kind : {"svgtablehtml", "classhtml", "bracehtml", "svgstylehtml", "descendanthtml", "siblinghtml",
                           "floathtml", "ruleshtml", "romanhtml"}) {
    pages.push_back(portalsim::fillBase(portalsim::hostileHtml(kind).value(), "http://127.0.0.1:8765/"));
  }
  return pages;
}

// The simulator's web pages, and the hostile ones.
std::vector<std::string> webPages() {
  std::vector<std::string> pages;
  for (const auto& answer : simulatorAnswers()) {
    // rfind with position 0 can only match at the start, so this is a starts-with test and
    // "text/html; charset=utf-8" counts too.
    if (answer.contentType.rfind("text/html", 0) == 0) pages.push_back(answer.body);
  }
  // The agreement page is added only when the file can be read; otherwise it is left out without
  // error.
  if (auto agreement = foundation::readWholeFile(portalsim::PortalSim::sampleDataDir() + "/agreement.html"))
    pages.push_back(*agreement);
  for (std::string& page : hostilePages()) pages.push_back(std::move(page));
  return pages;
}

std::string prefixed(std::size_t selector, const std::string& rest) {
  // The cast keeps only the low byte of selector. For example, selector 3 with "{}" gives the
  // three bytes 0x03, '{', '}'.
  return std::string(1, static_cast<char>(selector)) + rest;
}

// The simulator's pictures, clips and movies of those kinds.
std::vector<std::string> sampleMedia(const std::set<std::string>& extensions) {
  std::vector<std::string> files;
  // extension() includes the dot and is compared case-sensitively, so ".JPG" files are skipped.
  // directory_iterator throws if the media folder does not exist.
  for (const auto& entry : std::filesystem::directory_iterator(portalsim::PortalSim::sampleDataDir() + "/media")) {
    if (!extensions.count(entry.path().extension().string())) continue;
    if (auto bytes = foundation::readWholeFile(entry.path().string())) files.push_back(std::move(*bytes));
  }
  return files;
}

}  // namespace

void setUpProcess() {
  // The static initializer runs once per process, so repeated calls reuse one folder. mkdtemp
  // replaces the trailing XXXXXX in place in the string's own buffer, which is why path.data() is
  // passed. The process aborts if the folder cannot be made.
  static DataRoot root = [] {
    std::string path = (std::filesystem::temp_directory_path() / "lanxi-fuzz-XXXXXX").string();
    if (!mkdtemp(path.data())) std::abort();
    return DataRoot{path};
  }();
  foundation::changeSetting("LANXI_HOME", root.path);
  // A LANXI_LOG already set, for instance from the environment, is kept; otherwise it becomes "0".
  foundation::changeSettingIfUnset("LANXI_LOG", "0");
  // The main run loop is bound to the thread that does the setup, which is the thread the fuzzer
  // then calls the targets on.
  foundation::RunLoop::main().bindToCurrentThread();
  // The fuzzer ends the process by exit(): the app's threads end first. The
  // parts that register a stopper are never destroyed, so running it from
  // exit is safe whenever they were made.
  static const bool ending = std::atexit([] { foundation::endThreads(); }) == 0;
  (void)ending;
}

std::vector<std::string> seeds(const std::string& target) {
  // A target name that matches no branch returns this empty list.
  std::vector<std::string> out;
  if (target == "responses") {
    const auto bodies = answerBodies();
    // Every body is paired with every response class, so N classes and B unique bodies give N×B
    // seeds.
    for (std::size_t i = 0; i < fuzzedResponses().size(); ++i) {
      for (const auto& body : bodies) out.push_back(prefixed(i, body));
    }
  } else if (target == "envelope" || target == "search" || target == "adbox" || target == "version" ||
             target == "splash" || target == "activity" || target == "feedback" || target == "place" ||
             target == "signatures") {
    out = answerBodies();
  } else if (target == "upload") {
    out = answerBodies();
    // These add a successful upload answer and a failure whose ret_code is a string rather than a
    // number.
    out.push_back(R"({"sys_param":{"ret_code":0},"data":{"type":"image","aid":90001,"url":"http://a.test/1.jpg"}})");
    out.push_back(R"({"sys_param":{"ret_code":"1001","err_msg":"上传凭证无效"},"data":null})");
  } else if (target == "push") {
    // These ids arrive as strings, as a number and as an array, and one payload has no id at all.
    for (const char* payload : {R"({"aps":{"alert":"岚汐快讯","badge":1},"xw":"610001"})", R"({"bl":"91001"})",
                                R"({"version":"1.40","bl":91001,"xw":["x"]})", R"({"aps":{"content-available":1}})"}) {
      out.push_back(payload);
    }
  } else if (target == "headers") {
    // The first seed has an interim 100 response before the real headers. The second has a tab
    // before its Location value, a trailing space and an empty header.
    out.push_back("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
                  "Content-Length: 2\r\nSet-Cookie: a=1\r\n\r\n");
    out.push_back("HTTP/1.1 302 Found\r\nLocation:\t/web/news/610001.html \r\nX-Empty:\r\n\r\n");
  } else if (target == "json") {
    out = answerBodies();
    // Every readable .json file in the sample data folder is added whole; files that cannot be
    // read are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(portalsim::PortalSim::sampleDataDir())) {
      if (entry.path().extension() != ".json") continue;
      if (auto text = foundation::readWholeFile(entry.path().string())) out.push_back(*text);
    }
  } else if (target == "base64") {
    out = cipherTexts();
    for (const char* plain : {"", "a", "ab", "abc", "岚汐报事"}) out.push_back(foundation::base64Encode(plain));
  } else if (target == "cipher") {
    out = cipherTexts();
  } else if (target == "charset") {
    // Each charset seed is a selector byte followed by a content type, a newline and the body
    // bytes. Selector 0 is used with every simulator answer as it was served.
    for (const auto& answer : simulatorAnswers()) out.push_back(prefixed(0, answer.contentType + "\n" + answer.body));
    out.push_back(prefixed(1, "text/plain; charset=gbk\n\xe5\xb0\xe6\xc6"));
    out.push_back(prefixed(2, "text/html\n\xc0\xbc"));
    out.push_back(prefixed(0, "text/html\n<!-- x --><meta http-equiv=Content-Type content='text/html; charset=big5'>"
                              "\xa4\xa4\xff"));
    out.push_back(prefixed(0, "text/html; charset=utf-8\n\xef\xbb\xbf<p>\xe5\xb2\x9a\xf0\x80</p>"));
    // UTF-8 with a character cut short and a stray byte, and nothing to label it.
    out.push_back(prefixed(0, "text/html\n<p>\xe5\xb2\x9a\xe6\xb1\x90\xe6\x8a\xa5\xe4\xba\x8b\xe5\xb2</p>\x80"));
  } else if (target == "clip" || target == "exif") {
    out = sampleMedia(target == "clip" ? std::set<std::string>{".mp3", ".mp4"} : std::set<std::string>{".jpg"});
  } else if (target == "image") {
    out = sampleMedia({".jpg", ".png", ".gif"});
    // The portal's photos as a progressive file may bring them too.
    for (const auto& jpeg : sampleMedia({".jpg"})) {
      // Only JPEGs that produce a non-empty rescan add a progressive copy.
      if (auto progressive = portalsim::rescannedJpeg(jpeg, portalsim::JpegScans::progressive); !progressive.empty())
        out.push_back(std::move(progressive));
    }
    out.push_back(portalsim::bombJpeg());
  } else if (target == "movie" || target == "stills") {
    out = sampleMedia({".mp4"});
    out.push_back(portalsim::bombMovie());
    if (target == "stills") {
      std::vector<std::string> chosen;
      for (const auto& movie : out) {
        // Each movie is repeated with selectors 0 to 7, so M movies give 8M stills seeds.
        for (std::size_t choice = 0; choice < 8; ++choice) chosen.push_back(prefixed(choice, movie));
      }
      out = std::move(chosen);
    }
  } else if (target == "login") {
    out = loginSeeds();
  } else if (target == "store") {
    out = storeSeeds();
  } else if (target == "article" || target == "htmltext") {
    const auto news = foundation::readWholeFile(portalsim::PortalSim::sampleDataDir() + "/news.json");
    const auto parsed = foundation::parseJsonContainer(news.value_or(""));
    // parsed is checked first, so a news.json that is missing or does not parse adds no article
    // fields, and only the hostile pages remain.
    for (const auto& article : parsed ? parsed->value("articles", foundation::Json::array()) : foundation::Json::array()) {
      for (const char* field : {"title", "content", "html"}) {
        // A field is taken only when it is present and a string; other types are skipped.
        if (article.contains(field) && article[field].is_string()) out.push_back(article[field].get<std::string>());
      }
    }
    for (std::string& page : hostilePages()) out.push_back(std::move(page));
  } else if (target == "launchtexts") {
    using graphics::detail::LaunchTexts;
    graphics::AttributedText text = graphics::AttributedText::plain("岚汐报事 Cancel", graphics::Font::systemFont(15));
    text.runs.push_back({5, 6, graphics::Color::gray(), graphics::Font::named("Arial-BoldMT", 15)});
    LaunchTexts::Measures measures;
    // Each measure pairs a text with its box, its layout options and a measured size.
    measures.texts.push_back({text, {200, graphics::kUnlimited}, {}, {84, 24.6}});
    measures.texts.push_back({graphics::AttributedText::plain("报料", graphics::Font::boldSystemFont(11)),
                              {graphics::kUnlimited, graphics::kUnlimited},
                              {graphics::TextAlignment::Center, graphics::LineBreakMode::TruncateTail, 1},
                              {22, 15.5}});
    measures.faces.push_back({graphics::Font::systemFont(13), {12.17, 3.07}});
    out.push_back(LaunchTexts::serialize(measures, kLaunchTextsStamp));
  } else if (target == "page") {
    out = webPages();
  } else if (target == "url") {
    // Three bases, the empty one among them, times eight links give 24 seeds, each written as
    // base, newline, link.
    for (const char* base : {"http://127.0.0.1:8765/web/news/610001.html", "https://a.test", ""}) {
      for (const char* link : {"ad.html", "../media/banner.png", "//b.test/x?y#z", "/web/about", "mailto:desk@a.test",
                               "http://127.0.0.1:8765/./a/../b", "?q=1", "#top"}) {
        out.push_back(std::string(base) + "\n" + link);
      }
    }
  } else if (target == "storedfiles") {
    // The seeds have three shapes: selectors 0 and 1 come before JSON objects of stored settings,
    // and selector 2 comes before a URL, a content type and a body on separate lines.
    out.push_back(prefixed(0, R"({"fontSize": "18", "loginDate": 1700000000.5})"));
    out.push_back(prefixed(0, R"({"discloseTitleStr": "a", "discloseDraftGeneration": "3", )"
                              R"("discloseSendingTips": "[{\"run\":\"0\",\"send\":1,\"title\":\"t\",)"
                              R"(\"content\":\"c\",\"generation\":2}]"})"));
    out.push_back(prefixed(1, R"({"loginKey": "0123456789abcdef"})"));
    out.push_back(prefixed(2, "http://127.0.0.1:8765/web/page.html\ntext/html; charset=utf-8\n<p>kept</p>"));
  } else if (target == "service") {
    out = answerBodies();
    for (const char* body : {R"({"status": 0, "data": [{"title": "滨江路", "address": "岚州"}]})",
                             R"({"signatures": ["ab", "cd"], "expires": "1700000000"})", R"({"status": "12"})"}) {
      out.push_back(body);
    }
  } else if (target == "openurl") {
    const auto urls = openUrls();
    // Eight styles times the five URLs give 40 seeds.
    for (std::size_t style = 0; style < 8; ++style) {
      for (const auto& url : urls) out.push_back(prefixed(style, url));
    }
  }
  return out;
}

void writeStoredFile(const std::string& path, const std::string& bytes) {
  // The parent folder is created first, so a path in a folder that does not exist yet can still be
  // written. trunc replaces the contents of an earlier file.
  foundation::createdPrivateFolder(std::filesystem::path(path).parent_path().string());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string regressionsFolder(const std::string& target) {
  // LANXI_FUZZ_DIR is fixed when the program is built, and each target's regressions sit in a
  // subfolder named after the target.
  return std::string(LANXI_FUZZ_DIR) + "/regressions/" + target;
}

}  // namespace fuzz
