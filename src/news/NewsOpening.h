#pragma once
#include <functional>
#include <memory>
#include <string>

class SrvNewsData;
namespace ui {
class Button;
}

// What the article and the gallery screens do alike when they open a news
// record and when its detail answer arrives.
namespace news_opening {

// Whether the record is among the favourite news; the in-memory list is
// first filled from the store when it is empty, so a favourite kept in an
// earlier run shows at once.
bool isFavorited(const SrvNewsData& record);

// The picture a share carries: a gallery's first list picture, else the
// record's own picture; empty when it has none.
std::string sharePicture(const SrvNewsData& record);

// Stores the read mark, and only once it is stored marks it in memory.
void addReaded(const std::shared_ptr<SrvNewsData>& record);

// The comment page's source line: source and time, two blanks apart.
std::string sourceLine(const SrvNewsData& record);

// The button a failed detail answer leaves on the page; a tap removes it
// and calls the retry.
inline constexpr const char* kRetryTitle = "重新加载";
std::shared_ptr<ui::Button> retryButton(std::function<void()> retry);

}  // namespace news_opening
