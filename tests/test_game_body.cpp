// The train's body: points along the rails, axle points, headings, frames,
// couplings and the appearance of new wagons.
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "support/harness.h"
#include "test_game_support.h"

using namespace gametest;

namespace {
// A train whose only path cell is `cell`, entered and left as given, the
// cell's exit edge at path distance 100.
Train oneCellTrain(int cell, int entry, int exit) {
    Train train;
    std::memset(&train, 0, sizeof train);
    train.headIndex = 0;
    train.path[0] = {cell, 100.0f, static_cast<uint8_t>(entry), static_cast<uint8_t>(exit)};
    return train;
}

struct PointCase {
    int entry;
    int exit;
    float rem;
    int x;
    int y;
};

void expectPoints(int cell, const PointCase* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const PointCase& c = cases[i];
        Train train = oneCellTrain(cell, c.entry, c.exit);
        ScreenPoint p = positionAt(train, 100.0f - c.rem);
        EXPECT_EQ(p.x, c.x) << c.entry << "->" << c.exit << " rem " << c.rem;
        EXPECT_EQ(p.y, c.y) << c.entry << "->" << c.exit << " rem " << c.rem;
    }
}

std::vector<DrawEntry> entriesOf(const DrawList& list) {
    return std::vector<DrawEntry>(list.entries, list.entries + list.count);
}
}  // namespace

TEST(TrainBody, StraightPointsAreTruncatedTowardsZero) {
    // Cell (8, 7): x 320 to 360, y 280 to 320.
    const PointCase cases[] = {
        {DIR_LEFT, DIR_RIGHT, 11.4f, 348, 300}, {DIR_RIGHT, DIR_LEFT, 11.4f, 331, 300},
        {DIR_UP, DIR_DOWN, 11.4f, 340, 308},    {DIR_DOWN, DIR_UP, 11.4f, 340, 291},
        {DIR_LEFT, DIR_RIGHT, 40.0f, 320, 300}, {DIR_RIGHT, DIR_LEFT, 0.0f, 320, 300},
    };
    expectPoints(cellAt(8, 7), cases, sizeof cases / sizeof cases[0]);
}

TEST(TrainBody, CurvedPointsLieOnAQuarterCircleAroundTheCorner) {
    const PointCase topLeft[] = {
        {DIR_LEFT, DIR_UP, 31.416f, 0, 19},
        {DIR_LEFT, DIR_UP, 15.708f, 14, 14},
        {DIR_LEFT, DIR_UP, 0.0f, 19, 0},  // taken as 0.04
    };
    expectPoints(cellAt(0, 0), topLeft, 3);
    // Cell (1, 1): x 40 to 80, y 40 to 80.
    const PointCase others[] = {
        {DIR_RIGHT, DIR_DOWN, 15.708f, 65, 65},
        {DIR_UP, DIR_LEFT, 0.0f, 40, 59},
        {DIR_DOWN, DIR_RIGHT, 15.708f, 65, 65},
        {DIR_UP, DIR_RIGHT, 15.708f, 65, 54},
    };
    expectPoints(cellAt(1, 1), others, 4);
}

TEST(TrainBody, PositionAtFindsTheCellOfADistance) {
    Train train;
    train.reset(127, DIR_LEFT);
    EXPECT_EQ(positionAt(train, 68.6f).x, 331);
    EXPECT_EQ(positionAt(train, 100.0f).x, 300);  // cell 126
    EXPECT_EQ(positionAt(train, 30.0f).x, 370);   // cell 128
    EXPECT_EQ(positionAt(train, 80.0f).x, 320);   // the exit edge of 127
}

TEST(TrainBody, HeadingsAndFramesFollowTheAxles) {
    EXPECT_EQ(headingDegrees({331, 300}, {349, 300}), 90.0f);
    EXPECT_EQ(headingDegrees({349, 300}, {331, 300}), 270.0f);
    EXPECT_EQ(headingDegrees({340, 280}, {340, 300}), 0.0f);
    EXPECT_EQ(headingDegrees({340, 300}, {340, 280}), 180.0f);
    EXPECT_EQ(headingDegrees({300, 300}, {300, 300}), 90.0f);     // points that coincide
    EXPECT_FLOAT_EQ(headingDegrees({10, 10}, {20, 20}), 45.0f);   // up and left
    EXPECT_FLOAT_EQ(headingDegrees({10, 20}, {20, 10}), 135.0f);  // down and left
    EXPECT_FLOAT_EQ(headingDegrees({20, 20}, {10, 10}), 225.0f);  // down and right
    EXPECT_FLOAT_EQ(headingDegrees({20, 10}, {10, 20}), 315.0f);  // up and right

    EXPECT_EQ(elementFrame(90.0f, 340, 300), 80);
    EXPECT_EQ(elementFrame(270.0f, 341, 300), 121);
    EXPECT_EQ(elementFrame(0.0f, 340, 301), 1);
    EXPECT_EQ(elementFrame(0.9f, 340, 339), 39);  // less than a degree off the axis
    EXPECT_EQ(elementFrame(180.0f, 340, 300), 40);
    EXPECT_EQ(elementFrame(45.0f, 0, 0), 180);
    EXPECT_EQ(elementFrame(359.9f, 0, 0), 319);
}

TEST(TrainBody, RememberedPosesAreTheHeadingsAndEndsWorkedOutDirectly) {
    // Offsets past the remembered reach, at places across and off the
    // board, for both lengths and one the train never has; each case twice
    // so that the second is answered from memory. A frame is remembered
    // only for a heading off the axes, the same wherever it stands.
    const ScreenPoint places[] = {{0, 0}, {331, 300}, {799, 599}, {-45, 17}, {412, -30}};
    const int32_t halves[] = {GAME_RULES.elementLength / 2, GAME_RULES.tenderLength / 2, 7};
    constexpr int32_t REACH = 30;
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (ScreenPoint front : places) {
            for (int32_t half : halves) {
                for (int32_t dy = -REACH; dy <= REACH; ++dy) {
                    for (int32_t dx = -REACH; dx <= REACH; ++dx) {
                        const ScreenPoint rear = {front.x + dx, front.y + dy};
                        const float theta = headingDegrees(front, rear);
                        const float rho = headingRadians(theta);
                        const int32_t mx = (front.x + rear.x) / 2;
                        const int32_t my = (front.y + rear.y) / 2;
                        const ScreenPoint frontEnd = elementEnd(mx, my, half, rho);
                        const ScreenPoint rearEnd = elementRearEnd(mx, my, half, rho);
                        const ElementPose pose = elementPose(front, rear, half);
                        ASSERT_EQ(std::memcmp(&pose.theta, &theta, sizeof theta), 0)
                            << front.x << "," << front.y << " +" << dx << "," << dy << " half " << half;
                        ASSERT_EQ(mx + pose.frontEnd.x, frontEnd.x) << dx << "," << dy << " half " << half;
                        ASSERT_EQ(my + pose.frontEnd.y, frontEnd.y) << dx << "," << dy << " half " << half;
                        ASSERT_EQ(mx + pose.rearEnd.x, rearEnd.x) << dx << "," << dy << " half " << half;
                        ASSERT_EQ(my + pose.rearEnd.y, rearEnd.y) << dx << "," << dy << " half " << half;
                        const int32_t frame = elementFrame(theta, mx, my);
                        if (pose.frame != FRAME_BY_PLACE) {
                            ASSERT_EQ(pose.frame, frame) << dx << "," << dy;
                        } else {
                            ASSERT_EQ(static_cast<int32_t>(theta) % 90, 0) << dx << "," << dy;
                        }
                    }
                }
            }
        }
    }
}

class TrainDrawing : public ::testing::Test {
protected:
    GameSession game;
    DrawList& list = drawLists[0];
    void SetUp() override {
        installTestSpriteBank();
        freshSession(game);
        list.reset(SPRITE_GAME_CANVAS);
    }
};

TEST_F(TrainDrawing, AFreshTrainHeadingLeftSitsOnItsStartCell) {
    game.train.reset(127, DIR_LEFT);
    placeAndDrawTrain(game.train, list);
    const ElementBody& loco = game.train.bodies[0];
    EXPECT_EQ(loco.frontX, 331);
    EXPECT_EQ(loco.frontY, 300);
    EXPECT_EQ(loco.rearX, 349);
    EXPECT_EQ(loco.rearY, 300);
    auto drawn = entriesOf(list);
    ASSERT_GE(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].spriteId, SPRITE_LOCOMOTIVE);
    EXPECT_EQ(drawn[0].frame, 80);
    EXPECT_EQ(drawn[0].x, 340);
    EXPECT_EQ(drawn[0].y, 300);
    // The tender, 64 and 78 pixels behind the front tip in cell 128, and
    // the coupling drawn just before it. Both ends of the coupling come
    // from h * sin of the float angle, truncated: 17 and 19, not 18 and 20.
    const ElementBody& tender = game.train.bodies[1];
    EXPECT_EQ(tender.frontX, 384);
    EXPECT_EQ(tender.rearX, 398);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].spriteId, LINE_MARK);
    EXPECT_EQ(drawn[1].x, 391 - 17);
    EXPECT_EQ(drawn[1].y, 300);
    EXPECT_EQ(drawn[1].x2, 340 + 19);
    EXPECT_EQ(drawn[1].y2, 300);
    EXPECT_EQ(drawn[2].spriteId, SPRITE_TENDER);
}

TEST_F(TrainDrawing, ElementsFollowAtTheirAxleDistancesBehindTheFront) {
    // A straight run to the right along row 7 from column 2.
    game.train.reset(cellAt(2, 7), DIR_RIGHT);
    while (game.train.path[game.train.headIndex].cell < cellAt(12, 7)) {
        game.train.appendPathCell(DIR_RIGHT);
    }
    game.train.headDistance = 390.0f;
    game.train.elementCount = 3;
    game.train.elementKinds[2] = 4;
    placeAndDrawTrain(game.train, list);
    // On this run x = distance + 40.
    const int expected[3][2] = {{11, 29}, {64, 78}, {113, 131}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.train.bodies[i].frontX, 390 + 40 - expected[i][0]) << i;
        EXPECT_EQ(game.train.bodies[i].rearX, 390 + 40 - expected[i][1]) << i;
        EXPECT_EQ(game.train.bodies[i].frontY, 300);
    }
    auto drawn = entriesOf(list);
    // Locomotive, coupling, tender, coupling, wagon and its appearance.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[4].spriteId, 4);
    EXPECT_EQ(drawn[4].frame, 120 + (308 + 20) % 40);
    EXPECT_EQ(drawn[5].spriteId, SPRITE_APPEAR);
    EXPECT_EQ(drawn[5].frame, 0);
}

TEST_F(TrainDrawing, ANewWagonAppearsOverSevenHundredFiftyMsOfMovement) {
    game.train.reset(cellAt(2, 7), DIR_RIGHT);
    while (game.train.path[game.train.headIndex].cell < cellAt(12, 7)) {
        game.train.appendPathCell(DIR_RIGHT);
    }
    game.train.headDistance = 390.0f;
    addWagon(game.train);
    game.train.lastStepMs = 15.0f;
    int frames = 0;
    while (game.train.bodies[2].appear < 50.0f) {
        list.restore(SPRITE_GAME_CANVAS);
        placeAndDrawTrain(game.train, list);
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(frames, 50);  // 50 frames of 15 ms
    list.restore(SPRITE_GAME_CANVAS);
    placeAndDrawTrain(game.train, list);
    for (const DrawEntry& e : entriesOf(list)) {
        EXPECT_NE(e.spriteId, SPRITE_APPEAR);
    }
    EXPECT_EQ(game.train.bodies[0].appear, 50.0f);
    EXPECT_EQ(game.train.bodies[1].appear, 50.0f);
}

// Right after the start the path holds only the tender's cell and the
// start cell: the wagons picked up then stand on the straight line behind
// the tender's cell, drawn (with their appearance) but out of the crash
// test's reach.
TEST_F(TrainDrawing, CarsBeyondTheKeptPathAreDrawnOnTheStraightBehindItAndCannotBeHit) {
    game.train.reset(cellAt(8, 7), DIR_RIGHT);
    for (int i = 0; i < 4; ++i) {
        addWagon(game.train);
    }
    placeAndDrawTrain(game.train, list);
    // Path 0 (cell (7, 7), x 280 to 320) begins at distance 0: the tender's
    // rear axle is at 1.6, the first wagon's axles at -33.4 and -51.4.
    EXPECT_NE(game.train.bodies[1].rearX, -10);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(game.train.bodies[i].frontX, -10);
        EXPECT_EQ(game.train.bodies[i].rearY, -10);
    }
    auto drawn = entriesOf(list);
    // Locomotive, coupling, tender, then coupling, wagon and appearance of
    // each wagon, every 53 pixels further left.
    ASSERT_EQ(drawn.size(), 15u);
    EXPECT_EQ(drawn[2].spriteId, SPRITE_TENDER);
    const int middles[] = {(247 + 229) / 2, (194 + 176) / 2, (141 + 123) / 2, (88 + 70) / 2};
    for (int w = 0; w < 4; ++w) {
        const DrawEntry& coupling = drawn[3 + 3 * w];
        const DrawEntry& wagon = drawn[4 + 3 * w];
        const DrawEntry& appear = drawn[5 + 3 * w];
        EXPECT_EQ(coupling.spriteId, LINE_MARK) << w;
        EXPECT_EQ(wagon.spriteId, game.train.elementKinds[2 + w]) << w;
        EXPECT_EQ(wagon.x, middles[w]) << w;
        EXPECT_EQ(wagon.y, 300) << w;
        EXPECT_EQ(wagon.frame, 120 + (middles[w] + 20) % 40) << w;
        EXPECT_EQ(appear.spriteId, SPRITE_APPEAR) << w;
        EXPECT_EQ(appear.x, middles[w]) << w;
    }
}

TEST_F(TrainDrawing, CarsBeyondAPathThatForgotItsOldestCellsAreNotDrawn) {
    game.train.reset(cellAt(8, 7), DIR_RIGHT);
    for (int i = 0; i < 4; ++i) {
        addWagon(game.train);
    }
    // The same train once the path has dropped cells: its oldest kept cell
    // no longer is the one the train was set up on.
    for (int k = 0; k <= game.train.headIndex; ++k) {
        game.train.path[k].endDistance += 400.0f;
    }
    game.train.headDistance += 400.0f;
    placeAndDrawTrain(game.train, list);
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(game.train.bodies[i].frontX, -10);
    }
    auto drawn = entriesOf(list);
    ASSERT_EQ(drawn.size(), 3u);  // locomotive, coupling, tender
    EXPECT_EQ(drawn[2].spriteId, SPRITE_TENDER);
}
