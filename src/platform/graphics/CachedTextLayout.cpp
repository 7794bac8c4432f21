#include "platform/graphics/CachedTextLayout.h"

#include "platform/graphics/FontSet.h"
#include "platform/graphics/TextLayout.h"

namespace graphics {

CachedTextLayout::CachedTextLayout() = default;

CachedTextLayout::~CachedTextLayout() = default;

Size CachedTextLayout::layout(const AttributedText& text, Size constraint, const TextOptions& options) {
  PangoContext* context = detail::threadContext();
  if (!kept_ || !kept_->isFor(context, text, constraint, options))
    kept_ = std::make_unique<detail::KeptLayout>(context, text, constraint, options);
  kept_->text.color = text.color;
  return kept_->laidOut.size;
}

Size CachedTextLayout::size() const { return kept_ ? kept_->laidOut.size : Size{}; }

}  // namespace graphics
