/*
 * Keeps one KeptLayout and builds it again only when isFor fails; the layout is created and
 * released only while a TextLock is held.
 */
#include "platform/graphics/CachedTextLayout.h"

#include "platform/graphics/FontSet.h"
#include "platform/graphics/TextLayout.h"

namespace graphics {

CachedTextLayout::CachedTextLayout() = default;

CachedTextLayout::~CachedTextLayout() {
  if (!kept_) return;
  detail::TextLock lock;
  kept_.reset();
}

Size CachedTextLayout::layout(const AttributedText& text, Size constraint, const TextOptions& options) {
  detail::TextLock lock;
  if (!kept_ || !kept_->isFor(text, constraint, options))
    kept_ = std::make_unique<detail::KeptLayout>(lock.context(), text, constraint, options);
  // The colour is set on every call, so a change of colour reuses the layout instead of rebuilding
  // it.
  kept_->text.color = text.color;
  return kept_->laidOut.size;
}

Size CachedTextLayout::size() const { return kept_ ? kept_->laidOut.size : Size{}; }

}  // namespace graphics
