// The moving layer of one game frame: the train, the junction arrow, the
// items, the crash mark, the help page or the pause picture with its sign,
// the panel and the effect icons.
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {
// Items and icons animate at one frame per 25 ms of play; each cell runs
// 7 frames ahead of the one before it.
constexpr int32_t ITEM_FRAME_MS = 25;
constexpr int32_t ITEM_FRAME_COUNT = ITEM_LOOP_FRAMES;

// Every item's picture holds the whole loop the board shows.
constexpr bool itemPicturesHoldTheLoop() {
    for (const ItemKind& kind : ITEM_KINDS) {
        if (framesDrawnOf(kind.sprite) < ITEM_FRAME_COUNT) {
            return false;
        }
    }
    return true;
}
static_assert(itemPicturesHoldTheLoop(), "an item's picture is drawn as a loop of ITEM_FRAME_COUNT frames");
constexpr int32_t ITEM_FRAME_OFFSET_PER_CELL = 7;

static_assert(BOARD_CENTRE_X == BOARD_COLUMNS * CELL_SIZE / 2 && BOARD_CENTRE_Y == BOARD_ROWS * CELL_SIZE / 2,
              "the waiting prompt stands in the middle of the board");
constexpr int32_t GAP_ICON_X = 715;
constexpr int32_t SPEED_ICON_X = 765;
constexpr int32_t EFFECT_ICON_Y = 295;
// The pause sign stands above the waiting prompt, clear of its place.
constexpr int32_t PAUSE_SIGN_Y = BOARD_CENTRE_Y - 100;
}  // namespace

void renderGame(GameSession& game) {
    DrawList& list = drawLists[game.page];
    Train& train = game.train;
    list.restore(SPRITE_GAME_CANVAS);
    placeAndDrawTrain(train, list);

    if (train.junctionCell != -1 && game.showHelp) {
        list.pushFrame(SPRITE_JUNCTION_ARROW, junctionArrowFrame(game), cellCentreX(train.junctionCell),
                       cellCentreY(train.junctionCell));
    }

    const int32_t phase = game.playTime / ITEM_FRAME_MS;
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        if (const ItemKind* kind = itemKindOf(game.board[cell])) {
            int32_t frame = (phase + ITEM_FRAME_OFFSET_PER_CELL * cell) % ITEM_FRAME_COUNT;
            list.pushFrame(kind->sprite, frame, cellCentreX(cell), cellCentreY(cell));
        }
    }

    if (game.crashSign == SIGN_DEAD_END) {
        list.pushFrame(SPRITE_SIGNS, SIGN_CRASH, game.crashX, game.crashY);
    }
    if (game.crashSign >= 0) {
        list.pushFrame(SPRITE_SIGNS, game.crashSign, game.crashX, game.crashY);
    }
    if (game.helpPage) {
        HelpPiece pieces[HELP_PIECES_MAX];
        const int32_t count = helpPagePieces(presentation == PRESENT_HANDHELD, pieces);
        for (int32_t k = 0; k < count; ++k) {
            list.pushFrame(pieces[k].spriteId, pieces[k].frame, pieces[k].x, pieces[k].y);
        }
    } else if (game.paused) {
        list.push(SPRITE_WORD_PROMPT, BOARD_CENTRE_X, BOARD_CENTRE_Y);
        if (game.pauseSign) {
            list.pushFrame(SPRITE_SIGNS, SIGN_PAUSE, BOARD_CENTRE_X, PAUSE_SIGN_Y);
        }
    }
    list.updatePanel(preferences.lives, preferences.score);

    // Two icons share the box; one alone stands in its middle.
    const int32_t iconFrame = phase % ITEM_FRAME_COUNT;
    const bool gapIcon = preferences.wagonGap < NORMAL_GAP || preferences.wagonGap > NORMAL_GAP;
    const bool speedIcon = preferences.speed > preferences.baseSpeed;
    const bool both = gapIcon && speedIcon;
    if (preferences.wagonGap < NORMAL_GAP) {
        list.pushFrame(SPRITE_ITEM_SHRINK, iconFrame, both ? GAP_ICON_X : SIDE_PANEL_X, EFFECT_ICON_Y);
    } else if (preferences.wagonGap > NORMAL_GAP) {
        list.pushFrame(SPRITE_ITEM_STRETCH, iconFrame, both ? GAP_ICON_X : SIDE_PANEL_X, EFFECT_ICON_Y);
    }
    if (speedIcon) {
        list.pushFrame(SPRITE_ITEM_SPEED, (phase + ITEM_FRAME_OFFSET_PER_CELL) % ITEM_FRAME_COUNT,
                       both ? SPEED_ICON_X : SIDE_PANEL_X, EFFECT_ICON_Y);
    }
}
