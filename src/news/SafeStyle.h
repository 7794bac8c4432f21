#pragma once
#include <optional>

#include "platform/html/CssSheet.h"

// The portal's styles cut to a safe list of properties: what shapes text,
// boxes and colours in the page's flow. Nothing is placed out of the flow
// (a position other than static or relative goes), nothing is fetched but
// a picture over http(s), and no function runs other than colours and such
// pictures. What is kept is written anew from the page's reading of it
// (web::css), so it cannot close the element or the rule it stands in;
// each length in it is brought within a sane
// range (a font size within 200 pixels, other lengths within 10,000, a
// percentage within 1,000), as a font of 100,000 pixels fails to build.

// A declaration of a style sheet's rule or of a style attribute, as read:
// kept, with its lengths in range, or nothing.
std::optional<web::css::Declaration> safeDeclaration(web::css::Declaration declaration);
