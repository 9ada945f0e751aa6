// Graphics: the sprite bank and its blits, free text and numbers drawn with
// the two font sprites, and the two alternating draw lists that redraw only
// what moves.
#pragma once

#include <SDL.h>
#include <cstdint>

#include "gfx/layout.h"
#include "gfx/sprite_table.h"

// Size and hot spot of one frame; the hot spot is the frame pixel that lands
// on the drawing point.
struct FrameInfo {
    int32_t width;
    int32_t height;
    int32_t hotX;
    int32_t hotY;
    int32_t bytesPerPixel;  // 3 opaque, 4 with alpha
};

// The rows of an alpha frame as runs of clear, opaque and translucent
// pixels, which draw it faster onto the 16-bit screen; made the first time
// the frame is drawn there (alpha_runs.cpp).
struct FrameRuns;

// A picture of one or more frames; owns its surfaces, both arrays and the
// runs.
class Sprite {
public:
    int32_t frameCount = 0;
    SDL_Surface** frames = nullptr;
    FrameInfo* frameInfo = nullptr;
    // One entry per frame, null for a frame without runs; null when no
    // frame has any (always the case but for decoded pictures).
    FrameRuns** runs = nullptr;
    // The opaque pixels of every frame's runs, in the screen's layout.
    uint16_t* opaquePixels = nullptr;

    Sprite() = default;
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
};

// The global array of every picture, created by the sprite loader.
extern Sprite* SpriteBank;
extern int32_t spriteCount;

// Creates the bank with `count` empty sprites, releasing any earlier one.
void createSpriteBank(int32_t count);
// Called at shutdown: releases every sprite and destroys the array.
void destroySpriteBank();
// The sprite of the bank with this id, or null when the id names no sprite
// of the bank (or the bank is not loaded yet).
const Sprite* bankSprite(int32_t spriteId);
// True when `frame` is one of the sprite's frames, picture and measures.
bool hasFrame(const Sprite& sprite, int32_t frame);
// The check before drawing a frame that may be missing (a picture not
// loaded yet, a frame number read from a file): true when the bank holds
// sprite spriteId with that frame.
bool bankHasFrame(int32_t spriteId, int32_t frame);

// Draws one frame with its hot spot at (x, y); null target = LogicalScreen.
// A frame the sprite does not have draws nothing and gives -1.
int drawFrame(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* target);
// Frame 0 of SpriteBank[spriteId] at (x, y); nothing for an id outside the
// bank.
void drawSprite(int32_t x, int32_t y, int32_t spriteId, SDL_Surface* target);
// Copies from `source` onto LogicalScreen the rectangle the frame would
// cover if drawn at (x, y); nothing for a frame the sprite does not have.
void restoreFrameArea(const Sprite& sprite, int32_t x, int32_t y, int32_t frame, SDL_Surface* source);
// Copies the rectangle with both corners included (in any order) from
// `source` onto LogicalScreen at the same place.
void restoreRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, SDL_Surface* source);
// A white line of single pixels on LogicalScreen; points outside it are
// skipped.
void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Frees the sprite's surfaces and arrays; frameCount becomes 0.
void releaseSprite(Sprite& sprite);
// Called by the sprite decoder right after it made a frame, while its
// pixels are at hand: the frame's runs, when it has alpha in a layout the
// runs draw (other frames are blitted by SDL). The frame's pixels must not
// change afterwards.
void addFrameRuns(Sprite& sprite, int32_t frame);
// Called by the sprite decoder before it decodes a picture drawn only on
// LogicalScreen: true when its frames with alpha may be kept in their
// 16-bit form alone (the screen is 565 and drawn on by the runs, which
// this SDL blends exactly as the game does), so that the 32-bit frames
// need not be kept.
bool screenFramesApply();
// Called by the sprite decoder, where screenFramesApply allows, instead of
// making the frame's surface: keeps frame `frame` (its measures already in
// frameInfo) only as its runs, its opaque pixels in 565 and its
// translucent ones, made straight from the record's packed R, G, B, A
// rows. False, keeping nothing, when the frame cannot be kept so.
bool addScreenFrame(Sprite& sprite, int32_t frame, const uint8_t* pixels);
// True when the frame is kept in its 16-bit form alone, without surface.
bool isScreenFrame(const Sprite& sprite, int32_t frame);
// Called by the sprite decoder once all of a picture's frames are made:
// gives their runs the room for their opaque pixels. Runs only draw after.
void finishSpriteRuns(Sprite& sprite);
// Called by the picture tests: false draws every frame with SDL_UpperBlit
// and converts every canvas with SDL_BlitSurface.
void enableRunBlits(bool on);

// Called before anything reads LogicalScreen's pixels or draws on it other
// than through the primitives above: on the handheld, which draws only the
// pixels its display shows, the whole 800 x 600 picture is drawn first.
void completeLogicalScreen();
// Called after drawing on LogicalScreen directly (after
// completeLogicalScreen), `area` being what was drawn: the display follows.
void logicalScreenDrawnDirectly(SDL_Rect area);
// Called by the picture tests and the benchmarks: false draws every frame
// whole at 800 x 600 and shrinks it, as the desktop does.
void enableSampledDrawing(bool on);

// Called by the editor and the shutdown when a save failed: draws on
// `target` a crossed-out diskette `size` pixels square centred on (cx, cy),
// a sign without words, made of no picture of the data files.
void drawSaveFailedSign(SDL_Surface* target, int32_t cx, int32_t cy, int32_t size);

// ---------------------------------------------------------------------------
// Text and numbers.

extern const char UPPER_CHARSET[];  // 50 characters, glyph order
extern const char LOWER_CHARSET[];
// Glyph (frame of the font sprite) of each character code, or -1.
extern int32_t GlyphIndex[256];

// Called by the sprite loader before anything is drawn.
void buildGlyphIndex();
// Draws `text` from pen position x with the glyphs' hot spots on line y.
// Codes above 127 have no glyph: they draw nothing and do not move the pen.
void drawText(int32_t x, int32_t y, const char* text, SDL_Surface* target);
// The width used for centring and right alignment; codes above 127 add
// nothing themselves.
int32_t textWidth(const char* text);
// Space and every character with a glyph: what may be typed into a name.
bool isTextChar(int32_t c);
// Draws value (0 or more) in decimal centred on x, hot spots on line y; a
// negative value draws nothing.
void drawNumber(int32_t x, int32_t y, int32_t value, SDL_Surface* target);
// Restores from `source` (null: the game canvas) the box drawNumber covers.
void eraseNumber(int32_t x, int32_t y, int32_t value, SDL_Surface* source);
// The width drawNumber and eraseNumber give the value: its digits and a
// pixel between each two; 0 for a negative value.
int32_t numberWidth(int32_t value);

// ---------------------------------------------------------------------------
// Draw lists.

struct DrawEntry {
    int32_t spriteId;  // LINE_MARK for a line
    int32_t frame;
    int32_t x;
    int32_t y;
    int32_t x2;  // lines only
    int32_t y2;
};

// One picture of the help page, drawn by its hot spot at (x, y).
struct HelpPiece {
    int32_t spriteId;
    int32_t frame;
    int32_t x;
    int32_t y;
};
constexpr int HELP_PIECES_MAX = 80;
// Called by the play loop's drawing and by the editor while the help page
// shows: its pictures in drawing order, the first being its board over the
// game's board; `pad` shows the direction pad instead of the arrow keys and
// the mouse. Returns how many of `out` it filled.
int32_t helpPagePieces(bool pad, HelpPiece out[HELP_PIECES_MAX]);
// The board alone, first of every help page's pieces (the editor's page
// puts its own on it). Returns how many of `out` it filled.
int32_t helpBoardPieces(HelpPiece out[HELP_PIECES_MAX]);

// The largest frame the game draws: a 256-element train (256 elements, 255
// couplings, 254 appearing wagons), 255 items, the junction arrow, the pause
// picture and its sign, the crash mark and the dead end's, two effect icons
// and the help page. Pushes beyond it are refused.
constexpr int DRAW_LIST_CAPACITY = 1024 + 3 + HELP_PIECES_MAX;

struct DrawList {
    int32_t count = 0;
    int32_t livesShown = 0;
    int32_t scoreShown = -1;
    DrawEntry entries[DRAW_LIST_CAPACITY];

    // Copies the whole background canvas onto LogicalScreen and forgets
    // every entry and the panel state.
    void reset(int32_t backgroundId);
    // Puts the background back under every entry, then empties the list.
    void restore(int32_t backgroundId);
    // Draws frame 0 of the sprite on LogicalScreen and remembers it.
    void push(int32_t spriteId, int32_t x, int32_t y);
    // Draws the frame on LogicalScreen and remembers it. A full list, an
    // empty sprite or a frame the sprite lacks is refused: nothing drawn,
    // nothing remembered.
    void pushFrame(int32_t spriteId, int32_t frame, int32_t x, int32_t y);
    // Draws a coupling line and remembers its bounding box; refused when the
    // list is full.
    void pushLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Called by the game rendering once per frame: brings the panel's score
    // and life icons up to date, drawing directly on LogicalScreen. Lives
    // below 0 show no icon, above 10 show ten.
    void updatePanel(int32_t lives, int32_t score);
};

// The two lists, used on alternate frames (the page).
extern DrawList drawLists[2];
