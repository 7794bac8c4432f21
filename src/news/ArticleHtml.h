#pragma once
#include <string>

// The article page as one HTML text, built from the detail record's texts
// by pure functions, so that the screen, the tests and the benchmark build
// the same page.
struct ArticleTexts {
  std::string title;
  std::string source;
  std::string createTime;
  std::string content;  // as the answer gave it
  std::string html;     // as the answer gave it
  int commentCount = 0;
};

// The article's text without "&nbsp;", ideographic spaces and the two
// spellings of a two-character indent that the portal's editor leaves.
std::string cleanArticleContent(std::string content);

// Text for an HTML text or attribute position: & < > " ' escaped.
std::string escapeHtmlText(const std::string& text);

// The linked banner picture's size for a screen width: the width less the
// page's margins, and a fixed aspect of 5.88, both cut toward zero.
int linkedPictureWidth(double screenWidth);
int linkedPictureHeight(double screenWidth);

// The whole page: the style sheet, the escaped title and sub-title line,
// then the cleaned and sanitised content and the sanitised trailing html.
std::string articleHtml(const ArticleTexts& texts, int fontSize, double screenWidth);
