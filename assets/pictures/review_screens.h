// The game's screens shown with the written pictures, for review: the real
// game runs headless on a game data folder, a script takes it through every
// screen, and the picture on the display is written on each one worth
// seeing, as the desktop shows it and as the handheld does.
#pragma once

#include <string>

namespace pictures {

// Writes "<name>.png" (800 x 600, as the desktop's full detail shows it)
// and "<name>-320.png" (the handheld's 320 x 240 picture, each pixel
// doubled for viewing) into `dir` for each screen, with the word pictures
// of language `language`. Each presentation plays in a child process of
// its own, in a fresh working folder, so the caller's SDL and files stay
// untouched. Call it before any other library starts threads. False, after
// a message, when a screen could not be shown or a file written.
bool writeReviewScreens(const std::string& gameDataDir, const std::string& dir, int language);

}  // namespace pictures
