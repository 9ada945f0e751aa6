// Helpers shared by the files of the application shell's roof.
#pragma once

// Called when the player's saved data is lost: a save failed at shutdown,
// or the preference file found at start-up was damaged and set aside.
// Shows the wordless failed-save sign in the middle of the picture for two
// seconds; nothing without a display.
void showFailedSave();

// The orderly shutdown ending with `status`.
[[noreturn]] void shutDownWithStatus(int status);
