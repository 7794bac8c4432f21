#pragma once
#include <optional>
#include <string>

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
//   tablehtml  the HTML is tables whose cells span 99,999,999 and a
//              million columns, and a table of 3,000 rows beside a row of
//              3,000 cells, then "表格之后"
//   floodhtml  the HTML is 20,000 pictures (some 900 KB), each of an
//              address of its own, then "图片之后"
//   mathhtml   the HTML hides a picture of {base}outside/mark.png in a
//              style under math, then "数学之后" and a picture of its own
//              ({base}media/banner.png?math)
//   longlist   each outermost list of entries in a JSON answer grows to
//              10,000
// Nothing for another kind.
std::optional<ScriptedAnswer> hostileAnswer(const std::string& kind);

}  // namespace portalsim
