/*
 * The first byte, taken mod 3, chooses which stored file the rest of the input replaces. Case 0
 * replaces the preferences file, which is then read through the user defaults and the drafts
 * cache. Case 1 replaces the file-backed secret store. Any other case replaces the cached response
 * of one fixed URL, which is then looked up.
 */
#include <cstdlib>
#include <string>

#include "FuzzTargets.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kits/SecretStore.h"
#include "platform/net/ResponseCache.h"
#include "store/UserDataCache.h"

namespace fuzz {

int fuzzStoredFiles(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      writeStoredFile(foundation::preferencesFile(), bytes);
      auto& defaults = foundation::UserDefaults::standard();
      // reload makes the defaults read the file just written instead of what they already held.
      defaults.reload();
      for (const char* key : {"fontSize", "loginDate", "a", ""}) {
        defaults.stringForKey(key);
        defaults.dateForKey(key);
      }
      // The texts of tips an earlier run left on their way become the draft
      // when a compose screen opens.
      auto& drafts = UserDataCache::sharedInstance();
      drafts.keepTipsOfSendsCutShort();
      drafts.discloseTitleStr();
      drafts.discloseDraftSource();
      break;
    }
    case 1:
      foundation::changeSetting("LANXI_SECRET_STORE", "file");
      writeStoredFile(kits::SecretStore::filePath(), bytes);
      kits::SecretStore::read("loginKey");
      kits::SecretStore::read("");
      break;
    default: {
      // The cache is static, so every input reuses one cache folder and only the entry for the URL
      // is rewritten.
      static const net::ResponseCache cache("fuzz-cache");
      const std::string url = "http://127.0.0.1:8765/web/page.html";
      writeStoredFile(cache.folder() + "/" + net::ResponseCache::fileNameFor(url), bytes);
      cache.lookup(url);
      break;
    }
  }
  return 0;
}

}  // namespace fuzz
