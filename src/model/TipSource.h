#pragma once

// Where a tip page was opened from. It picks the portal path that answers
// the tip (the reader's own tips and search hits have their own) and
// whether the page offers the favourite.
enum class TipSource {
  TipsList,    // the tips tab's list and headline strip
  Search,      // a tip search's hit
  MyTips,      // the reader's own tips (我的报料)
  Push,        // a push, or anything else that names the tip by its id
  Favourites,  // the reader's favourites
  MyComments,  // a comment of the reader's on a tip
};
