#pragma once
#include "news/NewsItemViewController.h"

// The photo-gallery screen.
class LanternViewController : public NewsItemViewController {};
