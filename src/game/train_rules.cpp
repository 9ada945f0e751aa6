// The game runs the train's rules: the steering chooses the exits, and
// what happens becomes sounds, points and lives. The gap and the speed
// live in the preference record between frames.
#include <cstdlib>

#include "audio/audio.h"
#include "game/game_local.h"
#include "gfx/gfx.h"
#include "gfx/layout.h"

static_assert(KIND_WAGON_FIRST == SPRITE_WAGON_FIRST && KIND_WAGON_LAST == SPRITE_WAGON_LAST,
              "the wagon kinds are their pictures' SpriteIds");
namespace {

class GameDriver : public TrainDriver {
public:
    explicit GameDriver(GameSession& session) : game(session) {}

    int32_t chooseExit(const Train&, const int32_t board[CELL_COUNT], int32_t cell,
                       int32_t entrySide) override {
        return firstOpenExit(game.turnOrder, board, cell, entrySide);
    }

    // lookAhead may move the way to the next junction to the front of turnOrder when no arrow is
    // held, which changes what chooseExit answers afterwards.
    void enteredCell(Train& train, const int32_t board[CELL_COUNT]) override {
        lookAhead(train, board, game.turnOrder);
    }

    void happened(const RuleEvent& event) override {
        switch (event.kind) {
        case EVENT_ITEM:
            collected(event.item);
            break;
        case EVENT_WON:
            soundManager.playEffect(SND_END);
            break;
        case EVENT_CRASH:
            markCrash(game);
            soundManager.playEffect(SND_CRASH);
            preferences.lives -= 1;
            break;
        }
    }

    int32_t roll() override { return std::rand(); }

private:
    GameSession& game;

    // An item without an entry in the table gives no sound, points or life.
    static void collected(int32_t item) {
        const ItemKind* kind = itemKindOf(item);
        if (kind == nullptr) {
            return;
        }
        soundManager.playEffect(static_cast<SoundId>(kind->sound));
        preferences.score += kind->points;
        if (kind->effect == EFFECT_LIFE) {
            preferences.lives += 1;
        }
    }
};

// The gap and speed are read from the preference record before the rules
// run and written back after.
struct GameRun {
    // Members are built in declaration order: driver and motion must stay above run, which is
    // initialised from both.
    GameDriver driver;
    TrainMotion motion;
    RulesRun run;

    GameRun(GameSession& game, int32_t playTime)
        : driver(game),
          motion{preferences.wagonGap, preferences.speed, preferences.baseSpeed},
          run{GAME_RULES, game.board, motion, playTime, frameClock.current, driver} {}
    // baseSpeed is not written back, so a change the rules made to it would end with this run.
    ~GameRun() {
        preferences.wagonGap = motion.gap;
        preferences.speed = motion.speed;
    }
};
}  // namespace

void moveTrain(GameSession& game, int32_t elapsedMs, int32_t playTime) {
    {
        // The inner block ends the run here, so the preference record already holds the new gap
        // and speed when the look-ahead below starts.
        GameRun g(game, playTime);
        advanceTrain(game.train, g.run, elapsedMs);
    }
    // -1 means no junction is known, for instance after a walk that gave up on a closed loop; the
    // search is then tried again on each call.
    if (game.train.junctionCell == -1) {
        lookAhead(game.train, game.board, game.turnOrder);
    }
}

// Needs its own GameRun, since the one in moveTrain is gone by then; gap and speed are stored
// again on return.
void checkCellEvents(GameSession& game, float step, int32_t playTime) {
    GameRun g(game, playTime);
    passCellMiddle(game.train, g.run, step);
}

// Supplies the random number that the two-argument overload takes from its caller.
void addWagon(Train& train) { addWagon(train, std::rand()); }

void markCrash(GameSession& game) {
    const Train& train = game.train;
    const ElementBody& head = train.bodies[0];
    const float reach = GAME_RULES.crashDistance * GAME_RULES.crashDistance;
    // The car the crash test found: the nearest axle point within reach of
    // the locomotive's front axle.
    float nearest = reach;
    bool hit = false;
    for (int32_t i = 1; i < train.elementCount; ++i) {
        const ElementBody& b = train.bodies[i];
        for (const ScreenPoint p : {ScreenPoint{b.frontX, b.frontY}, ScreenPoint{b.rearX, b.rearY}}) {
            const float dx = static_cast<float>(p.x - head.frontX);
            const float dy = static_cast<float>(p.y - head.frontY);
            const float d = dx * dx + dy * dy;
            if (d <= nearest) {
                nearest = d;
                hit = true;
                game.crashX = (p.x + head.frontX) / 2;
                game.crashY = (p.y + head.frontY) / 2;
            }
        }
    }
    if (hit) {
        game.crashSign = SIGN_CRASH;
        return;
    }
    // No car within reach: the rails ended under the locomotive's front.
    const ScreenPoint tip = positionAt(train, train.headDistance);
    game.crashSign = SIGN_DEAD_END;
    game.crashX = tip.x;
    game.crashY = tip.y;
}
