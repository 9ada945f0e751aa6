// The scenes the benchmarks measure, built from the game's own code on the
// shipped data: the headless display as the game opens it, the pictures and
// the level pack, the main menu, and a play frame with a train of a chosen
// length on a loop long enough to hold it.
#pragma once

#include <cstdint>
#include <functional>

// Opens SDL's dummy display in the game's own 320 x 240 x 16 mode (with
// NAVRO_FULL_DETAIL=1 its 800 x 600 full-detail mode) with the 800 x 600
// picture in its format, points the data search at `dataDir`
// (ending in '/') and picks the first language. Safe to call again.
void openHeadlessGame(const char* dataDir);
// The pictures and the levels, loaded once by openHeadlessGame's caller.
bool loadGameData();

// The game's clock and event queue stand in the benchmark's hands while it
// runs: time moves only when a loop sleeps, and every empty poll of the
// queue asks `nextFrame` whether another frame is wanted (false: the screen
// is told the window closed).
void scriptFrames(std::function<bool()> nextFrame);
void releaseFrames();

// Runs the real main menu until `nextFrame` declines; one poll of an empty
// queue per frame, so each call of `nextFrame` is one menu frame.
void runMenuFrames(std::function<bool()> nextFrame);

// The same, each frame lasting as long as the selection arrows take to come
// back to the same picture: a menu where nothing moves from one frame to
// the next.
void runStillMenuFrames(std::function<bool()> nextFrame);

// A play scene on the benchmark's loop level: a fresh attempt, wagons added
// up to `elements`, then driven until the whole train stands on the track
// and no wagon is still appearing.
void setUpPlayScene(int32_t elements);
// One frame of play as the play loop makes it: the stick and the event
// queue, the pacing (16 ms of sleep), the movement, the moving layer, the
// presentation and the page flip.
void playFrame();
// Wagons added to the train in play up to `elements`, then played on until
// none is still appearing.
void growTrain(int32_t elements);
// The same on a level of the shipped pack with the fresh two-car train.
void setUpShippedLevelScene(int32_t levelIndex);
// A level of the shipped pack at its longest train: its winning run, as
// the level tools find it, played in the game up to the last wagon; the
// train then runs on (a crash forgiven). Gives the train's element count.
int32_t setUpLongestTrainScene(int32_t levelIndex);
