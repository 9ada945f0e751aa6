// The game drawn with the real pictures and the shipped levels: the board,
// the train and the items stand where the player expects them.
#include <cstring>

#include "gfx/gfx.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
class RealPictures : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        initHeadlessVideo();
        std::strncpy(baseDirectory, NAVRO_GAMEDATA_DIR, sizeof baseDirectory - 1);
        preferences.language = 0;
        ASSERT_TRUE(loadGraphics());
        ASSERT_TRUE(loadLevels(levelPack));
        ASSERT_GT(levelPack.levelCount, 0);
        freshSession(game);
        game.showHelp = 1;
    }
    void TearDown() override {
        destroySpriteBank();
        baseDirectory[0] = '\0';
    }
    // Frames of 16 ms of running play.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            frameClock.previous = frameClock.current;
            frameClock.current += 16;
            game.playTime += 16;
            moveTrain(game, 16, game.playTime);
            renderGame(game);
            game.page = 1 - game.page;
        }
    }
    SDL_Surface* canvas() { return SpriteBank[SPRITE_GAME_CANVAS].frames[0]; }
    // True when the screen shows something else than the still layer.
    bool drawnOver(int x, int y) { return pixelRGB(LogicalScreen, x, y) != pixelRGB(canvas(), x, y); }
};
}  // namespace

TEST_F(RealPictures, EveryShippedLevelShowsItsRailsItemsAndTrain) {
    for (int level = 0; level < levelPack.levelCount; ++level) {
        SCOPED_TRACE(level + 1);
        setUpLevel(game, level);
        redrawAll(game);
        game.playTime = 0;
        play(20);
        const SDL_Surface* backdrop = SpriteBank[SPRITE_GAME_BACKDROP].frames[0];
        for (int cell = 0; cell < CELL_COUNT; ++cell) {
            int x = cell % BOARD_COLUMNS * CELL_SIZE + CELL_SIZE / 2;
            int y = cell / BOARD_COLUMNS * CELL_SIZE + CELL_SIZE / 2;
            int code = game.board[cell];
            if (code >= CELL_WAGON) {
                EXPECT_TRUE(drawnOver(x, y)) << "item on cell " << cell;
            }
            if (code == CELL_EMPTY) {
                // Nothing of the level on an empty cell but the backdrop.
                EXPECT_EQ(pixelRGB(canvas(), x, y), pixelRGB(const_cast<SDL_Surface*>(backdrop), x, y))
                    << "cell " << cell;
            }
        }
        for (int i = 0; i < game.train.elementCount; ++i) {
            const ElementBody& b = game.train.bodies[i];
            if (b.frontX == -10 && b.rearX == -10) {
                continue;  // a wagon just taken, not yet on the kept path
            }
            EXPECT_TRUE(drawnOver((b.frontX + b.rearX) / 2, (b.frontY + b.rearY) / 2)) << "element " << i;
        }
    }
}

TEST_F(RealPictures, APausedFrameShowsThePromptOverTheBoardsCentre) {
    setUpLevel(game, 0);
    redrawAll(game);
    game.paused = 1;
    renderGame(game);
    EXPECT_TRUE(drawnOver(340, 300));
    const FrameInfo& prompt = SpriteBank[SPRITE_WORD_PROMPT].frameInfo[0];
    EXPECT_LE(prompt.width, 680);
    EXPECT_LE(prompt.height, 600);
}
