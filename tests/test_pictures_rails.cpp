// Rail pieces join seamlessly on the 40-pixel grid, their curves follow the
// quarter circle the train runs on, and the junction arrows point from the
// entry side to the chosen exit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../assets/pictures/picture_files.h"

using namespace pictures;

namespace {

// The game's piece by neighbour mask (8 up, 4 down, 2 left, 1 right).
constexpr int PIECE_BY_MASK[16] = {-1, -1, -1, 0, -1, 1, 2, 3, -1, 4, 5, 6, 7, 8, 9, 10};
// These bits index PIECE_BY_MASK: LEFT + RIGHT = 3 is piece 0, DOWN + RIGHT = 5 is piece 1. Masks
// with fewer than two open sides have no piece.
constexpr int UP = 8, DOWN = 4, LEFT = 2, RIGHT = 1;

const std::vector<PictureSprite>& sprites() {
    static std::vector<PictureSprite> s;
    if (s.empty()) {
        std::string error;
        EXPECT_TRUE(
            readRecordFile(std::string(NAVRO_GAMEDATA_DIR) + SPRITE_FILE, SPRITE_FILE_RECORDS, s, error))
            << error;
    }
    return s;
}

// The index is not checked, so p must be 0 to 10.
const PictureFrame& piece(int p) { return sprites()[SPRITE_RAIL].frames[static_cast<size_t>(p)]; }

// Looks the piece up backwards: piece 4 is found at mask 9, open up and right. An unknown piece
// gives 0, no open side.
int sidesOf(int p) {
    for (int mask = 0; mask < 16; ++mask) {
        if (PIECE_BY_MASK[mask] == p) return mask;
    }
    return 0;
}

bool isRailTop(const uint8_t* p) {
    // Takes bright, nearly grey, almost opaque pixels. Red and blue must lie within 30 of each
    // other: 200 and 180 pass, 220 and 170 do not.
    return p[3] > 200 && p[0] > 150 && p[1] > 150 && p[2] > 150 && std::abs(p[0] - p[2]) < 30;
}

// Searches the 3 x 3 pixels around the point, so a rail may be one pixel off. Neighbours outside
// the 40 x 40 piece are skipped, which lets points on its edge be asked for.
bool railNear(const PictureFrame& f, double x, double y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
            if (px >= 0 && px < 40 && py >= 0 && py < 40 && isRailTop(pixelAt(f, px, py))) return true;
        }
    }
    return false;
}

}  // namespace

TEST(RailPictures, PiecesThatMeetShareTheirEdgePixels) {
    ASSERT_EQ(sprites()[SPRITE_RAIL].frames.size(), 11u);
    for (int a = 0; a < 11; ++a) {
        // Takes ordered pairs, including a piece beside itself, since a straight piece often
        // continues into its own copy.
        for (int b = 0; b < 11; ++b) {
            if ((sidesOf(a) & RIGHT) && (sidesOf(b) & LEFT)) {
                for (int y = 0; y < 40; ++y) {
                    // Compares alpha along with the three colours.
                    for (int k = 0; k < 4; ++k) {
                        ASSERT_EQ(pixelAt(piece(a), 39, y)[k], pixelAt(piece(b), 0, y)[k])
                            << "piece " << a << " right of it piece " << b << ", row " << y;
                    }
                }
            }
            if ((sidesOf(a) & DOWN) && (sidesOf(b) & UP)) {
                for (int x = 0; x < 40; ++x) {
                    for (int k = 0; k < 4; ++k) {
                        ASSERT_EQ(pixelAt(piece(a), x, 39)[k], pixelAt(piece(b), x, 0)[k])
                            << "piece " << a << " above piece " << b << ", column " << x;
                    }
                }
            }
        }
    }
}

TEST(RailPictures, RailsMeetTheEdgeMidpointsOfOpenSidesOnly) {
    for (int p = 0; p < 11; ++p) {
        const PictureFrame& f = piece(p);
        const int sides = sidesOf(p);
        struct Edge {
            int side;
            int x, y;    // the edge midpoint pixel
            int dx, dy;  // along the edge
        };
        // Going along the edge by 7 from row 20 gives rows 13 and 27 for the left and right sides;
        // the upper and lower sides use columns 13 and 27.
        const Edge edges[] = {
            {LEFT, 0, 20, 0, 1}, {RIGHT, 39, 20, 0, 1}, {UP, 20, 0, 1, 0}, {DOWN, 20, 39, 1, 0}};
        for (const Edge& e : edges) {
            if (sides & e.side) {
                EXPECT_EQ(alphaAt(f, e.x, e.y), 255) << "piece " << p;
                // The two rails stand 7 pixels either side of the midpoint.
                EXPECT_TRUE(railNear(f, e.x - 7 * e.dx + 0.5, e.y - 7 * e.dy + 0.5)) << "piece " << p;
                EXPECT_TRUE(railNear(f, e.x + 7 * e.dx + 0.5, e.y + 7 * e.dy + 0.5)) << "piece " << p;
            } else {
                // A closed side must be fully transparent at its midpoint, or a stub of track
                // would show there.
                EXPECT_EQ(alphaAt(f, e.x, e.y), 0) << "piece " << p << " is closed there";
            }
        }
    }
}

TEST(RailPictures, CurvesAreQuarterCirclesOfRadiusTwentyAroundTheCorner) {
    struct Curve {
        int piece;
        double cornerX, cornerY;
        double fromAngle;  // degrees, screen y downwards
    };
    // The centre of each arc is the corner between the piece's two open sides. Piece 1 opens down
    // and right, so it turns around (40, 40), from 180 to 270 degrees.
    const Curve curves[] = {{1, 40, 40, 180}, {2, 0, 40, 270}, {4, 40, 0, 90}, {5, 0, 0, 0}};
    for (const Curve& c : curves) {
        for (double t : {0.25, 0.5, 0.75}) {
            const double a = (c.fromAngle + 90 * t) * M_PI / 180;
            // The rails lie 7 either side of radius 20. On piece 1 at t = 0.5 the angle is 225
            // degrees, so radius 13 falls near (30.8, 30.8) and radius 27 near (20.9, 20.9).
            for (double r : {13.0, 27.0}) {
                EXPECT_TRUE(
                    railNear(piece(c.piece), c.cornerX + r * std::cos(a), c.cornerY + r * std::sin(a)))
                    << "piece " << c.piece << " radius " << r << " at " << t;
            }
            EXPECT_FALSE(railNear(piece(c.piece), c.cornerX + 20 * std::cos(a), c.cornerY + 20 * std::sin(a)))
                << "the middle of the track is between the rails, piece " << c.piece;
        }
    }
}

TEST(RailPictures, JunctionArrowsPointFromEntryToExit) {
    const std::vector<PictureFrame>& arrows = sprites()[SPRITE_JUNCTION_ARROW].frames;
    ASSERT_EQ(arrows.size(), 12u);
    // Side midpoints in the clockwise order of the frame numbering.
    const double mid[4][2] = {{0, 20}, {20, 0}, {40, 20}, {20, 40}};
    for (int entry = 0; entry < 4; ++entry) {
        for (int steps = 1; steps <= 3; ++steps) {
            // Each entry side has three frames, one for each other side. Entry 2 with 3 steps is
            // frame 8, and its exit is 5 % 4 = 1: from the right to the top.
            const PictureFrame& f = arrows[static_cast<size_t>(3 * entry + steps - 1)];
            const int exit = (entry + steps) % 4;
            // The wide head lies at the exit, the thin tail at the entry.
            int nearExit = 0, nearEntry = 0;
            for (int y = 0; y < f.height; ++y) {
                for (int x = 0; x < f.width; ++x) {
                    const uint8_t* p = pixelAt(f, x, y);
                    // Keeps the nearly opaque pixels high in red and green and low in blue, and
                    // skips the rest.
                    if (!(p[3] > 200 && p[0] > 200 && p[1] > 150 && p[2] < 120)) continue;
                    // Neighbouring midpoints are about 28.3 apart, so two circles of radius 14
                    // never share a pixel.
                    if (std::hypot(x + 0.5 - mid[exit][0], y + 0.5 - mid[exit][1]) < 14) ++nearExit;
                    if (std::hypot(x + 0.5 - mid[entry][0], y + 0.5 - mid[entry][1]) < 14) ++nearEntry;
                }
            }
            EXPECT_GT(nearEntry, 10) << "frame " << 3 * entry + steps - 1;
            // Asks in whole numbers for more than 1.3 times as many pixels at the exit: 100 at the
            // entry need at least 131 there.
            EXPECT_GT(nearExit * 10, nearEntry * 13) << "frame " << 3 * entry + steps - 1;
        }
    }
}
