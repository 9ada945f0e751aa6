// The poses of the train's elements, remembered by the offset between their
// axle points.
#include "game/game_local.h"

namespace {
// The axle points of an element lie 18 px apart along the rails; offsets up
// to this far on each axis are remembered, farther ones (never seen in play)
// are worked out each time.
constexpr int32_t POSE_REACH = 24;
constexpr int32_t POSE_SPAN = 2 * POSE_REACH + 1;
// The locomotive and wagons share one length and the tender has another.
constexpr int32_t POSE_HALVES = 2;

ElementPose workOutPose(ScreenPoint front, ScreenPoint rear, int32_t half) {
    const float theta = headingDegrees(front, rear);
    const float rho = headingRadians(theta);
    // The frame of a heading along an axis moves with the element; any
    // other heading has one frame wherever the element stands.
    const int32_t frame = elementFrame(theta, 0, 0);
    const bool byPlace = frame != elementFrame(theta, 1, 1);
    return {theta, elementEnd(0, 0, half, rho), elementRearEnd(0, 0, half, rho),
            byPlace ? FRAME_BY_PLACE : frame};
}

// Filled as the poses are first needed: each entry is the very result the
// direct expressions give, so remembering it changes no pixel.
class PoseMemo {
public:
    ElementPose poseOf(ScreenPoint front, ScreenPoint rear, int32_t half) {
        const int32_t dx = rear.x - front.x;
        const int32_t dy = rear.y - front.y;
        const int32_t slot = slotOf(half);
        if (slot < 0 || dx < -POSE_REACH || dx > POSE_REACH || dy < -POSE_REACH || dy > POSE_REACH) {
            return workOutPose(front, rear, half);
        }
        Entry& entry = entries_[slot][dy + POSE_REACH][dx + POSE_REACH];
        if (!entry.known) {
            entry.pose = workOutPose({0, 0}, {dx, dy}, half);
            entry.known = true;
        }
        return entry.pose;
    }

private:
    struct Entry {
        ElementPose pose;
        bool known;
    };

    // The slot kept for this half length, taking a free one if needed; -1
    // when every slot holds another length.
    int32_t slotOf(int32_t half) {
        for (int32_t i = 0; i < POSE_HALVES; ++i) {
            if (halves_[i] == half) {
                return i;
            }
            if (halves_[i] == 0) {
                halves_[i] = half;
                return i;
            }
        }
        return -1;
    }

    int32_t halves_[POSE_HALVES] = {};  // 0: the slot is free
    Entry entries_[POSE_HALVES][POSE_SPAN][POSE_SPAN] = {};
};

PoseMemo poseMemo;
}  // namespace

ElementPose elementPose(ScreenPoint front, ScreenPoint rear, int32_t half) {
    if (half == 0) {
        return workOutPose(front, rear, half);
    }
    return poseMemo.poseOf(front, rear, half);
}
