#pragma once
#include "Painter.h"

// Flat icon shapes in the unit square (see Glyph). Those with an outline
// form draw it when solid is false; the others ignore the flag.
namespace glyphs {

void chevronLeft(cairo_t* cr, bool solid);
void shareOut(cairo_t* cr, bool solid);
void megaphone(cairo_t* cr, bool solid);
void newspaper(cairo_t* cr, bool solid);
void person(cairo_t* cr, bool solid);
void star(cairo_t* cr, bool solid);
void speaker1(cairo_t* cr, bool solid);
void speaker2(cairo_t* cr, bool solid);
void speaker3(cairo_t* cr, bool solid);
void microphone(cairo_t* cr, bool solid);
void picture(cairo_t* cr, bool solid);
void videoCamera(cairo_t* cr, bool solid);
void plus(cairo_t* cr, bool solid);
void cross(cairo_t* cr, bool solid);
void check(cairo_t* cr, bool solid);
void pin(cairo_t* cr, bool solid);
void play(cairo_t* cr, bool solid);
void phone(cairo_t* cr, bool solid);
void bubble(cairo_t* cr, bool solid);
void gear(cairo_t* cr, bool solid);
void clock(cairo_t* cr, bool solid);
void pencil(cairo_t* cr, bool solid);
void list(cairo_t* cr, bool solid);
void trash(cairo_t* cr, bool solid);
void gift(cairo_t* cr, bool solid);
void broadcast(cairo_t* cr, bool solid);
void lens(cairo_t* cr, bool solid);

}  // namespace glyphs
