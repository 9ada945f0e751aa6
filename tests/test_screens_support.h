// Shared set-up of the menu screen tests: the test pictures, fresh
// preferences, a scripted clock whose frames cost 16 ms, and a record of
// every sound effect the screens ask for.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "gfx/gfx.h"
#include "screens/screens.h"
#include "support/harness.h"

inline std::vector<SoundId>& requestedEffects() {
    static std::vector<SoundId> effects;
    return effects;
}

inline void recordEffect(SoundId id) { requestedEffects().push_back(id); }

inline int countEffects(SoundId id) {
    int n = 0;
    for (SoundId e : requestedEffects()) {
        n += e == id ? 1 : 0;
    }
    return n;
}

// A frame of a menu loop costs this much scripted time, so the scripted
// clock moves whether or not the loop sleeps.
constexpr Uint32 TEST_FRAME_MS = 16;
constexpr Uint32 SCRIPT_START = 1000;
// Time between scripted key presses: more than the click's rate limit.
constexpr Uint32 KEY_SPACING = 200;

class ScreenTest : public ::testing::Test {
protected:
    ScriptedPlatform script{SCRIPT_START};
    Uint32 clock = SCRIPT_START + 100;

    void SetUp() override {
        installTestSpriteBank();
        std::memset(&preferences, 0, sizeof preferences);
        preferences.difficulty = 1;
        preferences.lives = 3;
        preferences.language = 0;
        preferences.languageCount = 5;
        preferences.effectsVolume = 128.0f;
        preferences.musicVolume = 128.0f;
        levelPack.levelCount = 10;
        frameClock = {static_cast<int32_t>(SCRIPT_START), static_cast<int32_t>(SCRIPT_START)};
        soundManager.lastClickTicks = 0;
        requestedEffects().clear();
        soundManager.effectListener = recordEffect;
        script.workPerFrame = TEST_FRAME_MS;
        menuState = MenuState{};
        finishBy(clock);
    }

    void TearDown() override { soundManager.effectListener = nullptr; }

    // Scripted moments follow one another, also after a screen has run.
    void catchUp() {
        if (clock < script.now + TEST_FRAME_MS) {
            clock = script.now + TEST_FRAME_MS;
        }
    }
    // A key press at the next scripted moment.
    void press(SDLKey sym, Uint16 unicode = 0) {
        catchUp();
        script.keyPress(clock, sym, unicode);
        clock += KEY_SPACING;
        finishBy(clock);
    }
    void typeText(const std::string& text) {
        catchUp();
        clock = script.typeText(clock, text, KEY_SPACING);
        finishBy(clock);
    }
    // A pointer move to `video` pixels (320 x 240) at the next moment.
    void moveTo(int videoX, int videoY) {
        catchUp();
        script.mouseMove(clock, videoX, videoY);
        clock += KEY_SPACING;
        finishBy(clock);
    }
    void click(int videoX, int videoY) {
        catchUp();
        script.mouseDown(clock, videoX, videoY);
        script.mouseUp(clock + 30, videoX, videoY);
        clock += KEY_SPACING;
        finishBy(clock);
    }
    // Lets a few frames pass after the last scripted event; then the
    // exhausted script closes the window.
    void finishBy(Uint32 ms) { script.deadline = ms + 100; }
};

// Each language's picture file holds LANGUAGE_SPRITE_COUNT plain 2 x 2 frames of its own
// colour, so the bank shows which language was loaded last.
inline uint8_t languageRed(int language) { return static_cast<uint8_t>(40 + 7 * language); }

inline void writeLanguageFiles(int count) {
    for (int k = 0; k < count; ++k) {
        std::snprintf(LanguageNames[k], LANGUAGE_NAME_SIZE, "lang%d", k);
        std::vector<uint8_t> file;
        for (int s = 0; s < LANGUAGE_SPRITE_COUNT; ++s) {
            const uint16_t header[] = {1, 2, 2, 1, 1, 3};
            for (uint16_t v : header) {
                file.push_back(static_cast<uint8_t>(v >> 8));
                file.push_back(static_cast<uint8_t>(v & 0xFF));
            }
            for (int p = 0; p < 4; ++p) {
                file.insert(file.end(), {languageRed(k), 0, 0});
            }
        }
        ASSERT_EQ(saveFile(LanguageNames[k], file.data(), static_cast<int32_t>(file.size())), 1);
    }
}

// The language whose word pictures are in the bank, -1 while the test
// bank's own are still in place.
inline int loadedLanguage() {
    const Sprite& label = SpriteBank[SPRITE_WORD_BACK];
    if (label.frameCount == 0 || label.frameInfo[0].width != 2) {
        return -1;
    }
    uint32_t red = pixelRGB(label.frames[0], 0, 0) >> 16;
    return (static_cast<int>(red) - 40) / 7;
}

// The entries of the draw list the last frame went to.
inline const DrawList& lastFrameList() { return drawLists[1 - menuState.page]; }

inline int countEntries(const DrawList& list, int32_t spriteId) {
    int n = 0;
    for (int i = 0; i < list.count; ++i) {
        n += list.entries[i].spriteId == spriteId ? 1 : 0;
    }
    return n;
}

inline const DrawEntry* findEntry(const DrawList& list, int32_t spriteId, int nth = 0) {
    for (int i = 0; i < list.count; ++i) {
        if (list.entries[i].spriteId == spriteId && nth-- == 0) {
            return &list.entries[i];
        }
    }
    return nullptr;
}

// The frame of the nth drawing of a sprite in the list, -1 when missing.
inline int32_t entryFrame(const DrawList& list, int32_t spriteId, int nth = 0) {
    const DrawEntry* e = findEntry(list, spriteId, nth);
    return e != nullptr ? e->frame : -1;
}
inline int32_t entryX(const DrawList& list, int32_t spriteId, int nth = 0) {
    const DrawEntry* e = findEntry(list, spriteId, nth);
    return e != nullptr ? e->x : -1;
}
inline int32_t entryY(const DrawList& list, int32_t spriteId, int nth = 0) {
    const DrawEntry* e = findEntry(list, spriteId, nth);
    return e != nullptr ? e->y : -1;
}

// Video pixels (320 x 240) of a point of the 800 x 600 picture.
inline int videoX(int x) { return (x * VIDEO_WIDTH + LOGICAL_WIDTH - 1) / LOGICAL_WIDTH; }
inline int videoY(int y) { return (y * VIDEO_HEIGHT + LOGICAL_HEIGHT - 1) / LOGICAL_HEIGHT; }
