// The options screen: the two volumes with their trains, the full-screen
// switch and the way to the language screen.
#include "audio/audio.h"
#include "data/data.h"
#include "screens/screens_local.h"

namespace {

enum OptionItem : int32_t {
    OPT_EFFECTS,
    OPT_MUSIC,
    OPT_FULL_SCREEN,
    OPT_LANGUAGE,
    OPT_BACK,
    OPT_EFFECTS_DOWN,
    OPT_EFFECTS_UP,
    OPT_MUSIC_DOWN,
    OPT_MUSIC_UP,
    OPT_ITEM_COUNT,
};
// Up and Down walk the rows; the volume buttons are reached by the pointer.
constexpr int32_t OPT_LAST_ROW = OPT_BACK;

constexpr int32_t EFFECTS_ROW_Y = OPTIONS_EFFECTS_Y;
constexpr int32_t MUSIC_ROW_Y = OPTIONS_MUSIC_Y;
constexpr int32_t FULL_SCREEN_ROW_Y = 300;
constexpr int32_t LANGUAGE_ROW_Y = 400;
constexpr int32_t BACK_ROW_Y = OPTIONS_BACK_Y;
constexpr int32_t BACK_LEFT_X = OPTIONS_BACK_LEFT_X;
// The full-screen row's zone runs from the left picture to past the right
// marker.
constexpr int32_t FULL_SCREEN_ZONE_LEFT = 150;
constexpr int32_t FULL_SCREEN_ZONE_RIGHT = 665;
// The language row's arrows are mirrored about its icon.
constexpr int32_t LANGUAGE_ICON_X = 180;

const MenuPiece OPTIONS_PIECES[] = {
    {SPRITE_MENU_BACKDROP, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0},
    {SPRITE_OPTIONS_PANEL, SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0},
    {SPRITE_OPTIONS_PICTURE, 610, 455, 0},
    {SPRITE_FULLSCREEN_LEFT, 185, FULL_SCREEN_ROW_Y, 0},
    {SPRITE_FULLSCREEN_RIGHT, 625, FULL_SCREEN_ROW_Y, 0},
    {SPRITE_ARROW_BUTTONS, OPTIONS_VOLUME_DOWN_X, EFFECTS_ROW_Y, 1},
    {SPRITE_ARROW_BUTTONS, OPTIONS_VOLUME_UP_X, EFFECTS_ROW_Y, 4},
    {SPRITE_ARROW_BUTTONS, OPTIONS_VOLUME_DOWN_X, MUSIC_ROW_Y, 1},
    {SPRITE_ARROW_BUTTONS, OPTIONS_VOLUME_UP_X, MUSIC_ROW_Y, 4},
};
constexpr int OPTIONS_PIECE_COUNT = sizeof OPTIONS_PIECES / sizeof OPTIONS_PIECES[0];

// The zones that are the rectangle of a picture around a point.
const MenuItem ICON_ZONES[] = {
    {SPRITE_ICON_EFFECTS, OPTIONS_EFFECTS_ZONE_X, EFFECTS_ROW_Y, OPT_EFFECTS},
    {SPRITE_ICON_MUSIC, OPTIONS_MUSIC_ZONE_X, MUSIC_ROW_Y, OPT_MUSIC},
    {SPRITE_ICON_LANGUAGE, LANGUAGE_ICON_X, LANGUAGE_ROW_Y, OPT_LANGUAGE},
};

// The halves of each volume row: down on the left, up on the right.
const HotZone VOLUME_BUTTON_ZONES[] = {
    {OPTIONS_VOLUME_ZONES_LEFT, 70, 475, 145, OPT_EFFECTS_DOWN, true},
    {476, 70, 720, 145, OPT_EFFECTS_UP, true},
    {OPTIONS_VOLUME_ZONES_LEFT, 155, 475, 245, OPT_MUSIC_DOWN, true},
    {476, 155, 720, 245, OPT_MUSIC_UP, true},
};

// The row each item's arrows stand at, and the column they are mirrored
// about (AXIS_BACK_LABEL: the back label's centre).
constexpr int32_t AXIS_BACK_LABEL = -1;
struct ArrowRow {
    int32_t zoneItem;
    int32_t axisX;
};
const ArrowRow ARROW_ROWS[OPT_ITEM_COUNT] = {
    {OPT_EFFECTS, OPTIONS_ARROW_AXIS_X},
    {OPT_MUSIC, OPTIONS_ARROW_AXIS_X},
    {OPT_FULL_SCREEN, OPTIONS_ARROW_AXIS_X},
    {OPT_LANGUAGE, LANGUAGE_ICON_X},
    {OPT_BACK, AXIS_BACK_LABEL},
    {OPT_EFFECTS, OPTIONS_ARROW_AXIS_X},
    {OPT_EFFECTS, OPTIONS_ARROW_AXIS_X},
    {OPT_MUSIC, OPTIONS_ARROW_AXIS_X},
    {OPT_MUSIC, OPTIONS_ARROW_AXIS_X},
};

// Ten steps lead from silence to full volume.
constexpr double VOLUME_STEP = 12.8;
constexpr double VOLUME_MAX = 128.0;
constexpr int32_t MAX_VEHICLES = 10;

// The full-screen row's markers point at its two screens, the full screen
// on the left and the window on the right. The one towards the mode a
// press switches to is live, as an arrow button that can be pressed (lit
// up while the row is selected); the one towards the mode in use is grey,
// as a step arrow at the end of its range: the game is already there.
constexpr int32_t MARKER_FULL_SCREEN_X = 350;
constexpr int32_t MARKER_WINDOW_X = 450;
enum : int32_t { MARKER_IN_USE = 0, MARKER_LIVE = 1, MARKER_LIVE_SELECTED = 2 };
// The right-pointing frames of the arrow buttons follow the left ones.
constexpr int32_t MARKER_POINTING_RIGHT = 3;

// Icon animations: frame period (ms) and frame count.
constexpr int32_t VOLUME_ICON_MS = 30, VOLUME_ICON_FRAMES = PICTURE_KINDS[SPRITE_ICON_MUSIC].framesDrawn;
static_assert(VOLUME_ICON_FRAMES == PICTURE_KINDS[SPRITE_ICON_EFFECTS].framesDrawn,
              "both volume icons loop alike");
constexpr int32_t LANGUAGE_ICON_MS = 50,
                  LANGUAGE_ICON_FRAMES = PICTURE_KINDS[SPRITE_ICON_LANGUAGE].framesDrawn;
constexpr int32_t VOLUME_ICON_X = 150;

// The trains run right: 40 frames of 50 ms from frame 120 of each element.
constexpr int32_t TRAIN_FIRST_FRAME = 120, TRAIN_FRAMES = 40, TRAIN_FRAME_MS = 50;
constexpr int32_t TRAIN_LEFT_X = 300, VEHICLE_SPACING = 39;

enum VolumeKind { VOLUME_EFFECTS, VOLUME_MUSIC };

double clampedVolume(double volume) {
    if (volume > VOLUME_MAX) {
        return VOLUME_MAX;
    }
    return volume >= 0.0 ? volume : 0.0;  // a damaged value that is no number is silence
}

float steppedVolume(float volume, double delta) {
    return static_cast<float>(clampedVolume(clampedVolume(volume) + delta));
}

void changeVolume(VolumeKind kind, int32_t direction) {
    double delta = direction * VOLUME_STEP;
    if (kind == VOLUME_EFFECTS) {
        preferences.effectsVolume = steppedVolume(preferences.effectsVolume, delta);
        soundManager.applyVolumes();
        soundManager.playEffect(SND_LIVE);
    } else {
        preferences.musicVolume = steppedVolume(preferences.musicVolume, delta);
        soundManager.applyVolumes();
    }
}

// One vehicle per step of the volume, so that every step shows: a step of
// 12.8 stored as a float may fall just short of a whole tenth.
int32_t vehicleCount(float volume) {
    if (!(volume > 0.0f)) {
        return 0;
    }
    if (volume >= VOLUME_MAX) {
        return MAX_VEHICLES;
    }
    return static_cast<int32_t>(MAX_VEHICLES * volume + 1) / static_cast<int32_t>(VOLUME_MAX);
}

void drawVolumeTrain(DrawList& list, float volume, int32_t y) {
    int32_t t = frameClock.current;
    int32_t frame = TRAIN_FIRST_FRAME + (t / TRAIN_FRAME_MS) % TRAIN_FRAMES;
    int32_t n = vehicleCount(volume);
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = i == n - 1 ? SPRITE_LOCOMOTIVE : SPRITE_WAGON_FIRST;
        list.pushFrame(id, frame, TRAIN_LEFT_X + VEHICLE_SPACING * i, y);
    }
}

class OptionsMenu : public MenuScreen {
public:
    explicit OptionsMenu(MenuState& state) : MenuScreen(state) { itemCount = OPT_LAST_ROW + 1; }

    MenuOutcome activate() override {
        switch (menu.selection) {
        case OPT_FULL_SCREEN:
            toggleFullScreen();
            break;
        case OPT_LANGUAGE:
            runLanguageMenu(menu);
            setUpOptionsMenu(menu);
            menu.selection = OPT_LANGUAGE;
            break;
        case OPT_BACK:
            return STATE_MAIN_MENU;
        case OPT_EFFECTS_DOWN:
            changeVolume(VOLUME_EFFECTS, -1);
            break;
        case OPT_EFFECTS_UP:
            changeVolume(VOLUME_EFFECTS, +1);
            break;
        case OPT_MUSIC_DOWN:
            changeVolume(VOLUME_MUSIC, -1);
            break;
        case OPT_MUSIC_UP:
            changeVolume(VOLUME_MUSIC, +1);
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    MenuOutcome escape() override { return STATE_MAIN_MENU; }

    // The plain arithmetic also from a volume button: Up from 8 gives 7.
    void step(int32_t delta) override {
        int32_t next = menu.selection + delta;
        if (next < 0) {
            next = OPT_LAST_ROW;
        } else if (next > OPT_LAST_ROW && delta > 0) {
            next = 0;
        }
        menu.selection = next;
    }

    MenuOutcome otherKey(const SDL_keysym& key) override {
        int32_t direction = key.sym == SDLK_RIGHT ? +1 : key.sym == SDLK_LEFT ? -1 : 0;
        if (direction == 0) {
            return std::nullopt;
        }
        switch (menu.selection) {
        case OPT_EFFECTS:
        case OPT_EFFECTS_DOWN:
        case OPT_EFFECTS_UP:
            changeVolume(VOLUME_EFFECTS, direction);
            break;
        case OPT_MUSIC:
        case OPT_MUSIC_DOWN:
        case OPT_MUSIC_UP:
            changeVolume(VOLUME_MUSIC, direction);
            break;
        case OPT_FULL_SCREEN:
            toggleFullScreen();
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    void drawMoving(DrawList& list) override {
        const bool full = preferences.fullScreen != 0;
        const int32_t live = menu.selection == OPT_FULL_SCREEN ? MARKER_LIVE_SELECTED : MARKER_LIVE;
        list.pushFrame(SPRITE_ARROW_BUTTONS, full ? MARKER_IN_USE : live, MARKER_FULL_SCREEN_X,
                       FULL_SCREEN_ROW_Y);
        list.pushFrame(SPRITE_ARROW_BUTTONS, MARKER_POINTING_RIGHT + (full ? live : MARKER_IN_USE),
                       MARKER_WINDOW_X, FULL_SCREEN_ROW_Y);
        int32_t t = frameClock.current;
        int32_t volumeFrame = (t / VOLUME_ICON_MS) % VOLUME_ICON_FRAMES;
        list.pushFrame(SPRITE_ICON_EFFECTS, volumeFrame, VOLUME_ICON_X, EFFECTS_ROW_Y);
        list.pushFrame(SPRITE_ICON_MUSIC, volumeFrame, VOLUME_ICON_X, MUSIC_ROW_Y);
        list.pushFrame(SPRITE_ICON_LANGUAGE, (t / LANGUAGE_ICON_MS) % LANGUAGE_ICON_FRAMES, LANGUAGE_ICON_X,
                       LANGUAGE_ROW_Y);
        drawVolumeTrain(list, preferences.effectsVolume, EFFECTS_ROW_Y);
        drawVolumeTrain(list, preferences.musicVolume, MUSIC_ROW_Y);
        MenuScreen::drawMoving(list);
    }

    bool placeArrows(ArrowPlace& place) const override {
        if (menu.selection < 0 || menu.selection >= OPT_ITEM_COUNT) {
            return false;
        }
        const ArrowRow& row = ARROW_ROWS[menu.selection];
        const HotZone* z = findZone(row.zoneItem);
        if (z == nullptr) {
            return false;
        }
        int32_t axis = row.axisX == AXIS_BACK_LABEL ? menu.backCentreX : row.axisX;
        place = {z->x1 - SELECTION_ARROW_OFFSET, 2 * axis + SELECTION_ARROW_OFFSET - z->x1,
                 (z->y1 + z->y2) / 2};
        return true;
    }
};

}  // namespace

void setUpOptionsMenu(MenuState& menu) {
    useZones(hotZones);
    menu.selection = OPT_BACK;
    composePieces(OPTIONS_PIECES, OPTIONS_PIECE_COUNT);
    menu.backCentreX = BACK_LEFT_X + frameWidth(SPRITE_WORD_BACK) / 2;
    const MenuItem back = {SPRITE_WORD_BACK, menu.backCentreX, BACK_ROW_Y, OPT_BACK};
    composeLabels(&back, 1);

    for (const MenuItem& icon : ICON_ZONES) {
        hotZones[icon.action] = zoneAroundSprite(icon.action, icon.labelId, icon.cx, icon.cy);
    }
    int32_t halfW = frameWidth(SPRITE_FULLSCREEN_LEFT) / 2;
    int32_t halfH = frameHeight(SPRITE_FULLSCREEN_LEFT) / 2;
    hotZones[OPT_FULL_SCREEN] = {
        FULL_SCREEN_ZONE_LEFT - halfW, FULL_SCREEN_ROW_Y - halfH, FULL_SCREEN_ZONE_RIGHT + halfW,
        FULL_SCREEN_ROW_Y + halfH,     OPT_FULL_SCREEN,           true};
    hotZones[OPT_BACK] = zoneAroundSprite(OPT_BACK, back.labelId, back.cx, back.cy);
    for (const HotZone& button : VOLUME_BUTTON_ZONES) {
        hotZones[button.item] = button;
    }
    endZones(hotZones, OPT_ITEM_COUNT);
    showStillPicture(menu);
}

GameState runOptionsMenu(MenuState& menu) {
    OptionsMenu screen(menu);
    setUpOptionsMenu(menu);
    return runMenuLoop(screen);
}
