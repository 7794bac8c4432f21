#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The fuzz targets' bodies. libFuzzer's thin mains call them, and so does
// the regression test, which feeds them the kept inputs and the seeds
// without the fuzzing engine. Each returns 0 and aborts when the code under
// test breaks a promise it makes (a round trip that does not come back).
namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;
  Entry entry;
};

// Input: a selector byte picking the response class, then the answer text.
int fuzzResponses(const std::uint8_t* data, std::size_t size);
// Input: the answer text read by the base parse and both envelope readers.
int fuzzEnvelope(const std::uint8_t* data, std::size_t size);
// Input: a JSON text for the JSON helpers.
int fuzzJson(const std::uint8_t* data, std::size_t size);
// Input: a text to decode as Base64, and bytes to encode.
int fuzzBase64(const std::uint8_t* data, std::size_t size);
// Input: a field cipher text (Base64) to decipher, and a text to encipher.
int fuzzCipher(const std::uint8_t* data, std::size_t size);
// Input: a byte picking the fallback set, a Content-Type line, then the body.
int fuzzCharset(const std::uint8_t* data, std::size_t size);
// Input: a byte picking the share style, then the URL handed to the app.
int fuzzOpenUrl(const std::uint8_t* data, std::size_t size);

// Input: the bytes of a voice clip or movie as a download brings them, for
// the length and the sound decoder.
int fuzzClip(const std::uint8_t* data, std::size_t size);
// Input: a tip search answer, read into its count and hit records.
int fuzzSearch(const std::uint8_t* data, std::size_t size);
// Input: the tip page's advertisement answer, read into its picture and link.
int fuzzAdBox(const std::uint8_t* data, std::size_t size);
// Input: an article text from the portal, for the page built around it.
int fuzzArticle(const std::uint8_t* data, std::size_t size);
// Input: the bytes of a photo, for its EXIF orientation.
int fuzzExif(const std::uint8_t* data, std::size_t size);
// Input: the bytes of a picture as a download brings them (PNG, JPEG, GIF).
int fuzzImage(const std::uint8_t* data, std::size_t size);
// Input: the file of text sizes a launch keeps for the next, made with
// kLaunchTextsStamp.
int fuzzLaunchTexts(const std::uint8_t* data, std::size_t size);
inline constexpr const char* kLaunchTextsStamp = "fuzz";
// Input: a web page as the page engine gets it, laid out and asked for its
// links.
int fuzzPage(const std::uint8_t* data, std::size_t size);
// Input: a page's address, a line break, then a link on it, to resolve.
int fuzzUrl(const std::uint8_t* data, std::size_t size);
// Input: a byte picking the stored file (the defaults, the secrets' file, a
// response cache entry), then its bytes as the next read finds them.
int fuzzStoredFiles(const std::uint8_t* data, std::size_t size);
// Input: an outside service's answer, read as its callers read it.
int fuzzService(const std::uint8_t* data, std::size_t size);
// Input: a text the portal may send as HTML (a follow-up), made plain text.
int fuzzHtmlText(const std::uint8_t* data, std::size_t size);
// Input: the portal's version answer, for the version it offers.
int fuzzVersion(const std::uint8_t* data, std::size_t size);
// Input: the splash feed's answer, for the entry of a screen height.
int fuzzSplash(const std::uint8_t* data, std::size_t size);
// Input: a push message's JSON, logged and read for where it leads.
int fuzzPush(const std::uint8_t* data, std::size_t size);
// Input: the tip page's activity status answer.
int fuzzActivity(const std::uint8_t* data, std::size_t size);
// Input: the portal's answer to a feedback post.
int fuzzFeedback(const std::uint8_t* data, std::size_t size);
// Input: an answer of a tip's send (token, upload, save), read as each.
int fuzzUpload(const std::uint8_t* data, std::size_t size);
// Input: the map service's place search answer.
int fuzzPlace(const std::uint8_t* data, std::size_t size);
// Input: the account service's signatures answer to a login.
int fuzzSignatures(const std::uint8_t* data, std::size_t size);
// Input: an answer's header block, read a line at a time.
int fuzzHeaders(const std::uint8_t* data, std::size_t size);
// Input: the bytes of a portal's video, for the pictures the full-screen
// player shows.
int fuzzMovie(const std::uint8_t* data, std::size_t size);
// Input: a byte picking the time (0 or 1 s), the size and whether the
// track's turn applies, then a movie file of the photo library, for its
// still frame.
int fuzzStills(const std::uint8_t* data, std::size_t size);
// Input: the secret store's file, its length in the first two bytes, and
// the preferences file, as a launch finds them, for the saved login's repair.
int fuzzLogin(const std::uint8_t* data, std::size_t size);
// Those files as the app's login and logout leave them, and as a kill or an
// older version may.
std::vector<std::string> loginSeeds();
// Input: the store's file, for every row read back.
int fuzzStore(const std::uint8_t* data, std::size_t size);
// The store's file as the app writes its lists, favourites and read marks.
std::vector<std::string> storeSeeds();

// Writes the bytes over the file, making its folders.
void writeStoredFile(const std::string& path, const std::string& bytes);

const std::vector<Target>& targets();

// The response classes fuzzResponses picks from: every class of the pairing
// table, so a parser added there is fuzzed without a word here.
const std::vector<std::string>& fuzzedResponses();

// What a process running the targets needs once: quiet logs, a private data
// root, and the calling thread as the app's main thread.
void setUpProcess();

// The seed inputs of a target, built from the simulator's sample data as its
// routes answer them.
std::vector<std::string> seeds(const std::string& target);

// The folder of a target's kept inputs: fuzz/regressions/<target>.
std::string regressionsFolder(const std::string& target);

}  // namespace fuzz
