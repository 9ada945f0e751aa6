// The train pictures point the way the game expects: the axis groups up,
// down, left and right, the turning frames counter-clockwise from up in
// steps of 2.25 degrees, and the locomotive's red front beam ahead.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "../assets/pictures/picture_files.h"

using namespace pictures;

namespace {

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

// Neither index is checked. Frames 0, 40, 80 and 120 start the four axis groups, and the turning
// frames start at 160.
const PictureFrame& frame(int id, int f) {
    return sprites()[static_cast<size_t>(id)].frames[static_cast<size_t>(f)];
}

bool isMarker(const uint8_t* p) {
    // Demanding full alpha leaves out half-transparent edge pixels, whose colour could pull the
    // centre aside.
    return p[3] == 255 && std::abs(p[0] - FRONT_MARKER_R) <= 16 && std::abs(p[1] - FRONT_MARKER_G) <= 16 &&
           std::abs(p[2] - FRONT_MARKER_B) <= 16;
}

// Centre of the marker pixels relative to the hot spot; false when none.
bool markerCentre(const PictureFrame& f, double& cx, double& cy) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (!isMarker(pixelAt(f, x, y))) continue;
            // Half a pixel is added to take the pixel's middle. Positive x is right of the hot
            // spot and positive y below it.
            sx += x + 0.5 - f.hotX;
            sy += y + 0.5 - f.hotY;
            ++n;
        }
    }
    // Fewer than six matching pixels count as no marker, so a few stray ones don't pass. cx and cy
    // then keep what the caller had in them.
    if (n < 6) return false;
    cx = sx / n;
    cy = sy / n;
    return true;
}

constexpr int SOLID = 128;

}  // namespace

TEST(TrainPictures, BodiesLieAlongTheirHeading) {
    for (int kind = 0; kind < 6; ++kind) {
        const PixelBox up = opaqueBox(frame(kind, 0), SOLID);
        const PixelBox down = opaqueBox(frame(kind, 40), SOLID);
        const PixelBox left = opaqueBox(frame(kind, 80), SOLID);
        const PixelBox right = opaqueBox(frame(kind, 120), SOLID);
        EXPECT_GT(up.height(), up.width()) << "kind " << kind;
        EXPECT_GT(down.height(), down.width()) << "kind " << kind;
        EXPECT_GT(left.width(), left.height()) << "kind " << kind;
        EXPECT_GT(right.width(), right.height()) << "kind " << kind;
        // Turning frame 40 stands at 40 x 2.25 = 90 degrees, which is left, and frame 80 at 180
        // degrees, which is down.
        const PixelBox turnedLeft = opaqueBox(frame(kind, 160 + 40), SOLID);
        const PixelBox turnedDown = opaqueBox(frame(kind, 160 + 80), SOLID);
        EXPECT_GT(turnedLeft.width(), turnedLeft.height()) << "kind " << kind;
        EXPECT_GT(turnedDown.height(), turnedDown.width()) << "kind " << kind;
        // Lengths along the track: 40 pixels, the tender 36; about 22-26 wide.
        const int length = kind == 1 ? 36 : 40;
        // Kind 1 may be 34 to 39 pixels long, the others 38 to 43.
        EXPECT_GE(up.height(), length - 2) << "kind " << kind;
        EXPECT_LE(up.height(), length + 3) << "kind " << kind;
        EXPECT_GE(up.width(), 22) << "kind " << kind;
        EXPECT_LE(up.width(), 26) << "kind " << kind;
    }
}

TEST(TrainPictures, LocomotiveFrontPointsTheWayOfEveryFrame) {
    struct Case {
        int frame;
        int dx, dy;  // expected side of the front beam: -1, 0 or 1
    };
    // Turning frame 20 is at 45 degrees, so the beam is both left and up. Frame 159 is at 357.75
    // degrees, close enough to up to expect no sideways offset.
    const Case cases[] = {
        {0, 0, -1},        {39, 0, -1},        {40, 0, 1},         {80, -1, 0},        {120, 1, 0},
        {160, 0, -1},      {160 + 20, -1, -1}, {160 + 40, -1, 0},  {160 + 60, -1, 1},  {160 + 80, 0, 1},
        {160 + 100, 1, 1}, {160 + 120, 1, 0},  {160 + 140, 1, -1}, {160 + 159, 0, -1},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0;
        // Has to stop the test: x and y would otherwise stay 0 and pass where no offset is wanted.
        ASSERT_TRUE(markerCentre(frame(0, c.frame), x, y)) << "frame " << c.frame;
        for (int axis = 0; axis < 2; ++axis) {
            const double v = axis == 0 ? x : y;
            const int want = axis == 0 ? c.dx : c.dy;
            if (want == 0) {
                EXPECT_LT(std::fabs(v), 3.0) << "frame " << c.frame << " axis " << axis;
            } else {
                // Multiplying by the wanted sign lets one comparison serve both directions: -8
                // with a wanted -1 gives 8.
                EXPECT_GT(v * want, 6.0) << "frame " << c.frame << " axis " << axis;
            }
        }
    }
}

TEST(TrainPictures, TurningFramesGoCounterClockwiseInEqualSteps) {
    // The beam's angle, measured counter-clockwise from up on the screen,
    // follows frame 160 + n at n x 2.25 degrees.
    for (int n = 0; n < 160; n += 8) {
        double x = 0, y = 0;
        ASSERT_TRUE(markerCentre(frame(0, 160 + n), x, y)) << n;
        // With both signs turned and x given first, a beam straight up gives 0 and one straight
        // left gives 90. atan2 ends at 180, so the right half comes out negative and is lifted by
        // 360.
        double angle = std::atan2(-x, -y) * 180 / M_PI;
        if (angle < 0) angle += 360;
        double diff = std::fabs(angle - n * 2.25);
        // Goes the short way round the circle: 359 degrees against an expected 0 is 1 off, not
        // 359.
        if (diff > 180) diff = 360 - diff;
        EXPECT_LT(diff, 6.0) << "frame " << 160 + n << " shows " << angle << " degrees";
    }
}

TEST(TrainPictures, WheelsTurnFromFrameToFrameOfAnAxisGroup) {
    for (int kind = 0; kind < 6; ++kind) {
        for (int group = 0; group < 4; ++group) {
            const PictureFrame& a = frame(kind, group * 40);
            const PictureFrame& b = frame(kind, group * 40 + 10);
            // Equal sizes are required first, so that a difference in the pixels means a changed
            // picture and not another frame size.
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            EXPECT_NE(a.pixels, b.pixels) << "kind " << kind << " group " << group;
        }
    }
}

TEST(TrainPictures, OnlyTheLocomotiveCarriesTheFrontMarker) {
    for (int kind = 1; kind < 6; ++kind) {
        // Left without values, as markerCentre writes them only on success and nothing here reads
        // them.
        double x, y;
        EXPECT_FALSE(markerCentre(frame(kind, 0), x, y)) << "kind " << kind;
    }
}
