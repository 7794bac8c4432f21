/*
 * Small helpers shared by the article and gallery screens: the favourite lookup against the
 * facade's list, the share picture, the read mark, the source line and the retry button.
 */
#include "news/NewsOpening.h"

#include <algorithm>

#include "api/MemFacade.h"
#include "model/SrvNewsData.h"
#include "platform/ui/Button.h"
#include "widgets/ColorExtend.h"
#include "widgets/ReloadButton.h"
#include "widgets/ScreenSize.h"
#include "store/MtSqlInterFace.h"

namespace news_opening {

bool isFavorited(const SrvNewsData& record) {
  auto& favourites = MemFacade::shareInstance().favoritedNewsArr;
  // When the store gives no list, an empty one is kept, so the next call asks the store again.
  if (favourites.empty()) favourites = MtSqlInterFace::shareInstance().getFavoriteNewsData().value_or(MtSqlInterFace::NewsItems{});
  return std::any_of(favourites.begin(), favourites.end(),
                     [&](const auto& entry) { return entry && entry->m_id == record.m_id; });
}

std::string sharePicture(const SrvNewsData& record) {
  // A gallery with an empty imgs list shares no picture, even when imgUrl is set.
  if (record.style == "1") return record.imgs.empty() ? std::string() : record.imgs.front();
  return record.imgUrl;
}

void addReaded(const std::shared_ptr<SrvNewsData>& record) {
  if (MtSqlInterFace::shareInstance().addToReaded(record)) MemFacade::shareInstance().addReaded(*record);
}

std::string sourceLine(const SrvNewsData& record) { return record.source + "  " + record.create_time; }

}  // namespace news_opening

namespace news_opening {

std::shared_ptr<ui::Button> retryButton(std::function<void()> retry) {
  auto button = makeReloadButton(80);
  button->addTarget(
      [retry = std::move(retry)](ui::Control& tapped) {
        const auto keep = tapped.shared_from_this();  // its action still runs
        tapped.removeFromSuperview();
        retry();
      },
      ui::ControlEvent::TouchUpInside);
  return button;
}

}  // namespace news_opening
