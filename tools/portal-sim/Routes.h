#pragma once
#include <optional>
#include <string>
#include <vector>

#include "portal-sim/Answer.h"
#include "portal-sim/PortalSim.h"
#include "portal-sim/PortalStore.h"

namespace portalsim {

// One request on its way to its handler.
struct Call {
  const ReceivedRequest& request;
  std::vector<std::string> captures;  // the route's path groups, percent-decoded
  std::string base;                   // "http://host:port/" as the client addressed us

  std::string query(const char* name) const { return request.queryField(name); }
  std::string field(const char* name) const { return request.field(name); }
  // A positive decimal query value, else the fallback.
  int positiveQuery(const char* name, int fallback) const;
};

using Handler = Answer (*)(PortalStore&, const Call&);

// "o0012345678" (or a plain number) -> "12345678"; "" when it is no account.
std::string accountOfUin(const std::string& uin);
// The comment service's anti-forgery value of a login key.
int gtkOf(const std::string& key);
// Local time in strftime form, for things written now.
std::string nowText(const char* format);
// One page of a list; pages count from 1.
Json pageOf(const Json& list, int pageNumber, int pageSize);
// An enciphered form value: percent-escaped Base64 (the client escapes it
// once more for the form) -> plain text; nothing when it does not decipher.
std::optional<std::string> decipherFormValue(const std::string& value);

namespace routes {
// News
Answer newsList(PortalStore&, const Call&);
Answer newsDetail(PortalStore&, const Call&);
Answer subject(PortalStore&, const Call&);
Answer focusList(PortalStore&, const Call&);
Answer cityService(PortalStore&, const Call&);
// Tips
Answer tipsList(PortalStore&, const Call&);
Answer myTips(PortalStore&, const Call&);
Answer tipDetail(PortalStore&, const Call&);
Answer myTipDetail(PortalStore&, const Call&);
Answer searchTipDetail(PortalStore&, const Call&);
Answer searchTips(PortalStore&, const Call&);
// Uploads and the tip save
Answer uploadToken(PortalStore&, const Call&);
Answer fileUpload(PortalStore&, const Call&);
Answer saveTip(PortalStore&, const Call&);
// Comments
Answer commentList(PortalStore&, const Call&);
Answer postComment(PortalStore&, const Call&);
Answer commentIdsOfAccount(PortalStore&, const Call&);
Answer commentsByIds(PortalStore&, const Call&);
Answer articleLookup(PortalStore&, const Call&);
// Profile and feedback
Answer profileRead(PortalStore&, const Call&);
Answer profileWrite(PortalStore&, const Call&);
Answer feedback(PortalStore&, const Call&);
// Small portal calls, pages and files
Answer version(PortalStore&, const Call&);
Answer activity(PortalStore&, const Call&);
Answer adBox(PortalStore&, const Call&);
Answer agreement(PortalStore&, const Call&);
Answer splashFeed(PortalStore&, const Call&);
Answer media(PortalStore&, const Call&);
Answer uploadedMedia(PortalStore&, const Call&);
// A large photo of a gallery of them (LargePhotos.h)
Answer largeMedia(PortalStore&, const Call&);
Answer webPage(PortalStore&, const Call&);
// Stand-ins for the outside services
Answer accountSignatures(PortalStore&, const Call&);
Answer placeSearch(PortalStore&, const Call&);
Answer weiboStatus(PortalStore&, const Call&);
Answer pushRegister(PortalStore&, const Call&);
Answer analyticsReport(PortalStore&, const Call&);
}  // namespace routes

}  // namespace portalsim
