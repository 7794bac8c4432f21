/*
 * Returns the default style sheet as one raw string literal with static storage, so the pointer
 * stays valid for the life of the program. The sheet gives display types to block, list, table and
 * form elements, and hides head-only elements and scripts with display: none. It also sets the
 * default margins, font sizes and weights of headings, paragraphs and lists. MeasuredBoxes reads
 * it through readSheet, so each rule must stay in a form that reader keeps. The table, table-* and
 * inline-block displays here mark their tags as possible measured boxes or table parts.
 */
#include "platform/html/MasterStyleSheet.h"

namespace web {

const char* masterStyleSheet() {
  // The )css( delimiter lets the sheet hold quotes and parentheses without escapes.
  return R"css(
html { display: block; }
head, script, style, title, meta, link, base, template, noscript { display: none; }
body { display: block; margin: 8px; }
div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, address, center, form,
fieldset, header, footer, section, article, aside, nav, main, figure, figcaption, hr { display: block; }
p, blockquote, dl, figure { margin-top: 1em; margin-bottom: 1em; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
ul, ol { margin: 1em 0; padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
dd { margin-left: 40px; }
b, strong { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: smaller; }
big { font-size: larger; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
center { text-align: center; }
a:link { color: #0000ee; text-decoration: underline; }
pre, code, kbd, samp, tt { font-family: monospace; }
pre { white-space: pre; margin: 1em 0; }
br { display: block; }
hr { border: 1px inset #808080; margin: 0.5em auto; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
caption { display: table-caption; text-align: center; }
button, input, select, textarea { display: inline-block; }
)css";
}

}  // namespace web
