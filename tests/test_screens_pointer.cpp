// The menus' pointer: its position in picture pixels, the item it selects,
// a press standing for RETURN, and where it is drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "gfx/gfx.h"
#include "screens/screens.h"
#include "support/harness.h"

namespace {

// The log of sounds that listen() fills in playing order. It sits at namespace scope because
// listen() is a free function with no fixture to write to, so SetUp has to empty it or one test's
// clicks would count in the next.
std::vector<SoundId> effects;
void listen(SoundId id) { effects.push_back(id); }

// The position is in video pixels, not picture pixels; the conversion is what the tests check.
// Zeroing the whole event first gives the fields not set here a known value.
SDL_Event motion(int videoX, int videoY) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(videoX);
    e.motion.y = static_cast<Uint16>(videoY);
    return e;
}

// The state is derived from the type so that the two agree. The zeroed bytes matter to the tests
// that compare whole events with memcmp.
SDL_Event button(Uint8 type, int videoX, int videoY, Uint8 which) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(videoX);
    e.button.y = static_cast<Uint16>(videoY);
    return e;
}

// Every test starts with the same three zones and a selection of 5, which is the item of none of
// them, so "nothing was selected" can be told from items 0, 1 and 2.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        installTestSpriteBank();
        effects.clear();
        soundManager.effectListener = listen;
        // Zone 0: 100..200 square, zone 1 beside it, zone 2 inactive.
        hotZones[0] = {100, 100, 200, 200, 0, true};
        // Picture columns 201 to 299 belong to no zone, which gives the tests a place between two
        // zones.
        hotZones[1] = {300, 100, 400, 200, 1, true};
        hotZones[2] = {500, 100, 600, 200, 2, false};
        // A negative x1 ends the table. Without it, entries further on that another test has
        // filled would be searched too.
        hotZones[3].x1 = -1;
        attachZones(hotZones);
        // drawPointer() appends to these lists and the tests expect exactly one entry, so both
        // must start empty.
        drawLists[0].count = 0;
        drawLists[1].count = 0;
    }
    void TearDown() override {
        // The listener, the attached zones and the pointer are globals that outlive the fixture,
        // so each is put back for the next test.
        soundManager.effectListener = nullptr;
        attachZones(nullptr);
        resetPointer();
    }
    // Other sounds are ignored: the comparison adds 1 for a click and 0 for anything else.
    int clicks() {
        int n = 0;
        for (SoundId id : effects) n += id == SND_CLIC;
        return n;
    }
    // The event is passed by value, so a press rewritten into a key is lost here. Tests that look
    // at the rewritten event call pointerHitTest() on a variable of their own.
    void hit(SDL_Event e) { pointerHitTest(e, selection); }
    int32_t selection = 5;
};

TEST_F(Pointer, ResetCentresIt) {
    // Starts away from the centre, so that the reset has something to change.
    pointer.x = 3;
    pointer.y = 4;
    resetPointer();
    EXPECT_EQ(pointer.x, 400);
    EXPECT_EQ(pointer.y, 300);
}

TEST_F(Pointer, TheWarpAtResetIsNotAMoveOfThePlayers) {
    // The system mouse is warped to the centre; the motion SDL reports for
    // it must not select the item under the centre before the player has
    // moved (the main menu would open on its second item).
    SDL_Event e;
    // Empties the queue, so that motions left from earlier cannot be counted below.
    while (SDL_PollEvent(&e)) {
    }
    // Moves the mouse off the centre first; a warp to where it already stands might report no
    // motion, and the test would prove nothing.
    SDL_WarpMouse(10, 10);
    while (SDL_PollEvent(&e)) {
    }
    resetPointer();
    int motions = 0;
    // Whatever is still queued now would reach a menu's event loop. The motion caused by the reset
    // must already be gone.
    while (SDL_PollEvent(&e)) {
        motions += e.type == SDL_MOUSEMOTION;
    }
    EXPECT_EQ(motions, 0);
}

TEST_F(Pointer, VideoPixelsBecomePicturePixelsRoundedDown) {
    // The far corner: 319 * 2.5 = 797.5 and 239 * 2.5 = 597.5, both cut down to the whole pixel.
    hit(motion(319, 239));
    EXPECT_EQ(pointer.x, 797);
    EXPECT_EQ(pointer.y, 597);
    hit(motion(0, 0));
    EXPECT_EQ(pointer.x, 0);
    EXPECT_EQ(pointer.y, 0);
    // A press carries its own position and moves the pointer as well: 41 * 2.5 = 102.5 gives 102,
    // and 33 * 2.5 = 82.5 gives 82.
    hit(button(SDL_MOUSEBUTTONDOWN, 41, 33, SDL_BUTTON_LEFT));
    EXPECT_EQ(pointer.x, 102);
    EXPECT_EQ(pointer.y, 82);
    // A release does not move it.
    hit(button(SDL_MOUSEBUTTONUP, 200, 200, SDL_BUTTON_LEFT));
    EXPECT_EQ(pointer.x, 102);
}

// Where SDL's pointer positions land in the picture, in both presentations:
// the handheld's display is 2.5 picture pixels a pixel, full detail one.
struct Mapping {
    Presentation shown;
    int videoX, videoY;
    int32_t x, y;
};
// Lets a failing case be reported by its mode and position instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Mapping& m) {
    return out << (m.shown == PRESENT_FULL_DETAIL ? "full detail " : "handheld ") << m.videoX << ","
               << m.videoY;
}
class PointerMapping : public Pointer, public ::testing::WithParamInterface<Mapping> {
protected:
    // The presentation is global. It goes back to the handheld's before the base class resets the
    // pointer, so that reset runs in the mode the other tests expect.
    void TearDown() override {
        presentation = PRESENT_HANDHELD;
        Pointer::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Presentations, PointerMapping,
                         ::testing::Values(Mapping{PRESENT_HANDHELD, 0, 0, 0, 0},
                                           Mapping{PRESENT_HANDHELD, 41, 33, 102, 82},
                                           Mapping{PRESENT_HANDHELD, 319, 239, 797, 597},
                                           Mapping{PRESENT_FULL_DETAIL, 0, 0, 0, 0},
                                           Mapping{PRESENT_FULL_DETAIL, 41, 33, 41, 33},
                                           Mapping{PRESENT_FULL_DETAIL, 400, 384, 400, 384},
                                           Mapping{PRESENT_FULL_DETAIL, 799, 599, 799, 599}));

TEST_P(PointerMapping, MotionsAndPressesLandOnTheSamePicturePixel) {
    const Mapping& m = GetParam();
    presentation = m.shown;
    hit(motion(m.videoX, m.videoY));
    EXPECT_EQ(pointer.x, m.x);
    EXPECT_EQ(pointer.y, m.y);
    // No event gives -1, so the press has to set both coordinates itself and cannot pass on what
    // the motion left behind.
    pointer.x = pointer.y = -1;
    hit(button(SDL_MOUSEBUTTONDOWN, m.videoX, m.videoY, SDL_BUTTON_LEFT));
    EXPECT_EQ(pointer.x, m.x);
    EXPECT_EQ(pointer.y, m.y);
}

TEST_F(Pointer, InFullDetailAClickSelectsTheZoneDrawnUnderIt) {
    presentation = PRESENT_FULL_DETAIL;
    hit(motion(150, 150));  // the middle of zone 0, as drawn
    EXPECT_EQ(selection, 0);
    hit(motion(350, 120));
    EXPECT_EQ(selection, 1);
    // One pixel inside the far corner of zone 1, whose edges are 400 and 200.
    SDL_Event press = button(SDL_MOUSEBUTTONDOWN, 399, 199, SDL_BUTTON_LEFT);
    pointerHitTest(press, selection);
    EXPECT_EQ(press.type, SDL_KEYDOWN);
    EXPECT_EQ(press.key.keysym.sym, SDLK_RETURN);
    // On the handheld's display the same pixel is far down the picture.
    presentation = PRESENT_HANDHELD;
    // Now 150 * 2.5 = 375 on both axes, below all the zones, which end at 200. No zone is hit, so
    // the selection stays at 1.
    hit(motion(150, 150));
    EXPECT_EQ(pointer.x, 375);
    EXPECT_EQ(selection, 1);
}

TEST_F(Pointer, MotionsOfADisplaySwitchAreNotThePlayers) {
    // With a scripted clock the test moves the time itself and can stop one millisecond short of
    // the limit.
    ScriptedPlatform script(5000);
    // Turns the picture position (140, 150), inside zone 0, into video pixels. The multiplication
    // comes first because dividing the whole numbers first would give 0.
    hit(motion(140 * VIDEO_WIDTH / LOGICAL_WIDTH, 150 * VIDEO_HEIGHT / LOGICAL_HEIGHT));
    // Stops the test here if zone 0 was not selected, since the checks below rely on it.
    ASSERT_EQ(selection, 0);
    const int32_t x = pointer.x, y = pointer.y;
    // From here motions are dropped for 300 ms: the one at 299 ms changes nothing, the one at 300
    // ms counts again.
    holdPointerThroughModeSwitch();
    // The window moved: the same mouse now lies over zone 1.
    script.now += 299;
    // (350, 150) in the picture, which would select zone 1 if the motion counted.
    hit(motion(140, 60));
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(pointer.x, x);
    EXPECT_EQ(pointer.y, y);
    // Presses still count at once.
    SDL_Event press = button(SDL_MOUSEBUTTONDOWN, 140, 60, SDL_BUTTON_LEFT);
    pointerHitTest(press, selection);
    EXPECT_EQ(press.type, SDL_KEYDOWN);
    script.now += 1;
    hit(motion(141, 61));
    EXPECT_EQ(selection, 1);
}

TEST_F(Pointer, EnteringAZoneSelectsItWithOneClick) {
    hit(motion(50, 50));  // (125, 125)
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(clicks(), 1);
    // (150, 150) and then (175, 112) are both still in zone 0. Only a change of selection clicks,
    // not each motion.
    hit(motion(60, 60));
    hit(motion(70, 45));
    EXPECT_EQ(clicks(), 1);
    // Leaving every zone keeps the selection.
    hit(motion(100, 200));
    EXPECT_EQ(selection, 0);
    EXPECT_EQ(clicks(), 1);
    hit(motion(140, 50));  // (350, 125): zone 1
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(clicks(), 2);
}

// Motions do not look at the active flag; only presses do.
TEST_F(Pointer, AnInactiveZoneCanStillBeSelected) {
    hit(motion(220, 50));  // (550, 125)
    EXPECT_EQ(selection, 2);
}

TEST_F(Pointer, EdgesAreInclusive) {
    struct Probe {
        int video;
        bool inside;
    };
    // 40 -> 100 and 80 -> 200 are the zone's edges; 39 -> 97, 81 -> 202.
    for (Probe p : {Probe{40, true}, Probe{80, true}, Probe{39, false}, Probe{81, false}}) {
        // Leaving a zone keeps the selection, so without this the hit at 40 would make the misses
        // at 39 and 81 look like hits.
        selection = 5;
        hit(motion(p.video, p.video));
        EXPECT_EQ(selection == 0, p.inside) << p.video;
    }
}

TEST_F(Pointer, WhereZonesOverlapTheLastOneDecides) {
    // Zone 1 now shares the square from 150 to 200 with zone 0.
    hotZones[1] = {150, 150, 250, 250, 1, true};
    hit(motion(70, 70));  // (175, 175) in both
    EXPECT_EQ(selection, 1);
}

struct PressCase {
    Uint8 button;
};

// The cast prints the button as a number; a Uint8 would come out as a character.
void PrintTo(const PressCase& c, std::ostream* os) { *os << "mouse button " << int(c.button); }

class Presses : public Pointer, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Presses, AnyButtonOnAnActiveZoneIsReturn) {
    hit(motion(50, 50));
    // The motion has just clicked for entering zone 0. Clearing the log leaves only what the press
    // itself plays, which must be nothing.
    effects.clear();
    SDL_Event e = button(SDL_MOUSEBUTTONDOWN, 70, 70, GetParam().button);
    pointerHitTest(e, selection);
    EXPECT_EQ(e.type, SDL_KEYDOWN);
    // The key and mouse events share the memory of the SDL_Event union, so the key's fields have
    // to be set anew or remains of the button and its position would show in them.
    EXPECT_EQ(e.key.state, SDL_PRESSED);
    EXPECT_EQ(e.key.keysym.sym, SDLK_RETURN);
    EXPECT_EQ(e.key.keysym.mod, KMOD_NONE);
    EXPECT_EQ(e.key.keysym.unicode, 0);
    EXPECT_EQ(selection, 0);
    EXPECT_TRUE(effects.empty());
}

// SDL 1.2 reports the wheel as buttons too, so turning it over an item activates it like a click.
INSTANTIATE_TEST_SUITE_P(Mouse, Presses,
                         ::testing::Values(PressCase{SDL_BUTTON_LEFT}, PressCase{SDL_BUTTON_MIDDLE},
                                           PressCase{SDL_BUTTON_RIGHT}, PressCase{SDL_BUTTON_WHEELUP},
                                           PressCase{SDL_BUTTON_WHEELDOWN}));

TEST_F(Pointer, PressOutsideOrOnAnInactiveZoneReachesTheScreenUnchanged) {
    for (int x : {10, 220}) {  // nothing there; the inactive zone
        SDL_Event e = button(SDL_MOUSEBUTTONDOWN, x, 50, SDL_BUTTON_LEFT);
        // A byte-for-byte copy, so that a change to any field is noticed, not only one to the
        // type.
        SDL_Event before = e;
        pointerHitTest(e, selection);
        EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0) << x;
        // Unlike a motion, a press on the inactive zone does not select it either.
        EXPECT_EQ(selection, 5);
    }
}

TEST_F(Pointer, ReleasesAndKeysAreLeftAlone) {
    // The release lies at (125, 125) in the active zone 0, so only its type keeps it from becoming
    // RETURN.
    SDL_Event e = button(SDL_MOUSEBUTTONUP, 50, 50, SDL_BUTTON_LEFT);
    SDL_Event before = e;
    pointerHitTest(e, selection);
    EXPECT_EQ(std::memcmp(&e, &before, sizeof e), 0);
    EXPECT_EQ(selection, 5);
}

TEST_F(Pointer, WithoutZonesOnlyThePositionFollows) {
    attachZones(nullptr);
    hit(motion(50, 50));
    EXPECT_EQ(pointer.x, 125);
    EXPECT_EQ(selection, 5);
    SDL_Event e = button(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT);
    pointerHitTest(e, selection);
    EXPECT_EQ(e.type, SDL_MOUSEBUTTONDOWN);
}

TEST_F(Pointer, ATableWithoutTerminatorIsReadOnlyUpToItsSize) {
    HotZone table[4] = {{0, 0, 10, 10, 0, true},
                        {20, 0, 30, 10, 1, true},
                        {40, 0, 50, 10, 2, true},
                        {100, 100, 200, 200, 3, true}};
    // The size 3 hides the fourth entry, the only one that contains (125, 125). The table is local
    // to the test, and TearDown detaches it before resetting the pointer.
    attachZones(table, 3);
    hit(motion(50, 50));
    EXPECT_EQ(selection, 5);
}

TEST_F(Pointer, ZoneAroundASpriteIsItsFrameCentred) {
    setZoneAroundSprite(4, SPRITE_WORD_PLAY, 400, 229);  // 200 x 50
    // Half the frame lies on each side of the given centre: 400 - 100 = 300 and 229 - 25 = 204.
    // The far edge is the near one plus the full size.
    EXPECT_EQ(hotZones[4].x1, 300);
    EXPECT_EQ(hotZones[4].y1, 204);
    EXPECT_EQ(hotZones[4].x2, 500);
    EXPECT_EQ(hotZones[4].y2, 254);
    // The zone's item is its own index in the table.
    EXPECT_EQ(hotZones[4].item, 4);
    EXPECT_TRUE(hotZones[4].active);
    EXPECT_EQ(hotZones[3].x1, -1);                    // no terminator written
    setZoneAroundSprite(0, SPRITE_POINTER, 101, 51);  // 40 x 36
    EXPECT_EQ(hotZones[0].x1, 81);
    EXPECT_EQ(hotZones[0].y1, 33);
    EXPECT_EQ(hotZones[0].x2, 121);
    EXPECT_EQ(hotZones[0].y2, 69);
}

TEST_F(Pointer, ZonesBeyondTheTableAreIgnored) {
    // A marked last slot shows whether anything is written to it. It is refused like the indices
    // outside the array, so it stays free for a terminator.
    hotZones[HOT_ZONE_CAPACITY - 1] = {-1, 0, 0, 0, 0, false};
    setZoneAroundSprite(HOT_ZONE_CAPACITY - 1, SPRITE_WORD_PLAY, 400, 229);
    setZoneAroundSprite(HOT_ZONE_CAPACITY, SPRITE_WORD_PLAY, 400, 229);
    setZoneAroundSprite(-1, SPRITE_WORD_PLAY, 400, 229);
    EXPECT_EQ(hotZones[HOT_ZONE_CAPACITY - 1].x1, -1);
}

struct DrawCase {
    int x, y;
    int drawnX, drawnY;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << "(" << c.x << "," << c.y << ")"; }

class PointerDrawing : public Pointer, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(PointerDrawing, IsClampedForDrawingOnly) {
    const DrawCase& c = GetParam();
    pointer.x = c.x;
    pointer.y = c.y;
    // 1234 / 50 gives step 24, and the animation has 20 frames.
    frameClock.current = 1234;  // frame 24 - 20 = 4
    drawPointer(1);
    ASSERT_EQ(drawLists[1].count, 1);
    EXPECT_EQ(drawLists[0].count, 0);
    const DrawEntry& e = drawLists[1].entries[0];
    EXPECT_EQ(e.spriteId, SPRITE_POINTER);
    EXPECT_EQ(e.frame, 4);
    EXPECT_EQ(e.x, c.drawnX);
    EXPECT_EQ(e.y, c.drawnY);
    // The clamping applies to the drawn entry alone; the pointer keeps its true position for hit
    // tests.
    EXPECT_EQ(pointer.x, c.x);
    EXPECT_EQ(pointer.y, c.y);
}

// The drawn position stays within 5 to 761 across and 10 to 564 down. The cases take each limit
// itself and one pixel beyond it.
INSTANTIATE_TEST_SUITE_P(Positions, PointerDrawing,
                         ::testing::Values(DrawCase{797, 597, 761, 564}, DrawCase{0, 0, 5, 10},
                                           DrawCase{4, 9, 5, 10}, DrawCase{5, 10, 5, 10},
                                           DrawCase{761, 564, 761, 564}, DrawCase{762, 565, 761, 564},
                                           DrawCase{400, 300, 400, 300}));

TEST_F(Pointer, AnimationTurnsOncePerSecond) {
    struct Phase {
        int32_t now;
        int32_t frame;
    };
    // Twenty frames of 50 ms each: 999 is the last millisecond of frame 19 and 1000 starts over.
    // 20075 / 50 is 401, which leaves frame 1.
    for (Phase p :
         {Phase{0, 0}, Phase{49, 0}, Phase{50, 1}, Phase{999, 19}, Phase{1000, 0}, Phase{20075, 1}}) {
        drawLists[0].count = 0;
        frameClock.current = p.now;
        drawPointer(0);
        ASSERT_EQ(drawLists[0].count, 1);
        EXPECT_EQ(drawLists[0].entries[0].frame, p.frame) << p.now;
    }
}

TEST_F(Pointer, MotionToTheCornerIsDrawnInside) {
    // The whole path in one go: the event puts the pointer at (797, 597), and drawing pulls it
    // back to (761, 564).
    hit(motion(319, 239));
    drawPointer(0);
    ASSERT_EQ(drawLists[0].count, 1);
    EXPECT_EQ(drawLists[0].entries[0].x, 761);
    EXPECT_EQ(drawLists[0].entries[0].y, 564);
}

}  // namespace
