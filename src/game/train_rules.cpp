// The game runs the train's rules: the steering chooses the exits, and
// what happens becomes sounds, points and lives. The gap and the speed
// live in the preference record between frames.
#include <cstdlib>

#include "audio/audio.h"
#include "game/game_local.h"
#include "gfx/gfx.h"

static_assert(KIND_WAGON_FIRST == SPRITE_WAGON_FIRST && KIND_WAGON_LAST == SPRITE_WAGON_LAST,
              "the wagon kinds are their pictures' SpriteIds");

namespace {
constexpr int32_t WAGON_POINTS = 5;
constexpr int32_t STRETCH_POINTS = 20;
constexpr int32_t SPEED_POINTS = 30;

class GameDriver : public TrainDriver {
public:
    explicit GameDriver(GameSession& game) : game(game) {}

    int32_t chooseExit(const Train&, const int32_t board[CELL_COUNT], int32_t cell, int32_t entrySide) override {
        return firstOpenExit(game.turnOrder, board, cell, entrySide);
    }

    void enteredCell(Train& train, const int32_t board[CELL_COUNT]) override {
        lookAhead(train, board, game.turnOrder);
    }

    void happened(const RuleEvent& event) override {
        switch (event.kind) {
        case EVENT_ITEM: collected(event.item); break;
        case EVENT_WON: soundManager.playEffect(SND_END); break;
        case EVENT_CRASH:
            soundManager.playEffect(SND_CRASH);
            preferences.lives -= 1;
            break;
        }
    }

    int32_t roll() override { return std::rand(); }

private:
    GameSession& game;

    static void collected(int32_t item) {
        switch (item) {
        case CELL_WAGON:
            soundManager.playEffect(SND_WAGON);
            preferences.score += WAGON_POINTS;
            break;
        case CELL_STRETCH:
            soundManager.playEffect(SND_ETIRE);
            preferences.score += STRETCH_POINTS;
            break;
        case CELL_SHRINK: soundManager.playEffect(SND_REDUIT); break;
        case CELL_SPEED:
            soundManager.playEffect(SND_SPEED);
            preferences.score += SPEED_POINTS;
            break;
        case CELL_LIFE:
            soundManager.playEffect(SND_LIVE);
            preferences.lives += 1;
            break;
        default: break;
        }
    }
};

// The gap and speed are read from the preference record before the rules
// run and written back after.
struct GameRun {
    GameDriver driver;
    TrainMotion motion;
    RulesRun run;

    GameRun(GameSession& game, int32_t playTime)
        : driver(game),
          motion{preferences.wagonGap, preferences.speed, preferences.baseSpeed},
          run{GAME_RULES, game.board, motion, playTime, frameClock.current, driver} {}
    ~GameRun() {
        preferences.wagonGap = motion.gap;
        preferences.speed = motion.speed;
    }
};
}  // namespace

void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime) {
    {
        GameRun g(game, playTime);
        advanceTrain(game.train, g.run, elapsedMs);
    }
    if (game.train.junctionCell == -1) {
        lookAhead(game.train, game.board, game.turnOrder);
    }
}

void checkCellEvents(GameSession& game, float step, int32_t playTime) {
    GameRun g(game, playTime);
    passCellMiddle(game.train, g.run, step);
}

void addWagon(Train& train) { addWagon(train, std::rand()); }
