/*
 * Builds the article page's HTML in one chain of string joins: the fixed style sheet, then a
 * paragraph rule carrying the reader's font size and a banner rule sized from the screen width,
 * then the body. The title, source and time are escaped, because they are plain text. The content
 * and the trailing html carry markup that has to keep working. For that reason they are not
 * escaped; instead the content is stripped of editor spacing and both go through
 * sanitizeHtmlFragment.
 */
#include "news/ArticleHtml.h"

#include "news/HtmlSanitizer.h"
#include "platform/foundation/Text.h"

namespace {

// Taken off the screen width to get the linked banner picture's width.
constexpr double kPageMargins = 30;
// Width over height of the linked banner: on a 375-wide screen the picture is 345 by 58 (345 /
// 5.88 = 58.67, cut to 58).
constexpr double kBannerAspect = 5.88;

// Rules that are the same for every article; the paragraph font size and the banner picture size
// are added after this text in articleHtml.
const char* const kStyleSheet =
    "body,h1,h2,h3,h4,h5,h6,hr,p,blockquote,dl,dt,dd,ul,ol,li,pre,fieldset,lengend,button,input,textarea,th,td"
    "{margin:0;padding:0;}"
    "html{-webkit-text-size-adjust:100%;}"
    "*{padding:0;margin:0;-webkit-tap-highlight-color:rgba(0,0,0,0);}"
    "body{font:14px/1 \"华文细黑\",\"黑体\",helvetica,sans-serif;background:#ffffff;}"
    "ul,li,dt,dd,dl{list-style:none;}"
    "a,a:hover{text-decoration:none;}"
    "button,input[type=button]{border:0;}"
    ".clearfix{display:block;zoom:1;}"
    ".clearfix:after{clear:both;content:\"\";display:table;height:0;visibility:hidden;}"
    "input[type=text],textarea,div{box-sizing:border-box;}"
    ".wrap{padding:16px;}"
    ".wrap .title{padding:10px 0;font-size:26px;color:#000;line-height:125%;font-weight:bolder;}"
    ".wrap .sub_title{padding:10px 0;font-size:12px;color:#717171;border-bottom:1px solid #d2d2d2;}"
    ".wrap .content{padding:10px 0;}";

}  // namespace

std::string cleanArticleContent(std::string content) {
  // Each pattern is removed wherever it occurs, in this order, from the copy taken by value, so
  // the caller's text is unchanged.
  for (const char* gone : {"&nbsp;", "\u3000", "text-indent:2em;", "TEXT-INDENT: 2em"}) {
    content = foundation::replaceAll(content, gone, "");
  }
  return content;
}

std::string escapeHtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte. No byte of a multi-byte UTF-8 character equals one of these ASCII
  // characters, so Chinese text passes through unchanged.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// For a 320-wide screen: 320 - 30 = 290.
int linkedPictureWidth(double screenWidth) { return static_cast<int>(screenWidth - kPageMargins); }

// Same width, then divided: for a 320-wide screen, 290 / 5.88 = 49.3, cut to 49.
int linkedPictureHeight(double screenWidth) { return static_cast<int>((screenWidth - kPageMargins) / kBannerAspect); }

std::string articleHtml(const ArticleTexts& texts, int fontSize, double screenWidth) {
  const std::string size = std::to_string(fontSize);
  // Source, time and count are joined by two non-breaking spaces; source S, time T and 12 comments
  // give S&nbsp;&nbsp;T&nbsp;&nbsp;12评.
  const std::string subTitle = escapeHtmlText(texts.source) + "&nbsp;&nbsp;" + escapeHtmlText(texts.createTime) +
                               "&nbsp;&nbsp;" + std::to_string(texts.commentCount) + "评";
  // The cleaned content opens inside a <p> of .content, so it takes the reader's font size. The
  // trailing html comes after .wrap closes, so it sits outside that div's padding.
  return "<!DOCTYPE html><html lang=\"en\"><head>"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, minimum-scale=1.0, "
         "maximum-scale=1.0, user-scalable=no\">"
         "<meta name=\"format-detection\" content=\"telephone=no\">"
         "<meta charset=\"UTF-8\"><title>Document</title><style>" +
         std::string(kStyleSheet) +
         ".wrap .content p{width:100%;color:#212121;word-wrap:break-word;word-break:normal;line-height:165%;"
         "letter-spacing:0px;margin-bottom:25px;font-size:" +
         size +
         "px;}"
         ".wrap .content p img{width:100%;margin:0 auto;}"
         ".wrap .content div{width:100%;margin:0 auto;}"
         ".wrap .content div a img{width:" +
         std::to_string(linkedPictureWidth(screenWidth)) + "px;height:" +
         std::to_string(linkedPictureHeight(screenWidth)) +
         "px;margin:0 auto;}"
         "</style></head><body><div class=\"wrap\"><div class=\"title\">" +
         escapeHtmlText(texts.title) + "</div><div class=\"sub_title\">" + subTitle +
         "</div><div class=\"content\"><p>" + sanitizeHtmlFragment(cleanArticleContent(texts.content)) +
         "</p></div></div>" + sanitizeHtmlFragment(texts.html) + "</body></html>";
}
