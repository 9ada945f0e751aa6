// Setting the floor up and taking it down: what start-up and the orderly
// shutdown call, and no other subsystem does. Only the roof (app/) and the
// floor itself include it.
#pragma once

#include <SDL.h>

// Helpers shared by the files of the floor, and the start-up that sets it up.
#pragma once

#include <SDL.h>
#include <cstdint>

// Called each time SDL's video has started. SDL 2 under the SDL 1.2 layer
// falls back to a driver that draws into memory when no display answers,
// and on a busy machine has been seen to take it though an X display
// answers: a game there would run unseen, holding its folder's lock, until
// killed. Such a driver is kept only when the environment asks for it (the
// tests' headless runs); otherwise the video starts again on the driver of
// the display the environment names. False when no driver that shows the
// picture could be started.
bool startVideoThatShows();
// Called before SDL starts, with the mode about to open: full screen
// repeats the picture's pixels sharply; a window is scaled as the launcher
// or the player asked SDL (the launcher smooths a window of a half scale),
// sharply when nobody did. SDL 2 draws and uploads the picture in software
// unless the environment names another renderer.
void chooseScaling(bool fullScreen);
// The window's title, the hidden system cursor and typed characters, set
// whenever SDL's video starts.
void dressWindow();
// Sets the video mode of the presentation in use and makes it VideoSurface;
// null on failure (VideoSurface is then left as it was).
SDL_Surface* openVideoMode(bool fullScreen);
// Makes LogicalScreen an 800 x 600 surface in VideoSurface's pixel layout,
// keeping the picture of an earlier one. False when SDL refuses.
bool matchLogicalScreenToVideo();
// Called before SDL starts: over SDL 2 (the SDL 1.2 layer) asks for SDL 2's
// game-controller layout, unless the player's environment says otherwise,
// and maps a pad's buttons by their place on it; under classic SDL 1.2 (the
// handheld) the handheld's own button numbers stay. True for the
// controller layout.
bool chooseButtonLayout();
// The status of an exit after a fatal error (255 as a shell sees it).
constexpr int EXIT_STATUS_FATAL = -1;
// Called first at start-up: every signal whose default action would end
// the game (but the faults, SIGKILL and SIGSTOP) sets the request that
// quitRequested reads, so it ends through the orderly shutdown. SIGXFSZ
// and SIGPIPE that the game's own write raised ask for nothing: that write
// fails and says so, and the game goes on.
void installSignalHandlers();
// Around a step that the orderly shutdown must not cut short: while held,
// the loaders leave a request to end for the next screen.
void holdQuitRequests(bool hold);
// Called once SDL has opened the display: a connection to the X server
// that breaks ends the game through the orderly shutdown, without touching
// the display again. Does nothing when SDL shows the game without X.
void watchForLostDisplay();
// True once the connection to the display was lost.
bool isDisplayLost();
// Called by the orderly shutdown as it begins: a signal then asks for
// nothing more, and a display lost from then on ends the process with
// `status` at once.
void noteShutDown(int status);
// Called at start-up before the preference file is read: takes the lock
// on the working directory itself for the whole run. False when another
// running copy of the game holds it; true, having said so once, when no
// lock can be had there.
bool claimWorkingDirectory();
// Called at start-up, once the lock is taken: removes the screenshots a
// game killed while writing one left unfinished under their temporary
// names. Only plain files of that name pattern are touched, and nothing at
// all unless this game holds the folder.
void removeUnfinishedScreenshots();
