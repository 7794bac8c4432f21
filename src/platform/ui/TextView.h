#pragma once
#include <memory>
#include <string>

#include "platform/graphics/CachedTextLayout.h"
#include "platform/graphics/Text.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/TextViewDelegate.h"

namespace ui {

// Several lines of typed text that scroll within the view. A tap makes it
// the first responder (when it is editable and its delegate lets editing
// begin), which brings the keyboard up; typing goes through the delegate
// one key at a time, so a change it refuses leaves the text as it was.
// The content grows with the text, measured as it is drawn, and the view
// follows the end of the text while it is typed. A text too long to lay
// out whole shows its end while it can be edited, where the caret is, and
// its start when it is only read.
class TextView : public ScrollView, public KeyInput, public TextStyleHolder {
 public:
  // Room around the text inside the content, as the phone leaves it.
  static constexpr graphics::EdgeInsets kTextInsets{8, 5, 8, 5};

  explicit TextView(const graphics::Rect& frame = {});

  std::string text() const override { return text_; }
  void setText(std::string text);
  // What the view lays out of its text: all of it, or the part that shows
  // (see graphics::shapeableEnd and graphics::shapeablePart).
  const std::string& shownText() const { return shown_; }
  bool isEditable() const { return editable_; }
  // A view that is not editable resigns and takes no typing.
  void setEditable(bool editable);
  bool isEditing() const { return isFirstResponder(); }

  // The text delegate; the scroll view's own stays ScrollView::setDelegate.
  std::weak_ptr<TextViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

  // Typing: a character, or "\n" for the return key.
  void insertText(const std::string& text) override;
  void deleteBackward() override;

  void layoutSubviews() override;
  void draw(graphics::Canvas& canvas, const graphics::Rect& rect) const override;
  // A single-tap recognizer of a view around does not begin on a touch
  // here: the view keeps its taps, as the phone's text view does to place
  // the caret.
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  // A touch is the view's own: it focuses the view and goes no further.
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void touchesCancelled(const TouchSet& touches, const Event& event) override;

 protected:
  // After every change of the text, typed or set; subclasses follow it.
  virtual void textDidChange() {}
  void textStyleDidChange(Part part) override;
  // Where the text sits in the content.
  graphics::Rect textRect() const;
  // The text's height within the width (a trailing line break counts as
  // a line, as the caret then sits on a new one); one line when empty. A
  // view that draws its text otherwise measures it so here, the one
  // measure its content follows.
  virtual double textHeight() const;
  // The text's room: as wide as the view, as tall as the text with its
  // insets.
  void updateContentSize();

 private:
  void replace(TextRange range, const std::string& replacement);
  void changed();
  void scrollToEnd();

  graphics::AttributedText laidOutText() const;

  std::string text_;
  std::string shown_;
  bool editable_ = true;
  // Laid out once for each text, width and style; measured and drawn.
  mutable graphics::CachedTextLayout layout_;
  std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace ui
