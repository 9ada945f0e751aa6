// The handheld's stick and buttons as key events, in the order the screens
// must see them.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "app/app.h"
#include "platform/platform_local.h"
#include "support/harness.h"

namespace {

// Feeds stick values, button events and hat events straight to the platform layer's translation,
// then reads back the key events it pushed onto SDL's queue. Reading empties the queue, so a
// comparison covers just what arrived since the previous read, in order. The held directions and
// the chosen button layout are global and outlive a test, so the fixture resets both before and
// after. The two button suites run one press-and-release routine over a table for each layout.
struct Key {
    SDLKey sym;
    bool pressed;
    bool operator==(const Key& o) const { return sym == o.sym && pressed == o.pressed; }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Key; a
// failed comparison then prints "down" or "up" with the key number instead of raw bytes.
void PrintTo(const Key& k, std::ostream* os) { *os << (k.pressed ? "down " : "up ") << k.sym; }

Key down(SDLKey sym) { return {sym, true}; }
Key up(SDLKey sym) { return {sym, false}; }

void drainQueue() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}

// Takes every event from SDL's queue; each must be a bare synthetic key.
std::vector<Key> pushedKeys() {
    // The checks in the loop are EXPECT, not ASSERT, because a fatal assertion needs a function
    // returning void. A bad event is therefore reported and still added to the list.
    std::vector<Key> keys;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        EXPECT_TRUE(e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) << int(e.type);
        EXPECT_EQ(e.key.which, 0);
        EXPECT_EQ(e.key.state, e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED);
        EXPECT_EQ(e.key.keysym.unicode, 0);
        EXPECT_EQ(e.key.keysym.mod, KMOD_NONE);
        EXPECT_EQ(e.key.keysym.scancode, 0);
        keys.push_back({e.key.keysym.sym, e.type == SDL_KEYDOWN});
    }
    return keys;
}

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        initHeadlessVideo();
        // Must follow the video start: anything queued by then would otherwise turn up in the
        // test's first read.
        drainQueue();
        // A direction left set here would make the next test see a release it never caused, or
        // miss a press.
        axisState = 0;
        useControllerLayout(false);
    }
    void TearDown() override {
        drainQueue();
        axisState = 0;
        useControllerLayout(false);
    }
};

TEST_F(Input, StickLeftGivesOneKeyDownAndOneKeyUp) {
    applyAxisValues(-20000, 0);
    EXPECT_EQ(pushedKeys(), std::vector<Key>{down(SDLK_LEFT)});
    EXPECT_EQ(axisState, 0x2000u);
    // Keys come from changes, not from readings: both values still mean Left, so a held stick
    // gives no repeats.
    applyAxisValues(-20000, 0);
    applyAxisValues(-32768, 0);
    EXPECT_TRUE(pushedKeys().empty());
    applyAxisValues(0, 0);
    EXPECT_EQ(pushedKeys(), std::vector<Key>{up(SDLK_LEFT)});
    EXPECT_EQ(axisState, 0u);
}

TEST_F(Input, StickJumpingAcrossReleasesBeforePressing) {
    applyAxisValues(-20000, 0);
    // Read only to discard the Left press, so that the next comparison starts from an empty queue.
    pushedKeys();
    applyAxisValues(20000, 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(pushedKeys(), (std::vector<Key>{up(SDLK_LEFT), down(SDLK_RIGHT)}));
    EXPECT_EQ(axisState, 0x4000u);
}

TEST_F(Input, ExactlyAtTheThresholdCountsAsCentred) {
    applyAxisValues(-11585, 11585);
    applyAxisValues(11585, -11585);
    EXPECT_TRUE(pushedKeys().empty());
    // One step past 11585 on each axis is enough: the comparison is strict, and the same in both
    // directions.
    applyAxisValues(-11586, 11586);
    EXPECT_EQ(pushedKeys(), (std::vector<Key>{down(SDLK_LEFT), down(SDLK_DOWN)}));
}

TEST_F(Input, DiagonalsGiveTwoKeysInTheOrderLeftRightUpDown) {
    applyAxisValues(20000, -20000);
    EXPECT_EQ(pushedKeys(), (std::vector<Key>{down(SDLK_RIGHT), down(SDLK_UP)}));
    // One bit for each direction: 0x4000 for Right plus 0x0800 for Up.
    EXPECT_EQ(axisState, 0x4800u);
    applyAxisValues(-20000, 20000);
    // The order goes by direction, not releases first: Left goes down before Right comes up,
    // because Left is handled before Right.
    EXPECT_EQ(pushedKeys(),
              (std::vector<Key>{down(SDLK_LEFT), up(SDLK_RIGHT), up(SDLK_UP), down(SDLK_DOWN)}));
}

TEST_F(Input, WithoutAJoystickTheStickReadsCentred) {
    // With a real stick open, the next call could read a live position and the result would depend
    // on the machine.
    ASSERT_EQ(joystick, nullptr);
    pumpJoystickAxes();
    EXPECT_TRUE(pushedKeys().empty());
    // A direction held across a screen change is released in the new one.
    axisState = 0x1000;
    // The bit set by hand is Down. The centred reading differs from it, so one release is pushed.
    pumpJoystickAxes();
    EXPECT_EQ(pushedKeys(), std::vector<Key>{up(SDLK_DOWN)});
}

TEST_F(Input, PushedKeyIsABareSyntheticEvent) {
    pushKeyEvent(SDLK_a, true);
    pushKeyEvent(SDLK_a, false);
    EXPECT_EQ(pushedKeys(), (std::vector<Key>{down(SDLK_a), up(SDLK_a)}));
}

// The keys are listed in the order they are pushed; an empty list means the button must push
// nothing.
struct ButtonCase {
    int button;
    std::vector<SDLKey> keys;
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "button " << c.button; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from Input.
class Buttons : public Input, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // Presses and releases the case's button: its keys go down in order,
    // then up. Gives the press event, as the caller handed it over.
    SDL_Event pressAndRelease() {
        const ButtonCase& c = GetParam();
        SDL_Event press = joystickButtonEvent(SDL_JOYBUTTONDOWN, c.button);
        translateJoystickButton(press);
        std::vector<Key> expected;
        for (SDLKey k : c.keys) expected.push_back(down(k));
        EXPECT_EQ(pushedKeys(), expected);

        translateJoystickButton(joystickButtonEvent(SDL_JOYBUTTONUP, c.button));
        expected.clear();
        // Releases keep the order of the presses rather than reversing it: button 15 gives Up
        // down, Left down, then Up up, Left up.
        for (SDLKey k : c.keys) expected.push_back(up(k));
        EXPECT_EQ(pushedKeys(), expected);
        return press;
    }
};

TEST_P(Buttons, PressAndReleasePushTheirKeysInOrder) {
    const ButtonCase& c = GetParam();
    const SDL_Event press = pressAndRelease();
    // The button event itself stays with the caller, unchanged.
    EXPECT_EQ(press.type, SDL_JOYBUTTONDOWN);
    EXPECT_EQ(press.jbutton.button, c.button);
}

// Several buttons may share a key, as 0, 8 and 9 do with Escape. 255 is the largest number the
// event's 8-bit button field can hold.
INSTANTIATE_TEST_SUITE_P(
    Handheld, Buttons,
    ::testing::Values(ButtonCase{0, {SDLK_ESCAPE}}, ButtonCase{1, {SDLK_DELETE}},
                      ButtonCase{2, {SDLK_RETURN}}, ButtonCase{3, {SDLK_INSERT}},
                      ButtonCase{4, {SDLK_PAGEUP}}, ButtonCase{5, {SDLK_PAGEDOWN}}, ButtonCase{6, {}},
                      ButtonCase{7, {}}, ButtonCase{8, {SDLK_ESCAPE}}, ButtonCase{9, {SDLK_ESCAPE}},
                      ButtonCase{10, {SDLK_F1}}, ButtonCase{11, {SDLK_UP}}, ButtonCase{12, {SDLK_DOWN}},
                      ButtonCase{13, {SDLK_LEFT}}, ButtonCase{14, {SDLK_RIGHT}},
                      ButtonCase{15, {SDLK_UP, SDLK_LEFT}}, ButtonCase{16, {SDLK_UP, SDLK_RIGHT}},
                      ButtonCase{17, {SDLK_DOWN, SDLK_LEFT}}, ButtonCase{18, {SDLK_DOWN, SDLK_RIGHT}},
                      // Pads with more buttons than the handheld.
                      ButtonCase{19, {}}, ButtonCase{31, {}}, ButtonCase{255, {}}));

// A desktop pad in SDL 2's game-controller layout, by SDL 2's numbers: A,
// B, X, Y, Back, Guide, Start, the two sticks pressed, the two shoulders,
// the pad up, down, left and right.
class ControllerButtons : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        // Must come after the base SetUp, which switches this layout off. The inherited TearDown
        // switches it off again for later tests.
        useControllerLayout(true);
    }
};

// The body of the Buttons test is not inherited by this suite, so the shared routine is called
// here and the event it returns is ignored.
TEST_P(ControllerButtons, PressAndReleasePushTheirKeysByPlace) { pressAndRelease(); }

// The same number means another key here: button 0 gives Return, where the handheld's table has
// Escape.
INSTANTIATE_TEST_SUITE_P(Desktop, ControllerButtons,
                         ::testing::Values(ButtonCase{0, {SDLK_RETURN}}, ButtonCase{1, {SDLK_ESCAPE}},
                                           ButtonCase{2, {SDLK_DELETE}}, ButtonCase{3, {SDLK_INSERT}},
                                           ButtonCase{4, {SDLK_ESCAPE}}, ButtonCase{5, {SDLK_F1}},
                                           ButtonCase{6, {SDLK_ESCAPE}}, ButtonCase{7, {}}, ButtonCase{8, {}},
                                           ButtonCase{9, {SDLK_PAGEDOWN}}, ButtonCase{10, {SDLK_PAGEUP}},
                                           ButtonCase{11, {SDLK_UP}}, ButtonCase{12, {SDLK_DOWN}},
                                           ButtonCase{13, {SDLK_LEFT}}, ButtonCase{14, {SDLK_RIGHT}},
                                           // The paddles and touchpad of newer pads, and beyond.
                                           ButtonCase{15, {}}, ButtonCase{20, {}}, ButtonCase{255, {}}));

SDL_Event hatEvent(Uint8 which, Uint8 hat, Uint8 value) {
    SDL_Event e;
    // Clears the whole union, so the fields not set below are zero rather than indeterminate.
    std::memset(&e, 0, sizeof e);
    e.type = SDL_JOYHATMOTION;
    e.jhat.which = which;
    e.jhat.hat = hat;
    e.jhat.value = value;
    return e;
}

TEST_F(Input, APadsHatMovesLikeTheArrows) {
    translateJoystickButton(hatEvent(0, 0, SDL_HAT_UP));
    EXPECT_EQ(pushedKeys(), std::vector<Key>{down(SDLK_UP)});
    // A hat event carries the full position, so a repeated Up changes nothing and pushes nothing.
    translateJoystickButton(hatEvent(0, 0, SDL_HAT_UP));
    EXPECT_TRUE(pushedKeys().empty());
    // Up to the diagonal up-right, then across to down-left.
    translateJoystickButton(hatEvent(0, 0, SDL_HAT_RIGHTUP));
    // The diagonal is the Up and Right bits together; Up is already held, so only Right is new.
    EXPECT_EQ(pushedKeys(), std::vector<Key>{down(SDLK_RIGHT)});
    translateJoystickButton(hatEvent(0, 0, SDL_HAT_LEFTDOWN));
    EXPECT_EQ(pushedKeys(),
              (std::vector<Key>{down(SDLK_LEFT), up(SDLK_RIGHT), up(SDLK_UP), down(SDLK_DOWN)}));
    // Centring releases both held directions, and leaves none held for the test that runs next.
    translateJoystickButton(hatEvent(0, 0, SDL_HAT_CENTERED));
    EXPECT_EQ(pushedKeys(), (std::vector<Key>{up(SDLK_LEFT), up(SDLK_DOWN)}));
}

TEST_F(Input, OtherHatsAndPadsAreLeftAlone) {
    // Each event differs from an accepted one in a single field, first the hat and then the pad,
    // so both checks are exercised.
    translateJoystickButton(hatEvent(0, 1, SDL_HAT_UP));
    translateJoystickButton(hatEvent(1, 0, SDL_HAT_LEFT));
    EXPECT_TRUE(pushedKeys().empty());
}

TEST_F(Input, OtherEventsAreLeftAlone) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    translateJoystickButton(e);
    // Only the type changes; the bytes of the Escape key stay in the union, so the type alone must
    // decide that the event is ignored.
    e.type = SDL_JOYAXISMOTION;
    translateJoystickButton(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    translateJoystickButton(e);
    EXPECT_TRUE(pushedKeys().empty());
}

}  // namespace
