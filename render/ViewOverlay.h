#ifndef MOUNDRY_RENDER_VIEWOVERLAY_H
#define MOUNDRY_RENDER_VIEWOVERLAY_H

#include <functional>
#include <vector>

// Drawing over the finished picture of a GL view, in the view's pixels.

// A text's box over the view, in the view's pixels: its lower left corner
// and its size.
struct LabelBox {
    float x, y, width, height;
};

// The texts a feature wrote over the view in the draw pass under way (the
// reach envelopes' labels), shared through the host, so that the texts a
// later feature writes (the clearance's) keep clear of them.
struct WrittenTexts {
    std::vector<LabelBox> boxes;
};

// Runs `draw` with GL set for flat drawing over a view of this size: x and y
// in pixels from the bottom-left corner, no lighting, depth, stencil or
// texture. Every state GL had before is put back afterwards, so the view's
// own drawing is not affected.
void drawOverView(int width, int height, const std::function<void()>& draw);

// Fills the box from (x0, y0) to (x1, y1) in the view's pixels with
// `colour` (red, green, blue) at `alpha` over what is drawn there: the
// pixels glColor4f(colour, alpha) gives with GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA blending, alpha included. It hands GL the colour
// already multiplied by its alpha, rounded as GL's 8-bit blending rounds it,
// and the alpha as the blend's constant, which leaves the software GL one
// product a pixel instead of three (a third less work on a band across the
// view). Leaves blending off.
void fillSeeThroughBox(float x0, float y0, float x1, float y1, const float colour[3], float alpha);

// Chooses the toolkit's GL font (an Fl_Font and a pixel size) for
// drawWords. Making the font's glyph lists, the toolkit leaves GL's error
// flag at out-of-memory for glyphs the X font lacks, though the text draws:
// the flag is cleared, so it does not seem to come from the view's drawing.
void chooseOverlayFont(int font, int size);

// Draws the text from (x, y) word by word, and returns the x where it ends.
// The toolkit's GL font draws a space as nothing, so each word starts where
// the last one left GL's raster position (the GL font's own advance), half an
// "n" on. The glyphs come from the font's GlyphAtlas, made on first use; a
// word with a character the atlas lacks, and any text in GL's feedback or
// selection mode, is drawn by the toolkit's own per-character bitmaps.
float drawWords(const char* text, float x, float y);

// A text for the drawWords below: its first character's origin at (x, y),
// in its own colour (red, green, blue) when it has one.
struct PlacedWords {
    const char* text;
    float x, y;
    const float* colour = nullptr;
};

// Draws each text as drawWords(text, x, y) does, in their order, each in
// its colour or else the current one; when the atlas covers every one of
// them whole, their glyphs go to GL in one draw (each draw of a text sets
// GL's texture state up and back again, which costs the software GL more
// than a text's glyphs).
void drawWords(const std::vector<PlacedWords>& texts);

// How wide drawWords draws the text in the font chosen last: from its x to
// the x it returns. Called where drawWords may be (inside drawOverView).
float wordsWidth(const char* text);

#endif
