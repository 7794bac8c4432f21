#pragma once
#include <string>
#include <string_view>

// The portal's styles cut to a safe list of properties: what shapes text,
// boxes and colours in the page's flow. Nothing is placed out of the flow
// (a position other than static or relative goes), nothing is fetched but
// a picture over http(s), and no function runs other than colours and such
// pictures. What is kept is written anew, so it cannot close the element
// or the rule it stands in; each length in it is brought within a sane
// range (a font size within 200 pixels, other lengths within 10,000, a
// percentage within 1,000), as a font of 100,000 pixels fails to build.

// The declarations of a style attribute ("color: red; position: fixed").
std::string safeDeclarations(std::string_view declarations);
// A style sheet: at-rules go, each rule keeps its safe declarations.
std::string safeStyleSheet(std::string_view css);
