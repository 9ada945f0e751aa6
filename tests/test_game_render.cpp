// The game's pictures: the board canvas of a level and the moving layer of
// each frame, drawn with the test sprite bank's plain colours.
#include "gfx/gfx.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
// Fixture for tests that read results in two ways: the colour of a pixel, which identifies sprite
// and frame because the test bank is plain coloured, and the entries that renderGame leaves in a
// draw list.
class Render : public ::testing::Test {
protected:
    GameSession game;
    void SetUp() override {
        installTestSpriteBank();
        freshSession(game);
        levelPack.levelCount = 0;
        // The lists are globals that outlive a test, and tests render on both pages, so both are
        // reset against the canvas.
        drawLists[0].reset(SPRITE_GAME_CANVAS);
        drawLists[1].reset(SPRITE_GAME_CANVAS);
    }
    SDL_Surface* canvas() { return SpriteBank[SPRITE_GAME_CANVAS].frames[0]; }
    // Samples the centre of a 40-pixel cell: column 3, row 1 is read at (140, 60).
    uint32_t canvasAtCell(int column, int row) { return pixelRGB(canvas(), column * 40 + 20, row * 40 + 20); }
    // Looks only in the list of the current game.page, in drawing order, so call it after
    // renderGame and before flipping the page.
    std::vector<DrawEntry> drawnOf(int spriteId) {
        std::vector<DrawEntry> found;
        const DrawList& list = drawLists[game.page];
        for (int i = 0; i < list.count; ++i) {
            if (list.entries[i].spriteId == spriteId) {
                found.push_back(list.entries[i]);
            }
        }
        return found;
    }
};
}  // namespace

TEST_F(Render, TheBoardGetsARailPieceForEveryCellWithTwoOrMoreNeighbours) {
    // The map holds a ring with a tail (columns 2 to 5), a corner at the right edge (column 16), a
    // crossing around (9, 7) and a lone rail at (0, 10).
    putLevel(0, 8, 12, DIR_RIGHT,
             {"", "..####", "..#..#", "..####.........##", ".....#..........#", "", ".........#",
              "........###", ".........#", "", "#"});
    // With 17 columns, (16, 3) is cell 67 and (0, 4) is cell 68. A neighbour test that merely adds
    // 1 would join them across the edge, and the corner would get a three-way piece.
    levelPack.levels[0].cells[cellAt(0, 4)] = CELL_WAGON;  // column 0 of the row below column 16
    setUpLevel(game, 0);
    const uint32_t backdrop = testSpriteColour(SPRITE_GAME_BACKDROP, 0);
    auto piece = [](int frame) { return testSpriteColour(SPRITE_RAIL, frame); };
    EXPECT_EQ(canvasAtCell(3, 1), piece(0));   // left and right
    EXPECT_EQ(canvasAtCell(2, 1), piece(1));   // down and right
    EXPECT_EQ(canvasAtCell(5, 1), piece(2));   // down and left
    EXPECT_EQ(canvasAtCell(2, 2), piece(7));   // up and down
    EXPECT_EQ(canvasAtCell(2, 3), piece(4));   // up and right
    EXPECT_EQ(canvasAtCell(5, 3), piece(9));   // up, down and left
    EXPECT_EQ(canvasAtCell(9, 7), piece(10));  // the crossing
    // Its only neighbour is the crossing on its right, and one neighbour is not enough for a
    // piece.
    EXPECT_EQ(canvasAtCell(8, 7), backdrop);   // the end of a dead end
    EXPECT_EQ(canvasAtCell(0, 10), backdrop);  // an isolated rail
    EXPECT_EQ(canvasAtCell(1, 0), backdrop);   // no rail
    // Column 16 never sees column 0 of the next row as its right neighbour.
    EXPECT_EQ(canvasAtCell(16, 3), piece(2));  // down and left only
}

TEST_F(Render, ThePanelShowsItsLabelsAndTheLevelNumberAsThePlayerCounts) {
    putLevel(0, 8, 7, DIR_RIGHT, {});
    putLevel(1, 8, 7, DIR_RIGHT, {});
    setUpLevel(game, 0);
    // Labels and number are read from the canvas without any renderGame, so setUpLevel alone must
    // have painted them.
    EXPECT_EQ(pixelRGB(canvas(), 740, 100), testSpriteColour(SPRITE_LABEL_LEVEL, 0));
    EXPECT_EQ(pixelRGB(canvas(), 740, 190), testSpriteColour(SPRITE_LABEL_SCORE, 0));
    EXPECT_EQ(pixelRGB(canvas(), 740, 260), testSpriteColour(SPRITE_LABEL_EFFECTS, 0));
    EXPECT_EQ(pixelRGB(canvas(), 740, 340), testSpriteColour(SPRITE_LABEL_LIVES, 0));
    EXPECT_EQ(pixelRGB(canvas(), 740, 140), testSpriteColour(SPRITE_DIGITS, 1));
    // Level index 1 must replace the digit painted for index 0.
    setUpLevel(game, 1);
    EXPECT_EQ(pixelRGB(canvas(), 740, 140), testSpriteColour(SPRITE_DIGITS, 2));
}

TEST_F(Render, ItemsAnimateOnPlayTimeEachCellSevenFramesAhead) {
    putLevel(0, 8, 7, DIR_RIGHT, {"W.........F"});
    setUpLevel(game, 0);
    // A frame lasts 25 ms and the cycle has 50, so 1250 ms is one full turn and must give the same
    // frames as 0.
    for (int32_t playTime : {0, 1250}) {
        game.playTime = playTime;
        renderGame(game);
        auto wagons = drawnOf(SPRITE_ITEM_WAGON);
        auto speeds = drawnOf(SPRITE_ITEM_SPEED);
        ASSERT_EQ(wagons.size(), 1u);
        ASSERT_EQ(speeds.size(), 1u);
        EXPECT_EQ(wagons[0].frame, 0) << playTime;
        // Column 10 of row 0 is cell 10: 10 * 7 = 70, and 70 % 50 = 20.
        EXPECT_EQ(speeds[0].frame, 20) << playTime;
        EXPECT_EQ(wagons[0].x, 20);
        EXPECT_EQ(wagons[0].y, 20);
        EXPECT_EQ(speeds[0].x, 420);
        game.page = 1 - game.page;
    }
    game.playTime = 25;
    renderGame(game);
    EXPECT_EQ(drawnOf(SPRITE_ITEM_WAGON)[0].frame, 1);
}

TEST_F(Render, ItemsAreDrawnOverTheTrain) {
    // The item lies on the train's own start cell (8, 7), so the two sprites overlap around (340,
    // 300).
    putLevel(0, 8, 7, DIR_RIGHT, {"", "", "", "", "", "", "", "########S"});
    setUpLevel(game, 0);
    renderGame(game);
    const DrawList& list = drawLists[game.page];
    int trainAt = -1, itemAt = -1;
    // Entries are painted in list order, so a higher index ends up on top. The item's expected
    // frame comes from its cell: 7 * 17 + 8 = 127, and 889 % 50 = 39.
    for (int i = 0; i < list.count; ++i) {
        if (list.entries[i].spriteId == SPRITE_LOCOMOTIVE) trainAt = i;
        if (list.entries[i].spriteId == SPRITE_ITEM_STRETCH) itemAt = i;
    }
    ASSERT_GE(trainAt, 0);
    EXPECT_GT(itemAt, trainAt);
    // Under the item's sprite, the screen shows the item.
    EXPECT_EQ(pixelRGB(LogicalScreen, 340, 300),
              onScreen(testSpriteColour(SPRITE_ITEM_STRETCH, (7 * 127) % 50)));
}

TEST_F(Render, TheJunctionArrowShowsOnlyOnceAJunctionIsKnownAndHelpIsOn) {
    // The corridor meets a T at (9, 7) with nothing straight ahead, which leaves up and down to
    // choose from.
    putLevel(0, 3, 7, DIR_RIGHT, {"", "", "", "", "", "", ".........#", "..########", ".........#"});
    setUpLevel(game, 0);
    game.showHelp = 1;
    renderGame(game);
    EXPECT_TRUE(drawnOf(SPRITE_JUNCTION_ARROW).empty());  // junctionCell -1 at the level start
    // A single step of 16 ms is enough to find the junction, although the train is still near
    // column 3.
    moveTrain(game, 16, 16);
    game.page = 1 - game.page;
    renderGame(game);
    auto arrows = drawnOf(SPRITE_JUNCTION_ARROW);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].x, 9 * 40 + 20);
    EXPECT_EQ(arrows[0].y, 7 * 40 + 20);
    EXPECT_EQ(arrows[0].frame, 0);  // from the left, up
    // The train does not move again, so the junction stays known and only the help switch can
    // remove the arrow.
    game.showHelp = 0;
    game.page = 1 - game.page;
    renderGame(game);
    EXPECT_TRUE(drawnOf(SPRITE_JUNCTION_ARROW).empty());
}

TEST_F(Render, ThePausePictureIsDrawnOverTheBoardsCentreWhilePaused) {
    putLevel(0, 3, 7, DIR_RIGHT, {});
    setUpLevel(game, 0);
    // The third pass reuses the page of the first; finding one entry again shows that a page's old
    // entries do not pile up.
    for (int frame = 0; frame < 3; ++frame) {
        game.paused = 1;
        renderGame(game);
        auto pause = drawnOf(SPRITE_WORD_PROMPT);
        ASSERT_EQ(pause.size(), 1u) << frame;
        EXPECT_EQ(pause[0].x, 340);
        EXPECT_EQ(pause[0].y, 300);
        game.page = 1 - game.page;
    }
    game.paused = 0;
    // This page last held the prompt, in the loop's second pass, so an empty result shows that it
    // was dropped.
    renderGame(game);
    EXPECT_TRUE(drawnOf(SPRITE_WORD_PROMPT).empty());
}

TEST_F(Render, EffectIconsShowWhileTheGapOrTheSpeedDiffersFromNormal) {
    // The board has no items, so an item sprite found in the list can only be a panel icon.
    putLevel(0, 3, 7, DIR_RIGHT, {});
    setUpLevel(game, 0);
    game.playTime = 100;
    renderGame(game);
    EXPECT_TRUE(drawnOf(SPRITE_ITEM_SHRINK).empty());
    EXPECT_TRUE(drawnOf(SPRITE_ITEM_STRETCH).empty());
    EXPECT_TRUE(drawnOf(SPRITE_ITEM_SPEED).empty());

    // The values sit just off normal: 12.5 counts as a shortened gap, 13.5 further down as a
    // lengthened one, and 121 as a changed speed.
    preferences.wagonGap = 12.5f;
    preferences.speed = 121.0;
    game.page = 1;
    renderGame(game);
    auto shrink = drawnOf(SPRITE_ITEM_SHRINK);
    auto speed = drawnOf(SPRITE_ITEM_SPEED);
    ASSERT_EQ(shrink.size(), 1u);
    ASSERT_EQ(speed.size(), 1u);
    EXPECT_EQ(shrink[0].x, 715);
    EXPECT_EQ(shrink[0].y, 295);
    // Icons follow the play time too: 100 ms / 25 = frame 4, and the speed icon runs 7 frames
    // ahead, at 11.
    EXPECT_EQ(shrink[0].frame, 4);
    EXPECT_EQ(speed[0].x, 765);
    EXPECT_EQ(speed[0].y, 295);
    EXPECT_EQ(speed[0].frame, 11);

    preferences.wagonGap = 13.5f;
    game.page = 0;
    renderGame(game);
    auto stretch = drawnOf(SPRITE_ITEM_STRETCH);
    ASSERT_EQ(stretch.size(), 1u);
    EXPECT_EQ(stretch[0].x, 715);
}

TEST_F(Render, ThePanelFollowsLivesAndScore) {
    putLevel(0, 3, 7, DIR_RIGHT, {});
    setUpLevel(game, 0);
    // Twelve lives are more than the panel shows: livesShown stops at 10, while the score is
    // recorded in full.
    preferences.lives = 12;
    preferences.score = 345;
    renderGame(game);
    EXPECT_EQ(drawLists[game.page].livesShown, 10);
    EXPECT_EQ(drawLists[game.page].scoreShown, 345);
    // Pixels of the screen are compared through onScreen, unlike those of the canvas, which are
    // compared with the sprite colour directly.
    EXPECT_EQ(pixelRGB(LogicalScreen, 718, 384), onScreen(testSpriteColour(SPRITE_LIFE_ICON, 0)));
}
