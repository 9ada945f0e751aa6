// Every picture of the game, one row each: its SpriteId, its name, the
// frames the generator makes and the frames the game draws, and the file
// that holds it. The game, the picture generator, the level checker and the
// tests all read this table; plain numbers only, so that the asset builders
// can include it without SDL.
#pragma once

#include <cstdint>

#include "gfx/layout.h"

// The numbering of every picture of the game: a picture's place in the bank,
// and the order of the records of the file that holds it.
enum SpriteId : int32_t {
    SPRITE_LOCOMOTIVE,
    SPRITE_TENDER,
    SPRITE_WAGON_FIRST,  // the four kinds of wagon
    SPRITE_WAGON_SECOND,
    SPRITE_WAGON_THIRD,
    SPRITE_WAGON_LAST,
    SPRITE_ITEM_WAGON,
    SPRITE_ITEM_STRETCH,
    SPRITE_ITEM_SHRINK,
    SPRITE_ITEM_SPEED,
    SPRITE_ITEM_LIFE,
    SPRITE_APPEAR,
    SPRITE_LIFE_ICON,
    SPRITE_RAIL,
    SPRITE_JUNCTION_ARROW,
    SPRITE_FONT,
    SPRITE_DIGITS,
    SPRITE_TITLE,
    SPRITE_MENU_FOOTER,
    SPRITE_DECORATION,
    SPRITE_POINTER,
    SPRITE_ARROW_LEFT,
    SPRITE_ARROW_RIGHT,
    SPRITE_ARROW_BUTTONS,
    SPRITE_ICON_LANGUAGE,
    SPRITE_ICON_MUSIC,
    SPRITE_ICON_EFFECTS,
    SPRITE_FULLSCREEN_LEFT,
    SPRITE_FULLSCREEN_RIGHT,
    SPRITE_OPTIONS_PICTURE,
    SPRITE_OPTIONS_PANEL,
    SPRITE_MENU_PANEL,
    SPRITE_SIGNS,    // one frame per SignFrame (gfx/layout.h)
    SPRITE_SPARE_B,  // loaded, never drawn
    SPRITE_MENU_BACKDROP,
    SPRITE_GAME_BACKDROP,
    SPRITE_GAME_CANVAS,
    SPRITE_MENU_CANVAS,
    LINE_MARK,
    SPRITE_LOADING,
    // Word pictures of the current language.
    SPRITE_LABEL_LEVEL,
    SPRITE_LABEL_LIVES,
    SPRITE_LABEL_EFFECTS,
    SPRITE_LABEL_SCORE,
    SPRITE_WORD_PROMPT,
    SPRITE_WORD_RESUME,
    SPRITE_WORD_OPTIONS,
    SPRITE_WORD_END_GAME,
    SPRITE_WORD_PLAY,
    SPRITE_WORD_SCORES,
    SPRITE_WORD_SCORE_TITLE,
    SPRITE_WORD_QUIT,
    SPRITE_WORD_FIRST_LEVEL,
    SPRITE_WORD_CHOSEN_LEVEL,
    SPRITE_WORD_BACK,
    SPRITE_WORD_EASY,
    SPRITE_WORD_MEDIUM,
    SPRITE_WORD_HARD,
    SPRITE_LANGUAGE_NAMES,  // onward: one name picture per language, the bank's last
};

// Where a picture comes from.
enum PictureSource : uint8_t {
    IN_SPRITE_FILE,     // "sprites.dat", records in SpriteId order
    IN_LANGUAGE_INDEX,  // "language.dat", after the language names
    IN_WORD_FILE,       // each language's own file, records in SpriteId order
    MADE_BY_GAME,       // made at load time, or no picture at all (the line mark)
};

struct PictureKind {
    SpriteId id;
    // How the tools name it; for a word picture, its key in the word table
    // (assets/pictures/words.txt).
    const char* name;
    int32_t framesMade;   // by the picture generator
    int32_t framesDrawn;  // the fewest a loaded picture may hold: the frames the game draws
    PictureSource source;
    // Drawn only on LogicalScreen, never on a canvas: the sprite decoder may
    // keep such a picture in the screen's 16-bit form alone.
    bool onlyOnScreen;
};

// A train element: 40 frames per heading along an axis, then 160 turning.
constexpr int32_t TRAIN_ELEMENT_FRAMES = 4 * 40 + 160;
// The items and a new wagon's appearance loop over 50 frames, one per step of
// the appearance counter.
constexpr int32_t ITEM_LOOP_FRAMES = 50;

constexpr PictureKind PICTURE_KINDS[] = {
    {SPRITE_LOCOMOTIVE, "locomotive", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_TENDER, "tender", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_WAGON_FIRST, "wagon 1", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_WAGON_SECOND, "wagon 2", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_WAGON_THIRD, "wagon 3", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_WAGON_LAST, "wagon 4", TRAIN_ELEMENT_FRAMES, TRAIN_ELEMENT_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_ITEM_WAGON, "wagon item", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_ITEM_STRETCH, "stretch item", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_ITEM_SHRINK, "shrink item", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_ITEM_SPEED, "speed item", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_ITEM_LIFE, "life item", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_APPEAR, "appearance", ITEM_LOOP_FRAMES, ITEM_LOOP_FRAMES, IN_SPRITE_FILE, true},
    {SPRITE_LIFE_ICON, "life icon", 1, 1, IN_SPRITE_FILE, true},
    // One piece per pair of open sides or more (RAIL_PIECE_BY_MASK).
    {SPRITE_RAIL, "rail", 11, 11, IN_SPRITE_FILE, false},
    // Three turns from each of four sides.
    {SPRITE_JUNCTION_ARROW, "junction arrow", 12, 12, IN_SPRITE_FILE, true},
    {SPRITE_FONT, "font", 50, 50, IN_SPRITE_FILE, false},
    {SPRITE_DIGITS, "digits", 10, 10, IN_SPRITE_FILE, false},
    {SPRITE_TITLE, "title", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_MENU_FOOTER, "menu footer", 1, 1, IN_SPRITE_FILE, false},
    // The editor offers as many decorations as the picture holds.
    {SPRITE_DECORATION, "decorations", 16, 1, IN_SPRITE_FILE, true},
    {SPRITE_POINTER, "pointer", 20, 20, IN_SPRITE_FILE, true},
    {SPRITE_ARROW_LEFT, "left arrow", 20, 20, IN_SPRITE_FILE, true},
    {SPRITE_ARROW_RIGHT, "right arrow", 20, 20, IN_SPRITE_FILE, true},
    // Left and right, each in three states.
    {SPRITE_ARROW_BUTTONS, "arrow buttons", 6, 6, IN_SPRITE_FILE, false},
    {SPRITE_ICON_LANGUAGE, "language icon", 50, 50, IN_SPRITE_FILE, true},
    {SPRITE_ICON_MUSIC, "music icon", 25, 25, IN_SPRITE_FILE, true},
    {SPRITE_ICON_EFFECTS, "effects icon", 25, 25, IN_SPRITE_FILE, true},
    {SPRITE_FULLSCREEN_LEFT, "full screen", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_FULLSCREEN_RIGHT, "window", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_OPTIONS_PICTURE, "options picture", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_OPTIONS_PANEL, "options panel", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_MENU_PANEL, "menu panel", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_SIGNS, "signs", SIGN_FRAME_COUNT, SIGN_FRAME_COUNT, IN_SPRITE_FILE, false},
    {SPRITE_SPARE_B, "spare", 1, 0, IN_SPRITE_FILE, false},
    {SPRITE_MENU_BACKDROP, "menu backdrop", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_GAME_BACKDROP, "game backdrop", 1, 1, IN_SPRITE_FILE, false},
    {SPRITE_GAME_CANVAS, "game canvas", 0, 0, MADE_BY_GAME, false},
    {SPRITE_MENU_CANVAS, "menu canvas", 0, 0, MADE_BY_GAME, false},
    {LINE_MARK, "line mark", 0, 0, MADE_BY_GAME, false},
    // Shown while the rest loads: only its first frame must be there.
    {SPRITE_LOADING, "loading", 24, 1, IN_LANGUAGE_INDEX, true},
    {SPRITE_LABEL_LEVEL, "level", 1, 1, IN_WORD_FILE, false},
    {SPRITE_LABEL_LIVES, "lives", 1, 1, IN_WORD_FILE, false},
    {SPRITE_LABEL_EFFECTS, "effects", 1, 1, IN_WORD_FILE, false},
    {SPRITE_LABEL_SCORE, "score", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_PROMPT, "prompt", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_RESUME, "resume", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_OPTIONS, "options", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_END_GAME, "end_game", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_PLAY, "play", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_SCORES, "best_scores", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_SCORE_TITLE, "score_title", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_QUIT, "quit", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_FIRST_LEVEL, "from_start", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_CHOSEN_LEVEL, "from_level", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_BACK, "back", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_EASY, "easy", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_MEDIUM, "medium", 1, 1, IN_WORD_FILE, false},
    {SPRITE_WORD_HARD, "hard", 1, 1, IN_WORD_FILE, false},
};
constexpr int32_t PICTURE_KIND_COUNT = sizeof PICTURE_KINDS / sizeof PICTURE_KINDS[0];

// Row k is SpriteId k, and every SpriteId before the language names has its
// row: a new row can neither take another's number nor leave one unused.
constexpr bool picturesFollowTheSpriteIds() {
    for (int32_t k = 0; k < PICTURE_KIND_COUNT; ++k) {
        if (PICTURE_KINDS[k].id != k) {
            return false;
        }
    }
    return PICTURE_KIND_COUNT == SPRITE_LANGUAGE_NAMES;
}
static_assert(picturesFollowTheSpriteIds(), "one row per SpriteId, in SpriteId order");

constexpr int32_t picturesIn(PictureSource source) {
    int32_t n = 0;
    for (const PictureKind& kind : PICTURE_KINDS) {
        n += kind.source == source ? 1 : 0;
    }
    return n;
}

// Records in "sprites.dat" and in each language's word file.
constexpr int SPRITE_FILE_COUNT = picturesIn(IN_SPRITE_FILE);
constexpr int LANGUAGE_SPRITE_COUNT = picturesIn(IN_WORD_FILE);

// The SpriteId of record `record` (from 0) of the file `source` names, or -1.
constexpr int32_t spriteOfRecord(PictureSource source, int32_t record) {
    for (const PictureKind& kind : PICTURE_KINDS) {
        if (kind.source == source && record-- == 0) {
            return kind.id;
        }
    }
    return -1;
}

// The word pictures are one run, the last rows before the language names,
// so that the bank's word pictures are replaced as one when the language
// changes.
constexpr int32_t FIRST_WORD_SPRITE = spriteOfRecord(IN_WORD_FILE, 0);
static_assert(FIRST_WORD_SPRITE + LANGUAGE_SPRITE_COUNT == SPRITE_LANGUAGE_NAMES &&
                  spriteOfRecord(IN_WORD_FILE, LANGUAGE_SPRITE_COUNT - 1) == SPRITE_LANGUAGE_NAMES - 1,
              "the word pictures come last, one after the other");

// The language index holds the loading animation alone after the names.
static_assert(picturesIn(IN_LANGUAGE_INDEX) == 1 && spriteOfRecord(IN_LANGUAGE_INDEX, 0) == SPRITE_LOADING,
              "the loading animation is the language index's one picture");

// The pictures the game draws only on LogicalScreen, never on a canvas: the
// train, the items and a new wagon's appearance (most of the pixels of
// "sprites.dat"), and the life icon, the junction arrow, the editor's
// decorations, the pointer, the selection arrows, the options' icons and
// the loading animation.
constexpr bool drawnOnlyOnScreen(int32_t spriteId) {
    return spriteId >= 0 && spriteId < PICTURE_KIND_COUNT && PICTURE_KINDS[spriteId].onlyOnScreen;
}

// The frames the game draws of picture spriteId: a file whose pictures hold
// fewer cannot be used. A language's name shows one.
constexpr int32_t framesDrawnOf(int32_t spriteId) {
    return spriteId >= 0 && spriteId < PICTURE_KIND_COUNT ? PICTURE_KINDS[spriteId].framesDrawn : 1;
}
