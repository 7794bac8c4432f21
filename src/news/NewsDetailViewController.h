#pragma once
#include "news/NewsItemViewController.h"

// The HTML article screen.
class NewsDetailViewController : public NewsItemViewController {};
