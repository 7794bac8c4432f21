#pragma once
#include <memory>
#include <string>

#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"

// What a picture not there shows in the app's lists, and in its pages.
graphics::Image listPlaceholder();

// A row's thumbnail from its address, or the placeholder with any earlier
// load dropped, so a reused row never shows the last row's picture.
void fillListThumbnail(const std::shared_ptr<ui::ImageView>& view, const std::string& url);
