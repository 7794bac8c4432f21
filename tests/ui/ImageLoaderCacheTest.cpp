/*
 * Checks the stores behind the image loader by reading their folders directly with
 * std::filesystem. The loader's disk folder holds one file per loaded picture, each named by 64
 * hexadecimal digits, and clearDisk empties it without following symbolic links. A stored file
 * whose header names another URL, whose body does not decode, or that has no header is treated as
 * a miss and fetched again. The memory cache drops its least recently used entry to stay within
 * its byte limit. The shared response cache keeps only storable GET answers, without their
 * headers, and refuses bodies over its limit.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include "ImageLoaderFixture.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/ResponseCache.h"
#include "platform/ui/ImageMemoryCache.h"

using namespace std::chrono_literals;
using ui::ImageLoader;
using ui::ImageView;
namespace fs = std::filesystem;

namespace {

class ImageLoaderCacheTest : public ImageLoaderFixture {
 protected:
  // Lists only the folder's direct entries; a link is listed as itself. The directory_iterator
  // constructor used here throws if the folder does not exist, so call this only once the folder
  // is there.
  static std::vector<fs::path> entries(const std::string& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
    return found;
  }
  // The temporary stream is flushed and closed at the end of the statement, so the text is on disk
  // before the next line reads or loads it.
  static void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  // Runs one request to its end on the main run loop, for at most ten seconds. A timeout only
  // fails through EXPECT, so an unfinished request is still returned to the caller.
  std::shared_ptr<net::HttpRequest> get(const std::string& path, const std::string& method = "GET") {
    auto request = net::HttpRequest::make(url(path));
    request->setMethod(method);
    request->start();
    EXPECT_TRUE(foundation::RunLoop::main().runUntil([&] { return request->isEnded(); }, 10s));
    return request;
  }
};

// The fixture's fresh data root is why the size starts at zero.
TEST_F(ImageLoaderCacheTest, DiskSizeCountsLoadedPicturesAndClearingEmptiesIt) {
  ImageLoader& loader = ImageLoader::shared();
  EXPECT_EQ(loader.diskSize(), 0u);
  const std::string names[] = {"list_6.jpg", "avatar_4.png", "activity.gif"};
  std::uint64_t pictureBytes = 0;
  for (const std::string& name : names) {
    auto view = std::make_shared<ImageView>();
    ASSERT_TRUE(waitFor(load(view, url("media/" + name))));
    // Sums the raw sample sizes. The later check uses GE, not EQ, because a stored file can hold
    // more than the picture, such as the header line seen in the later tests.
    pictureBytes += sampleBytes(name).size();
  }
  // The disk store is written off the main thread.
  ASSERT_TRUE(foundation::RunLoop::main().runUntil(
      [&] {
        // Polls until each expected file exists. A load reports success before its disk write
        // lands, so reading sizes any earlier could give zero.
        for (const std::string& name : names) {
          if (!fs::exists(loader.diskFolder() + "/" + net::ResponseCache::fileNameFor(url("media/" + name)))) return false;
        }
        return true;
      },
      5s));
  EXPECT_GE(loader.diskSize(), pictureBytes);

  // Each file name must be exactly 64 lowercase hexadecimal characters, so no part of the URL
  // appears in the folder.
  const std::regex hashed("[0-9a-f]{64}");
  const auto files = entries(loader.diskFolder());
  ASSERT_EQ(files.size(), 3u);
  for (const auto& file : files) EXPECT_TRUE(std::regex_match(file.filename().string(), hashed)) << file;
  // rfind with start 0 returning 0 is a starts-with test: the folder lies under the harness's
  // home.
  EXPECT_EQ(loader.diskFolder().rfind(reader.harness().home(), 0), 0u);

  // After clearing, both the counted size and the folder's listing must be empty.
  loader.clearDisk();
  EXPECT_EQ(loader.diskSize(), 0u);
  EXPECT_TRUE(entries(loader.diskFolder()).empty());
}

// Puts a file link and a directory link inside the folder. Clearing must remove the links
// themselves while both keep.txt files they reach survive.
TEST_F(ImageLoaderCacheTest, ClearingNeverFollowsALinkOutOfTheCacheFolder) {
  ImageLoader& loader = ImageLoader::shared();
  const fs::path outside = fs::path(reader.harness().home()) / "outside";
  fs::create_directories(outside / "inner");
  writeText(outside / "keep.txt", "reader's file");
  writeText(outside / "inner" / "keep.txt", "reader's file");

  // Links inside the folder go; what they point to stays.
  const fs::path folder = loader.diskFolder();
  fs::create_directories(folder);
  fs::create_symlink(outside / "keep.txt", folder / "file-link");
  fs::create_directory_symlink(outside, folder / "dir-link");
  EXPECT_EQ(loader.diskSize(), 0u);  // a link's target is not the cache's
  loader.clearDisk();
  EXPECT_TRUE(entries(folder.string()).empty());
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside / "inner" / "keep.txt"));

  // A link in place of the folder itself is not used at all.
  fs::remove(folder);
  // Replaces the real folder with a link to outside. The load must still succeed, yet nothing may
  // be stored through the link or deleted through it.
  fs::create_directory_symlink(outside, folder);
  auto view = std::make_shared<ImageView>();
  auto report = load(view, url("media/list_7.jpg"));
  ASSERT_TRUE(waitFor(report));
  EXPECT_EQ((*report)->error, ui::ImageLoadError::none);
  ASSERT_TRUE(harness::runUntilRoadIdle());  // the bytes on the disk
  loader.clearDisk();
  EXPECT_EQ(loader.diskSize(), 0u);
  // The two entries are keep.txt and the inner directory; a third would mean the picture was
  // written through the link.
  EXPECT_EQ(entries(outside.string()).size(), 2u);
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

// Each case plants content under the file name this URL maps to. The loader must reject it, show
// the real tip_1 picture, and fetch it exactly once.
TEST_F(ImageLoaderCacheTest, AStoredFileThatIsNotThePictureIsFetchedAgain) {
  ImageLoader& loader = ImageLoader::shared();
  const std::string address = url("media/tip_1.jpg");
  const fs::path folder = loader.diskFolder();
  fs::create_directories(folder);
  const fs::path file = folder / net::ResponseCache::fileNameFor(address);
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"another URL's answer", "{\"url\":\"http://elsewhere/x.jpg\",\"type\":\"image/jpeg\"}\n" + sampleBytes("tip_2.jpg")},
      {"a damaged picture", "{\"url\":\"" + address + "\",\"type\":\"image/jpeg\"}\nbroken"},
      {"no header", sampleBytes("tip_2.jpg")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing memory and the request log each round leaves the planted file as the only earlier
    // source, and keeps the expected request count at one per case.
    loader.clearMemory();
    sim.clearRequests();
    writeText(file, c.content);
    auto view = std::make_shared<ImageView>();
    auto report = load(view, address);
    ASSERT_TRUE(waitFor(report));
    // Two cases plant the tip_2 bytes, so showing those would mean the planted file was trusted.
    EXPECT_TRUE(samePicture(view->image(), sample("tip_1.jpg")));
    EXPECT_EQ(sim.requestsTo("/media/tip_1.jpg").size(), 1u);
  }
}

// The limit fits exactly two 10×10 pictures. Because find refreshes an entry, inserting c evicts
// b, the least recently used, rather than a.
TEST_F(ImageLoaderCacheTest, MemoryCacheKeepsTheMostRecentWithinItsLimit) {
  const graphics::Image picture = graphics::Image::filled(graphics::Color::white(), {10, 10});
  const std::size_t cost = ui::ImageMemoryCache::costOf(picture);
  ui::ImageMemoryCache cache(cost * 2);
  cache.insert("a", picture);
  cache.insert("b", picture);
  EXPECT_FALSE(cache.find("a").isNull());  // a is now the most recent
  cache.insert("c", picture);
  EXPECT_FALSE(cache.find("a").isNull());
  EXPECT_TRUE(cache.find("b").isNull());
  EXPECT_FALSE(cache.find("c").isNull());
  EXPECT_EQ(cache.bytes(), cost * 2);

  // A 30×30 picture costs more than the whole limit, so it is refused outright and evicts nothing:
  // bytes stay at two pictures.
  cache.insert("big", graphics::Image::filled(graphics::Color::white(), {30, 30}));
  EXPECT_TRUE(cache.find("big").isNull());
  EXPECT_EQ(cache.bytes(), cost * 2);
  // Lowering the limit evicts at once, down to the one picture that now fits.
  cache.setLimit(cost);
  EXPECT_EQ(cache.bytes(), cost);
  cache.clear();
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_TRUE(cache.find("a").isNull());
}

// Of the four answers, only the plain 200 GET is stored. Refused are the private No-Store answer
// (directive written in mixed case), the 404, and the POST even though its URL matches. The stored
// answer's Set-Cookie value must not reach the file.
TEST_F(ImageLoaderCacheTest, ResponseCacheKeepsGetAnswersThatMayBeStored) {
  net::ResponseCache& cache = net::ResponseCache::shared();
  EXPECT_EQ(cache.diskSize(), 0u);
  sim.script("/web/page.html", {.status = 200, .body = "<p>岚汐</p>", .contentType = "text/html; charset=utf-8",
                                .headers = {{"Set-Cookie", "skey=secret"}}});
  sim.script("/web/private.html", {.status = 200, .body = "<p>mine</p>", .contentType = "text/html",
                                   .headers = {{"Cache-Control", "private, No-Store"}}});
  sim.script("/web/gone.html", {.status = 404, .body = "gone", .contentType = "text/html"});

  EXPECT_TRUE(cache.storeAnswer(*get("web/page.html")));
  EXPECT_FALSE(cache.storeAnswer(*get("web/private.html")));
  EXPECT_FALSE(cache.storeAnswer(*get("web/gone.html")));
  EXPECT_FALSE(cache.storeAnswer(*get("web/page.html", "POST")));

  const auto stored = cache.lookup(url("web/page.html"));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->body, "<p>岚汐</p>");
  EXPECT_EQ(stored->contentType, "text/html; charset=utf-8");
  EXPECT_FALSE(cache.lookup(url("web/private.html")).has_value());
  EXPECT_FALSE(cache.lookup(url("web/gone.html")).has_value());
  // One file in the folder shows that the refused answers left nothing behind.
  EXPECT_EQ(entries(cache.folder()).size(), 1u);
  // Headers such as cookies are not written down.
  std::ifstream in(cache.folder() + "/" + net::ResponseCache::fileNameFor(url("web/page.html")));
  // Reads the whole stored file so the cookie value can be searched for anywhere in it.
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file.find("secret"), std::string::npos);

  // The body's size here is in UTF-8 bytes. diskSize counts the whole file, which is larger than
  // the body.
  EXPECT_GT(cache.diskSize(), std::string("<p>岚汐</p>").size());
  cache.removeAll();
  EXPECT_EQ(cache.diskSize(), 0u);
  EXPECT_FALSE(cache.lookup(url("web/page.html")).has_value());
}

// With an 8-byte limit, an 8-byte body is kept and a 9-byte one refused, so a body equal to the
// limit fits.
TEST_F(ImageLoaderCacheTest, ResponseCacheRefusesBodiesOverItsLimit) {
  net::ResponseCache cache("SmallResponses", 8);
  EXPECT_TRUE(cache.store("http://h/a", "text/plain", "12345678"));
  EXPECT_FALSE(cache.store("http://h/b", "text/plain", "123456789"));
  EXPECT_EQ(cache.lookup("http://h/a")->body, "12345678");
  EXPECT_FALSE(cache.lookup("http://h/b").has_value());
  // A file grown past the limit behind the cache's back is not read.
  writeText(cache.folder() + "/" + net::ResponseCache::fileNameFor("http://h/a"),
            "{\"url\":\"http://h/a\",\"type\":\"text/plain\"}\n123456789");
  // The planted file is well formed but its body is 9 bytes, over the limit, so lookup reports a
  // miss rather than return it.
  EXPECT_FALSE(cache.lookup("http://h/a").has_value());
}

}  // namespace
