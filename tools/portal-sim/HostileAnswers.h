#pragma once
#include <optional>
#include <string>
#include <vector>

#include "portal-sim/PortalSim.h"

namespace portalsim {

// The simulator's own answer bent into what a hostile portal could send,
// for the failure kinds that need the answer's own shape:
//   deephtml   the HTML (a page, or the HTML texts of a JSON answer) is
//              90,000 nested elements (just under a megabyte), then a
//              link "深处之后"
//   errorhtml  the HTML is 20,000 unclosed <b>, a parse error each
//   pictureshtml the HTML is 20,000 elements (some 500 KB) of words, with
//              a picture of an address of its own every 400 (50 in all),
//              so that a page shown takes pictures in one after another
//   hugefont   the HTML is a paragraph in a font of 100,000 pixels, then
//              one in the page's own
//   tablehtml  the HTML is tables whose cells span 99,999,999 and a
//              million columns, and a table of 3,000 rows beside a row of
//              3,000 cells, then "表格之后"
//   tablenest  the HTML is tables nested 1,000 deep, each in the one cell
//              of the one above (some 33 KB), then a link "嵌套表格之后"
//   floodhtml  the HTML is 20,000 pictures (some 900 KB), each of an
//              address of its own, then "图片之后"
//   mathhtml   the HTML hides a picture of {base}outside/mark.png in a
//              style under math, then "数学之后" and a picture of its own
//              ({base}media/banner.png?math)
//   svgtablehtml the HTML is table row groups (tbody, thead, tfoot) nested
//              16 deep under svg and again under math, then a link
//              "行组之后"
//   classhtml  the HTML's style sheet makes tables of a class "t!x" and an
//              id "t/x", and elements of each nest 16 deep, then a link
//              "类名之后"
//   bracehtml  the HTML's style sheet makes tables of a class "t" in a
//              rule with a block opened inside it ".t{display:table;x{}",
//              and elements of it nest 16 deep, then a link "括号之后"
//   svgstylehtml a style sheet inside svg makes tables of a class "t", with
//              a background picture of {base}outside/back.png, and
//              elements of it nest 16 deep, then a link "图形样式之后"
//   descendanthtml one rule ".x div div div div div" over 100 nested divs,
//              then a link "后代之后"
//   siblinghtml one rule ".x ~ p ~ p ~ p" over 500 paragraphs (some 5 KB),
//              then a link "兄弟之后"
//   floathtml  the HTML is 20,000 floats side by side (some 860 KB), then
//              a link "浮动之后"
//   ruleshtml  the HTML's style sheet is 20,000 rules of a class no
//              element has over a div, over 200 nested divs (some 670 KB),
//              then a link "规则之后"
//   romanhtml  the HTML's style sheet numbers list items in lower-case
//              Roman numerals, over 20 lists of ten items that start at
//              1,999,999,999 (some 3.6 KB), then a link "罗马数字之后"
//   densehtml  the HTML is 7,200 Chinese characters at 8 pixels, each
//              another (some 21 KB), more than a frame draws of a screen,
//              then a link "密字之后"
//   widehtml   the HTML's lines cannot break: an address of 3,000
//              characters in a paragraph, a 5 KB line of <pre>, and a
//              table cell of 2,000 characters, then a link "宽行之后"
//   photoshtml the HTML is 150 camera photos at the page's width
//              (style="width:100%"), each of an address of its own
//              ({base}media/photo.jpg?n=<i>, which the picture kind
//              photojpeg answers) under a line of words, then a link
//              "照片之后"
//   gifshtml   the HTML is 8 animated pictures at the page's width, each
//              of an address of its own ({base}media/anim.gif?n=<i>, which
//              the picture kind animgif answers) under a line of words,
//              then a link "动图之后"
//   badbytehtml a page (only: a JSON answer stays as it is) of three
//              paragraphs, each a link, with one 0xFF byte in the second,
//              served as text/html with no charset
//   gbkhtml    a page (likewise) in GBK, whose meta says so, served as
//              text/html; charset=utf-8: three paragraphs of Chinese, each
//              with a link of ASCII
//   cuthtml    a page (likewise) of three paragraphs of Chinese prose in
//              UTF-8, each a link, one character of the second (乘) cut
//              to its first two bytes, served as text/html with no charset
//              and no meta
//   strayhtml  a page (likewise) of three short paragraphs of Chinese in
//              UTF-8, each a link with a 0xFF byte after its first
//              character, seven characters to three such bytes, served as
//              text/html with no charset and no meta
//   longlist   each outermost list of entries in a JSON answer grows to
//              10,000
//   longsections each outermost list of entries that hold lists of
//              entries (a topic's sections, the headline list's) grows to
//              8 entries, each list of entries inside them to 250, and
//              every picture of those entries is {base}media/entry_480.jpg
//              (480 × 360) at an address of its own (?n=0, 1, …)
//   wrongtypes each member of each entry of those lists is of a kind the
//              portal never sends there: a text or a number becomes an
//              object holding it, an object or a list a number, anything
//              else a list
//   bigpictures each address of a picture of the simulator's in a JSON
//              answer, at any depth, becomes one of its own ("?big=" and a
//              number no other answer gave), and a picture's answer (the
//              kind scripted for the pictures' path too) a photo of about
//              1 MB (PictureBombs.h)
//   badids     the "id" members of a JSON answer, at any depth, are in
//              turn null, an object holding the id, and the id as it was
//   biggallery each gallery's photo list ("media", at any depth) of a JSON
//              answer is 100 photos, captioned "第1张：…" on, each at an
//              address of its own ({base}media/large/1.jpg on) that the
//              simulator answers with a 1600 × 1200 JPEG (LargePhotos.h)
//   longtext, hugetext, cjktext, tagtext, accenttext, markstext,
//   emojitext, rtltext
//              the titles, then the contents and descriptions, then the
//              names of a JSON answer become a long text (as many as fit
//              in 6 MB): 100,000 or 2,000,000 "x", 100,000 Chinese
//              characters, 20,000 "<b>" then two characters, 30,000
//              characters with eight accents each, 100,000 combining
//              accents, 50,000 four-person emoji each joined to the next,
//              or 100,000 right-to-left overrides, these last three
//              followed by two characters
// Nothing for another kind.
std::optional<ScriptedAnswer> hostileAnswer(const std::string& kind);
// The HTML of a kind of HTML above, deephtml to gifshtml, with "{base}"
// standing for the simulator's address; nothing for another kind.
std::optional<std::string> hostileHtml(const std::string& kind);
// Every kind above, in this order.
std::vector<std::string> hostileKinds();

// The kinds of long text (longtext and the rest), and the text of each.
std::vector<std::string> longTextKinds();
std::optional<std::string> longText(const std::string& kind);

}  // namespace portalsim
