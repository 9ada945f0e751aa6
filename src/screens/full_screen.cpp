// The switch between window and full screen, kept as the player's choice.
#include "data/data.h"
#include "platform/platform.h"
#include "screens/screens.h"

bool toggleFullScreen() {
    const bool wasFullScreen = preferences.fullScreen != 0;
    const bool fullScreen = switchFullScreen(!wasFullScreen);
    preferences.fullScreen = fullScreen ? 1 : 0;
    return fullScreen != wasFullScreen;
}
