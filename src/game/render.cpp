// The moving layer of one game frame: the train, the junction arrow, the
// items, the pause picture, the panel and the effect icons.
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {
// Items and icons animate at one frame per 25 ms of play; each cell runs
// 7 frames ahead of the one before it.
constexpr int32_t ITEM_FRAME_MS = 25;
constexpr int32_t ITEM_FRAME_COUNT = 50;
constexpr int32_t ITEM_FRAME_OFFSET_PER_CELL = 7;

static_assert(BOARD_CENTRE_X == BOARD_COLUMNS * CELL_SIZE / 2 && BOARD_CENTRE_Y == BOARD_ROWS * CELL_SIZE / 2,
              "the waiting prompt stands in the middle of the board");
constexpr int32_t GAP_ICON_X = 715;
constexpr int32_t SPEED_ICON_X = 765;
constexpr int32_t EFFECT_ICON_Y = 295;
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

    if (game.paused) {
        list.push(SPRITE_WORD_PROMPT, BOARD_CENTRE_X, BOARD_CENTRE_Y);
    }
    list.updatePanel(preferences.lives, preferences.score);

    const int32_t iconFrame = phase % ITEM_FRAME_COUNT;
    if (preferences.wagonGap < NORMAL_GAP) {
        list.pushFrame(SPRITE_ITEM_SHRINK, iconFrame, GAP_ICON_X, EFFECT_ICON_Y);
    } else if (preferences.wagonGap > NORMAL_GAP) {
        list.pushFrame(SPRITE_ITEM_STRETCH, iconFrame, GAP_ICON_X, EFFECT_ICON_Y);
    }
    if (preferences.speed > preferences.baseSpeed) {
        list.pushFrame(SPRITE_ITEM_SPEED, (phase + ITEM_FRAME_OFFSET_PER_CELL) % ITEM_FRAME_COUNT, SPEED_ICON_X,
                       EFFECT_ICON_Y);
    }
}
