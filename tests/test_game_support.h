// Shared by the game's tests: levels drawn as pictures of characters, a
// fresh game session, and a recorder of the sound effects asked for.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "audio/audio.h"
#include "data/data.h"
#include "game/game.h"

namespace gametest {

// One character per cell, rows from the top: '.' empty, '#' rail,
// 'W' wagon, 'S' stretch, 'K' shrink, 'F' speed, 'L' extra life.
// Missing rows and columns are empty.
inline void paintLevel(Level& level, std::initializer_list<const char*> rows) {
    std::memset(level.cells, CELL_EMPTY, sizeof level.cells);
    int row = 0;
    for (const char* text : rows) {
        for (int column = 0; column < BOARD_COLUMNS && text[column] != '\0'; ++column) {
            uint8_t code = CELL_EMPTY;
            switch (text[column]) {
            case '#':
                code = CELL_RAIL;
                break;
            case 'W':
                code = CELL_WAGON;
                break;
            case 'S':
                code = CELL_STRETCH;
                break;
            case 'K':
                code = CELL_SHRINK;
                break;
            case 'F':
                code = CELL_SPEED;
                break;
            case 'L':
                code = CELL_LIFE;
                break;
            default:
                break;
            }
            level.cells[row * BOARD_COLUMNS + column] = code;
        }
        ++row;
    }
    level.decorationCount = 0;
}

inline int cellAt(int column, int row) { return row * BOARD_COLUMNS + column; }

// Level slot `index` of the global pack, painted, with its start.
inline Level& putLevel(int index, int startColumn, int startRow, int direction,
                       std::initializer_list<const char*> rows) {
    Level& level = levelPack.levels[index];
    paintLevel(level, rows);
    level.startColumn = startColumn;
    level.startRow = startRow;
    level.startDirection = direction;
    if (levelPack.levelCount <= index) {
        levelPack.levelCount = index + 1;
    }
    return level;
}

// Every effect asked for since the last clear.
inline std::vector<SoundId>& effectsHeard() {
    static std::vector<SoundId> heard;
    return heard;
}
inline void listenToEffects() {
    effectsHeard().clear();
    soundManager.effectListener = [](SoundId id) { effectsHeard().push_back(id); };
}

// The preference fields the game reads, as after start-up, medium difficulty.
inline void resetGamePreferences() {
    preferences.difficulty = 1;
    preferences.currentLevel = 0;
    preferences.lives = 3;
    preferences.score = 0;
    preferences.baseSpeed = 120.0;
    preferences.speed = 120.0;
    preferences.wagonGap = 13.0f;
    preferences.maxLevel = 0;
}

// A board of its own for the logic tests: `rows` painted straight into the
// session, the train reset on the start, turnOrder as at program start.
inline void setBoard(GameSession& game, std::initializer_list<const char*> rows) {
    Level scratch;
    paintLevel(scratch, rows);
    for (int i = 0; i < CELL_COUNT; ++i) {
        game.board[i] = scratch.cells[i];
    }
}

inline void freshSession(GameSession& game) {
    resetGamePreferences();
    constructGameSession(game);
    arrowKeysHeld = 0;
    frameClock.current = 1000;
    frameClock.previous = 1000;
    listenToEffects();
}

inline void placeBody(ElementBody& body, int fx, int fy, int rx, int ry) {
    body.frontX = fx;
    body.frontY = fy;
    body.rearX = rx;
    body.rearY = ry;
}

// A colour as the 16-bit screen shows it.
inline uint32_t onScreen(uint32_t rgb) {
    Uint32 raw = SDL_MapRGB(LogicalScreen->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    Uint8 r, g, b;
    SDL_GetRGB(raw, LogicalScreen->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

inline std::vector<int> turnOrderOf(const GameSession& game) {
    return {game.turnOrder[0], game.turnOrder[1], game.turnOrder[2], game.turnOrder[3]};
}

}  // namespace gametest
