#pragma once
#include <litehtml/litehtml.h>

#include <memory>
#include <string>

#include "platform/pagewire/PageDrawing.h"
#include "platform/pagewire/PagePictures.h"

namespace web {

// What the layout engine asks of the platform for one page: fonts and text
// through the app's pinned fonts, boxes, borders, text and pictures written
// down in a drawing, the sizes of the page's pictures that have arrived,
// and the viewport. Used by the one thread that reads and lays the page
// out, in the page's own process (PageProcess).
class PageContainer final : public litehtml::document_container {
 public:
  PageContainer(std::string pageUrl, PagePictures& pictures);

  void setViewport(int width, int height);
  // Tells the page's pictures where they stand, after a layout.
  void placeImages(const litehtml::element::ptr& root);
  // The drawing the next draw is written in (page pixels); null after it.
  void beginRecording(PageDrawing* drawing);
  void endRecording();

  // The page's address, or its <base> when it names one of the page's own
  // origin.
  const std::string& baseUrl() const { return baseUrl_; }
  const std::string& caption() const { return caption_; }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const litehtml::tchar_t* get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) override;
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t* cursor) override;
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                    const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
  // The engine's own pieces, each run of letters, each space and each
  // Chinese character its own, found without its round trip through wide
  // characters for each piece.
  void split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                  const std::function<void(const litehtml::tchar_t*)>& on_space) override;

 private:
  std::string imageUrl(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const;

  std::string pageUrl_;
  std::string baseUrl_;
  std::string caption_;
  PagePictures& pictures_;
  PageDrawing* drawing_ = nullptr;
  int viewportWidth_ = 0;
  int viewportHeight_ = 0;
};

}  // namespace web
