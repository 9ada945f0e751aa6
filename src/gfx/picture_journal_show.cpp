// The sampled picture on the display: taken up for the handheld's video
// mode, given up for any other, and shown once per frame unless the frame
// repeats the one before.
#include <cstddef>
#include <cstring>
#include <vector>

#include "gfx/picture_journal_local.h"

namespace journal {

// Keeps a small display surface in step with LogicalScreen and copies it to the video surface.
// refreshActivation either keeps the current setup, or deactivates it and activates a new one when
// the picture surface or pixel layout changed. Activation samples the whole picture once and
// installs the hooks; from then on showSampled runs the pending operations and copies the result
// out, or skips both when the video surface already holds the same frame. Both sides share
// SampledPicture, whose comparable and shown flags decide whether skipping is allowed.
static bool sameSurfaceLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

void deactivate(SampledPicture& s) {
    if (!s.active) {
        return;
    }
    // The journal is drawn onto LogicalScreen, so it is flushed only while that is still the
    // surface it was recorded for, and before clearJournal empties it.
    if (LogicalScreen == s.logical) {
        flushJournal(s);
    }
    s.active = false;
    s.pending.clear();
    clearJournal(s);
    if (s.display != nullptr) {
        SDL_FreeSurface(s.display);
        s.display = nullptr;
    }
    s.shownValid = false;
    s.frameComparable = s.previousComparable = false;
}

// Given to the presentation once the picture is taken up.
static int showSampled(SDL_Surface* video);

static bool activate(SampledPicture& s, const DisplaySamples* samples) {
    const SDL_PixelFormat* f = VideoSurface->format;
    s.display = SDL_CreateRGBSurface(SDL_SWSURFACE, VIDEO_WIDTH, VIDEO_HEIGHT, f->BitsPerPixel, f->Rmask,
                                     f->Gmask, f->Bmask, f->Amask);
    if (s.display == nullptr) {
        return false;
    }
    s.active = true;
    s.samples = samples;
    s.logical = LogicalScreen;
    s.video = VideoSurface;
    s.mode = videoModeCount;
    sampleWholePicture(LogicalScreen, s.display, *samples);
    clearJournal(s);
    // Nothing is known yet about which source each cell matches; a stale tag, or a stale
    // uniformTag, would let record() drop a restore that is needed.
    for (const SDL_Surface*& t : s.tag) {
        t = nullptr;
    }
    s.uniformTag = nullptr;
    s.shownValid = false;
    s.frameComparable = s.previousComparable = false;
    forgetSampledSource(nullptr);
    sampledPictureHooks = {showSampled, completeSampled};
    return true;
}

bool refreshActivation() {
    SampledPicture& s = state();
    const DisplaySamples* samples =
        s.wanted && LogicalScreen != nullptr && VideoSurface != nullptr ? displaySamples() : nullptr;
    // The journal and display survive a new video surface of the same layout; only shownValid is
    // cleared, so the next show copies everything.
    if (s.active && samples != nullptr && LogicalScreen == s.logical &&
        sameSurfaceLayout(s.display->format, VideoSurface->format)) {
        s.video = VideoSurface;
        s.mode = videoModeCount;
        s.samples = samples;
        s.shownValid = false;
        return true;
    }
    deactivate(s);
    return samples != nullptr && activate(s, samples);
}

// Every operation drawn first restores all it draws: drawing the frame
// twice gives what drawing it once gives.
static bool restoresAllItDraws(const std::vector<PictureOp>& ops) {
    // The pairwise search below stays small: 64 operations need at most 2016 checks.
    if (ops.size() > COMPARED_OPERATIONS) {
        return false;
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == OP_COPY || !ops[i].visible) {
            continue;
        }
        bool covered = false;
        // Only earlier copies count: a copy of 0..100 followed by a frame at 10..30 passes, the
        // reverse order fails.
        for (size_t j = 0; j < i && !covered; ++j) {
            covered = ops[j].kind == OP_COPY && ops[j].visible && contains(ops[j].clip, ops[i].clip);
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}

static bool repeatsFrameBefore(const SampledPicture& s) {
    if (!s.frameComparable || !s.previousComparable || s.pending.size() != s.previous.size()) {
        return false;
    }
    for (size_t i = 0; i < s.pending.size(); ++i) {
        if (!sameOp(s.pending[i], s.previous[i])) {
            return false;
        }
    }
    return restoresAllItDraws(s.pending);
}

static void copyToVideo(const SampledPicture& s, SDL_Surface* video) {
    const bool locked = SDL_MUSTLOCK(video) && SDL_LockSurface(video) == 0;
    // Rows are copied one by one because the two pitches may differ.
    const size_t rowBytes = static_cast<size_t>(VIDEO_WIDTH) * video->format->BytesPerPixel;
    for (int y = 0; y < VIDEO_HEIGHT; ++y) {
        std::memcpy(
            static_cast<uint8_t*>(video->pixels) + static_cast<ptrdiff_t>(y) * video->pitch,
            static_cast<const uint8_t*>(s.display->pixels) + static_cast<ptrdiff_t>(y) * s.display->pitch,
            rowBytes);
    }
    if (locked) {
        SDL_UnlockSurface(video);
    }
}

static int showSampled(SDL_Surface* video) {
    if (!drawingThroughSamples() || video != VideoSurface) {
        return -1;
    }
    SampledPicture& s = state();
    const bool videoHoldsIt = s.shownValid && s.shownOn == video && s.shownMode == videoModeCount;
    // previous is left alone here, so the next drawn frame is compared with the last one executed.
    if (videoHoldsIt && s.frameComparable && s.pending.empty()) {
        // Nothing was drawn: the frame before still stands to be compared.
        return 0;
    }
    if (videoHoldsIt && repeatsFrameBefore(s)) {
        s.pending.clear();
        return 0;
    }
    executePending(s);
    s.previous.swap(s.executed);
    s.executed.clear();
    s.pending.clear();
    // Shifted before the flag below is set, so after activation two frames are executed before one
    // can be skipped as a repeat.
    s.previousComparable = s.frameComparable;
    s.frameComparable = true;
    copyToVideo(s, video);
    s.shownValid = true;
    s.shownOn = video;
    s.shownMode = videoModeCount;
    return 1;
}

void completeSampled() {
    // Reads the pointer directly, as state() would create the picture just to find nothing to
    // flush.
    if (picture != nullptr && picture->active) {
        flushJournal(*picture);
    }
}

}  // namespace journal
