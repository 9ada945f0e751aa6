// The still layer of a level, drawn once per attempt onto the game canvas:
// the backdrop, the rail pieces, the panel's labels and the level number.
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

namespace {

constexpr int32_t BACKDROP_X = LOGICAL_WIDTH / 2;
constexpr int32_t BACKDROP_Y = LOGICAL_HEIGHT / 2;

struct PanelLabel {
    int32_t y;
    int32_t spriteId;
};
constexpr PanelLabel PANEL_LABELS[] = {
    {PANEL_LEVEL_LABEL_Y, SPRITE_LABEL_LEVEL},
    {PANEL_SCORE_LABEL_Y, SPRITE_LABEL_SCORE},
    {PANEL_EFFECTS_LABEL_Y, SPRITE_LABEL_EFFECTS},
    {PANEL_LIVES_LABEL_Y, SPRITE_LABEL_LIVES},
};
constexpr int32_t LEVEL_NUMBER_Y = 140;

bool isRail(const int32_t board[CELL_COUNT], int32_t cell) { return cell >= 0 && isRailCode(board[cell]); }

}  // namespace

void drawBoard(GameSession& game) {
    // Nothing to draw on before the pictures are loaded.
    if (!bankHasFrame(SPRITE_GAME_CANVAS, 0)) {
        return;
    }
    SDL_Surface* canvas = SpriteBank[SPRITE_GAME_CANVAS].frames[0];
    drawFrame(SpriteBank[SPRITE_GAME_BACKDROP], BACKDROP_X, BACKDROP_Y, 0, canvas);
    for (int32_t cell = 0; cell < CELL_COUNT; ++cell) {
        if (!isRail(game.board, cell)) {
            continue;
        }
        int32_t piece = RAIL_PIECE_BY_MASK[railNeighbourMask(game.board, cell)];
        if (piece != NO_RAIL_PIECE) {
            drawFrame(SpriteBank[SPRITE_RAIL], cellCentreX(cell), cellCentreY(cell), piece, canvas);
        }
    }
    for (const PanelLabel& label : PANEL_LABELS) {
        drawSprite(SIDE_PANEL_X, label.y, label.spriteId, canvas);
    }
    drawNumber(SIDE_PANEL_X, LEVEL_NUMBER_Y, preferences.currentLevel + 1, canvas);
}
