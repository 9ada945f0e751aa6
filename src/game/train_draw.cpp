// The train drawn as the rules place it: every element's picture frame by
// its heading, the couplings between the cars, and the appearance of new
// wagons.
#include "game/game_local.h"
#include "gfx/gfx.h"

namespace {
// Places the train for the current gap, then walks it from the locomotive backwards, queuing each
// visible element's picture on the draw list. Each pass hands its rear end to the next through
// prevRear, which is how couplings join neighbours.
constexpr float APPEAR_PER_MS_NUMERATOR = 50.0f;
constexpr double APPEAR_DURATION_MS = 750.0;
}  // namespace

void placeAndDrawTrain(Train& train, DrawList& list) {
    placeBodies(train, GAME_RULES, preferences.wagonGap);
    ScreenPoint prevRear = {0, 0};
    for (int32_t i = 0; i < train.elementCount; ++i) {
        const int32_t kind = train.elementKinds[i];
        const int32_t half = elementLength(GAME_RULES, kind) / 2;
        ElementBody& body = train.bodies[i];
        if (body.appear < APPEAR_DONE) {
            // Adds 50 * ms / 750, so a 15 ms step advances it by 1. This happens before the
            // placement test, so it also runs for a wagon not yet visible.
            body.appear = static_cast<float>(body.appear +
                                             static_cast<double>(APPEAR_PER_MS_NUMERATOR * train.lastStepMs) /
                                                 APPEAR_DURATION_MS);
        }
        ScreenPoint front = {body.frontX, body.frontY};
        ScreenPoint rear = {body.rearX, body.rearY};
        // The fallback fills only the local points; the body stays unplaced.
        if (!isPlaced(body) &&
            !placeBehindKeptPath(train, GAME_RULES, preferences.wagonGap, i, front, rear)) {
            continue;
        }
        const ElementPose pose = elementPose(front, rear, half);
        const int32_t mx = (front.x + rear.x) / 2;
        const int32_t my = (front.y + rear.y) / 2;
        if (i > 0) {
            // The pose's ends are offsets from the element's middle, hence the added mx and my.
            list.pushLine(mx + pose.frontEnd.x, my + pose.frontEnd.y, prevRear.x, prevRear.y);
        }
        const int32_t frame = pose.frame == FRAME_BY_PLACE ? elementFrame(pose.theta, mx, my) : pose.frame;
        list.pushFrame(kind, frame, mx, my);
        if (body.appear < APPEAR_DONE) {
            list.pushFrame(SPRITE_APPEAR, static_cast<int32_t>(body.appear), mx, my);
        }
        prevRear = {mx + pose.rearEnd.x, my + pose.rearEnd.y};
    }
}
