#pragma once

namespace web {

// The defaults every page starts from (the layout engine ships none): which
// elements are blocks, the margins of headings, paragraphs and lists, and
// the elements that never show (scripts among them, which never run).
const char* masterStyleSheet();

}  // namespace web
