#ifndef MOUNDRY_RENDER_GLYPHATLAS_H
#define MOUNDRY_RENDER_GLYPHATLAS_H

#include <FL/gl.h>

// The printable ASCII glyphs of one of the toolkit's GL fonts, rasterised
// once into one texture and then drawn as textured quads: the same pixels
// the toolkit's per-character bitmaps give, in one GL draw a text instead of
// one bitmap a character.
//
// The glyphs are taken from the toolkit's own drawing: each is drawn once
// with gl_draw into a corner of the frame being drawn, read back and the
// corner put back as it was. A glyph is then placed as GL places a bitmap:
// its cell's origin at the floor of the raster position (with Mesa's small
// epsilon), moving on by the glyph's own advance.
//
// An atlas belongs to the GL context it was made in; of() makes one per
// context, font and size, when first asked in that context.
class GlyphAtlas {
public:
    static constexpr int FirstGlyph = 32;  // ' '
    static constexpr int LastGlyph = 126;  // '~'
    static constexpr int GlyphCount = LastGlyph - FirstGlyph + 1;

    // The atlas of the font at this pixel size in the current context, made
    // now if it is not yet. Must be called while GL is set for flat drawing
    // over the view (drawOverView), with the toolkit's gl_font chosen.
    static const GlyphAtlas& of(int font, int size);

    // Whether every byte of the text has a glyph here.
    static bool covers(const char* text, int length);

    // Draws `length` characters (all covered) in the current colour, the
    // first one's origin at (x, y) in the view's pixels, and returns the x
    // where the next one would start.
    float draw(const char* text, int length, float x, float y) const;

    // Glyphs of several texts in one GL draw: the texture and alpha test set
    // once when it is made, and every state it changed (the texture, its
    // binding and mode, the alpha test) put back as it was found when it
    // ends, value by value (pushing GL's texture attributes instead copies
    // the state of every texture unit, which cost more than the glyphs).
    // Nothing but add() may draw while it lives.
    class Drawing {
    public:
        explicit Drawing(const GlyphAtlas& atlas);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

        // As draw() does, within this one draw.
        float add(const char* text, int length, float x, float y);

    private:
        const GlyphAtlas& atlas;
        GLboolean texture2D, alphaTest;
        GLint binding = 0, envMode = GL_MODULATE, alphaFunc = GL_ALWAYS;
        GLfloat alphaRef = 0;
    };

    // How far `draw` moves on over these characters (all covered).
    float width(const char* text, int length) const;

private:
    GlyphAtlas() = default;
    void rasterise(int font, int size);

    GLuint texture = 0;
    int cellWidth = 0, cellHeight = 0;  // every glyph's cell, in pixels
    int originX = 0, originY = 0;       // where a glyph's origin lies in its cell
    int columns = 0;                    // cells per row of the texture
    int textureWidth = 0, textureHeight = 0;
    float advance[GlyphCount] = {};
    // The part of each glyph's cell that has lit pixels, in pixels from the
    // cell's bottom-left corner (empty for a space): only that part is drawn,
    // as the rest of the cell would leave the view as it is anyway.
    struct LitBox {
        int left = 0, bottom = 0, right = 0, top = 0;
    };
    LitBox lit[GlyphCount] = {};
};

#endif
