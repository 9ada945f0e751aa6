// The picture on the handheld, drawn through the display's samples. Every
// blit, restore and line on LogicalScreen is kept as an operation; at the
// frame's presentation the operations are drawn onto a 320 x 240 picture
// through the shrink's samples (sampled_draw.cpp), which is what the
// display gets, and kept in a journal until they no longer show. The 800 x
// 600 picture itself (LogicalScreen) is then only the base the journal
// stands on: whatever needs it whole (a screenshot, the in-game menu's
// frozen picture, a new video mode) has the journal drawn onto it first,
// in order, with the whole-picture primitives, which gives the very pixels
// that drawing every frame whole gives.
//
// The journal forgets an operation once a later restore covers it, and a
// restore once nothing it covers is still drawn. Which parts of the base
// are known to hold a surface's own pixels is kept on a grid of cells, as
// are the counts of the operations still kept on each cell: a restore of a
// canvas onto cells that hold that canvas and nothing drawn is no work.
//
// A frame whose operations are those of the frame before, and which first
// restores everything it then draws, gives the picture the frame before
// gave: it is neither drawn nor shown again.
#include <cstddef>
#include <cstring>
#include <vector>

#include "gfx/gfx_local.h"

namespace {

enum OpKind : int32_t { OP_FRAME, OP_COPY, OP_LINE };

struct PictureOp {
    int32_t kind = OP_FRAME;
    const Sprite* sprite = nullptr;  // OP_FRAME
    SDL_Surface* source = nullptr;   // the surface read: the frame, or the copy's source
    int32_t frame = 0;
    // OP_FRAME: the drawing point; OP_COPY: the source rectangle and the
    // destination's corner; OP_LINE: its two ends.
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    bool fromDrawList = false;
    bool visible = false;
    ClippedBlit clip = {};  // what it covers on the picture (a line: its box)
};

bool sameOp(const PictureOp& x, const PictureOp& y) {
    return x.kind == y.kind && x.sprite == y.sprite && x.source == y.source && x.frame == y.frame &&
           x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.e == y.e && x.f == y.f;
}

bool contains(const ClippedBlit& outer, const ClippedBlit& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

struct Entry {
    PictureOp op;
    int32_t next;  // the earlier entry kept on the very same rectangle, or -1
    bool live;
    bool drawn;  // changes the picture from what the base's cells hold
};

// Cells of 16 x 16 picture pixels.
constexpr int CELL_SHIFT = 4;
constexpr int GRID_COLUMNS = (LOGICAL_WIDTH + (1 << CELL_SHIFT) - 1) >> CELL_SHIFT;
constexpr int GRID_ROWS = (LOGICAL_HEIGHT + (1 << CELL_SHIFT) - 1) >> CELL_SHIFT;
constexpr int CELL_COUNT = GRID_COLUMNS * GRID_ROWS;

// The entries drawn on each exact rectangle, for the restores that put back
// what a draw list drew.
constexpr uint32_t RECT_TABLE_SIZE = 1u << 13;
struct RectSlot {
    uint64_t key;
    int32_t head;
    uint32_t generation;
};

// Past this many kept operations the journal is drawn whole and starts
// again (a screen that only ever adds to its picture).
constexpr size_t JOURNAL_LIMIT = 8192;
constexpr size_t SWEEP_MARGIN = 256;
// A frame is compared with the one before only up to this many operations.
constexpr size_t COMPARED_OPERATIONS = 64;

struct SampledPicture {
    bool wanted = true;
    bool active = false;
    SDL_Surface* logical = nullptr;
    SDL_Surface* video = nullptr;
    uint32_t mode = 0;
    const DisplaySamples* samples = nullptr;
    SDL_Surface* display = nullptr;  // the 320 x 240 picture
    // What the display surface shows.
    bool shownValid = false;
    SDL_Surface* shownOn = nullptr;
    uint32_t shownMode = 0;
    // This frame's operations, not drawn yet, and the frame before's.
    std::vector<PictureOp> pending;
    std::vector<PictureOp> previous;
    std::vector<PictureOp> executed;
    bool frameComparable = false;
    bool previousComparable = false;

    std::vector<Entry> journal;
    size_t keptAfterSweep = 0;
    size_t liveEntries = 0;
    Uint16 drawnCount[CELL_COUNT] = {};
    Uint16 restoreCount[CELL_COUNT] = {};
    // The surface each cell of the base holds at the same place, or null.
    const SDL_Surface* tag[CELL_COUNT] = {};
    RectSlot rects[RECT_TABLE_SIZE] = {};
    uint32_t generation = 1;
};
SampledPicture* picture = nullptr;

SampledPicture& state() {
    if (picture == nullptr) {
        picture = new SampledPicture;
    }
    return *picture;
}

uint64_t rectKey(const ClippedBlit& r) {
    return static_cast<uint64_t>(static_cast<uint16_t>(r.left)) |
           static_cast<uint64_t>(static_cast<uint16_t>(r.top)) << 16 |
           static_cast<uint64_t>(static_cast<uint16_t>(r.right)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(r.bottom)) << 48;
}

RectSlot& rectSlot(SampledPicture& s, uint64_t key) {
    uint32_t i = static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 51) & (RECT_TABLE_SIZE - 1);
    for (;;) {
        RectSlot& slot = s.rects[i];
        if (slot.generation != s.generation) {
            slot = {key, -1, s.generation};
            return slot;
        }
        if (slot.key == key) {
            return slot;
        }
        i = (i + 1) & (RECT_TABLE_SIZE - 1);
    }
}

// Calls `visit` with each cell index the rectangle touches, until it gives
// false; false then.
template <typename Visit>
bool eachCell(const ClippedBlit& r, Visit visit) {
    const int x0 = r.left >> CELL_SHIFT, x1 = (r.right - 1) >> CELL_SHIFT;
    const int y0 = r.top >> CELL_SHIFT, y1 = (r.bottom - 1) >> CELL_SHIFT;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!visit(y * GRID_COLUMNS + x)) {
                return false;
            }
        }
    }
    return true;
}

bool cellFullyInside(int cell, const ClippedBlit& r) {
    const int x = (cell % GRID_COLUMNS) << CELL_SHIFT, y = (cell / GRID_COLUMNS) << CELL_SHIFT;
    const int right = x + (1 << CELL_SHIFT) < LOGICAL_WIDTH ? x + (1 << CELL_SHIFT) : LOGICAL_WIDTH;
    const int bottom = y + (1 << CELL_SHIFT) < LOGICAL_HEIGHT ? y + (1 << CELL_SHIFT) : LOGICAL_HEIGHT;
    return r.left <= x && r.top <= y && r.right >= right && r.bottom >= bottom;
}

bool anyDrawn(const SampledPicture& s, const ClippedBlit& r) {
    return !eachCell(r, [&](int cell) { return s.drawnCount[cell] == 0; });
}

bool anyKept(const SampledPicture& s, const ClippedBlit& r) {
    return !eachCell(r, [&](int cell) { return s.drawnCount[cell] == 0 && s.restoreCount[cell] == 0; });
}

bool allTagged(const SampledPicture& s, const ClippedBlit& r, const SDL_Surface* source) {
    return eachCell(r, [&](int cell) { return s.tag[cell] == source; });
}

void countCells(SampledPicture& s, const Entry& e, int step) {
    Uint16* counts = e.drawn ? s.drawnCount : s.restoreCount;
    eachCell(e.op.clip, [&](int cell) {
        counts[cell] = static_cast<Uint16>(counts[cell] + step);
        return true;
    });
}

// The operation drawn whole onto LogicalScreen.
void drawWhole(const PictureOp& op) {
    switch (op.kind) {
    case OP_FRAME:
        drawFrameWhole(*op.sprite, op.a, op.b, op.frame, LogicalScreen);
        break;
    case OP_COPY: {
        SDL_Rect from = makeRect(op.a, op.b, op.c, op.d);
        SDL_Rect to = makeRect(op.e, op.f, op.c, op.d);
        SDL_UpperBlit(op.source, &from, LogicalScreen, &to);
        break;
    }
    default:
        drawLineWhole(op.a, op.b, op.c, op.d);
        break;
    }
}

void kill(SampledPicture& s, int32_t index) {
    Entry& e = s.journal[static_cast<size_t>(index)];
    if (!e.live) {
        return;
    }
    e.live = false;
    countCells(s, e, -1);
    --s.liveEntries;
}

// A restore of `r` hides every kept drawing it covers, and every kept
// restore of the very same rectangle: what those wrote is all written again.
void killCovered(SampledPicture& s, const ClippedBlit& r, bool exactOnly) {
    RectSlot& slot = rectSlot(s, rectKey(r));
    for (int32_t i = slot.head; i != -1; i = s.journal[static_cast<size_t>(i)].next) {
        kill(s, i);
    }
    slot.head = -1;
    if (exactOnly) {
        return;
    }
    for (size_t i = 0; i < s.journal.size(); ++i) {
        const Entry& e = s.journal[i];
        if (e.live && e.drawn && contains(r, e.op.clip)) {
            kill(s, static_cast<int32_t>(i));
        }
    }
}

void keep(SampledPicture& s, const PictureOp& op, bool drawn) {
    const int32_t index = static_cast<int32_t>(s.journal.size());
    Entry e = {op, -1, true, drawn};
    RectSlot& slot = rectSlot(s, rectKey(op.clip));
    e.next = slot.head;
    slot.head = index;
    s.journal.push_back(e);
    countCells(s, s.journal.back(), +1);
    ++s.liveEntries;
}

void clearJournal(SampledPicture& s) {
    s.journal.clear();
    s.liveEntries = s.keptAfterSweep = 0;
    std::memset(s.drawnCount, 0, sizeof s.drawnCount);
    std::memset(s.restoreCount, 0, sizeof s.restoreCount);
    ++s.generation;
}

bool opaqueCopy(const PictureOp& op) {
    return op.kind == OP_COPY && (op.source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0;
}

bool samePlaceCopy(const PictureOp& op) {
    return op.kind == OP_COPY && op.clip.sourceX == op.clip.left && op.clip.sourceY == op.clip.top;
}

void tagCopied(SampledPicture& s, const PictureOp& op) {
    const bool samePlace = samePlaceCopy(op);
    eachCell(op.clip, [&](int cell) {
        if (samePlace && cellFullyInside(cell, op.clip)) {
            s.tag[cell] = op.source;
        } else if (s.tag[cell] != op.source || !samePlace) {
            s.tag[cell] = nullptr;
        }
        return true;
    });
}

// Walks the journal in order, each entry seeing only what is kept before
// it. A restore onto cells that hold its canvas matters only to the
// drawings before it that it hides: with none left there it goes. A plain
// copy with nothing kept before it on its cells goes onto the base at once,
// as it would have gone then; a restore after it on those cells no longer
// finds its canvas there, so it is drawn as a copy too.
void sweep(SampledPicture& s) {
    Uint16 before[CELL_COUNT] = {};
    bool changed[CELL_COUNT] = {};
    const auto clear = [&](const ClippedBlit& r) {
        return eachCell(r, [&](int cell) { return before[cell] == 0; });
    };
    const auto unchanged = [&](const ClippedBlit& r) {
        return eachCell(r, [&](int cell) { return !changed[cell]; });
    };
    for (size_t i = 0; i < s.journal.size(); ++i) {
        Entry& e = s.journal[i];
        if (!e.live) {
            continue;
        }
        if (!e.drawn && !unchanged(e.op.clip)) {
            countCells(s, e, -1);
            e.drawn = true;
            countCells(s, e, +1);
        }
        if (!e.drawn && clear(e.op.clip)) {
            kill(s, static_cast<int32_t>(i));
            continue;
        }
        if (e.drawn && opaqueCopy(e.op) && clear(e.op.clip)) {
            drawWhole(e.op);
            kill(s, static_cast<int32_t>(i));
            tagCopied(s, e.op);
            eachCell(e.op.clip, [&](int cell) {
                changed[cell] = true;
                return true;
            });
            continue;
        }
        eachCell(e.op.clip, [&](int cell) {
            ++before[cell];
            return true;
        });
    }
    std::vector<Entry> kept;
    kept.reserve(s.liveEntries);
    ++s.generation;
    for (const Entry& e : s.journal) {
        if (!e.live) {
            continue;
        }
        Entry moved = e;
        RectSlot& slot = rectSlot(s, rectKey(moved.op.clip));
        moved.next = slot.head;
        slot.head = static_cast<int32_t>(kept.size());
        kept.push_back(moved);
    }
    s.journal.swap(kept);
    s.keptAfterSweep = s.liveEntries;
}

void flushJournal(SampledPicture& s);

// The journal's side of an operation the display has just got.
void record(SampledPicture& s, const PictureOp& op) {
    const ClippedBlit& r = op.clip;
    if (op.kind == OP_COPY) {
        // A copy through a colour key or alpha lets what was under it show.
        if ((op.source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0) {
            killCovered(s, r, op.fromDrawList);
        }
        const bool samePlace = r.sourceX == r.left && r.sourceY == r.top;
        if (samePlace && allTagged(s, r, op.source)) {
            if (anyDrawn(s, r)) {
                keep(s, op, false);
            }
            return;
        }
        if (!anyKept(s, r)) {
            // Nothing kept touches it: it can go onto the base at once.
            drawWhole(op);
            tagCopied(s, op);
            return;
        }
    }
    keep(s, op, true);
    if (s.journal.size() > 8 * s.keptAfterSweep + SWEEP_MARGIN) {
        sweep(s);
    }
    if (s.liveEntries > JOURNAL_LIMIT) {
        flushJournal(s);
    }
}

void execute(SampledPicture& s, const PictureOp& op) {
    if (!op.visible) {
        return;
    }
    switch (op.kind) {
    case OP_FRAME:
        sampleBlit(op.source, op.sprite->runs != nullptr ? op.sprite->runs[op.frame] : nullptr, op.clip,
                   s.display, *s.samples);
        break;
    case OP_COPY:
        sampleBlit(op.source, nullptr, op.clip, s.display, *s.samples);
        break;
    default:
        sampleLine(op.a, op.b, op.c, op.d, s.display, *s.samples);
        break;
    }
    record(s, op);
}

void executePending(SampledPicture& s) {
    // An operation may end in a flush, which comes back here: take the
    // list first.
    std::vector<PictureOp> ops;
    ops.swap(s.pending);
    for (const PictureOp& op : ops) {
        execute(s, op);
    }
    // Kept for the next frame to be compared with.
    s.executed.swap(ops);
    ops.clear();
    if (s.pending.empty()) {
        s.pending.swap(ops);
    }
}

// Draws the journal whole onto LogicalScreen, which then is the picture.
void flushJournal(SampledPicture& s) {
    if (!s.pending.empty()) {
        s.frameComparable = false;
        executePending(s);
    }
    if (s.journal.empty()) {
        return;
    }
    std::vector<Entry> entries;
    entries.swap(s.journal);
    for (const Entry& e : entries) {
        if (!e.live) {
            continue;
        }
        drawWhole(e.op);
        if (e.drawn) {
            eachCell(e.op.clip, [&](int cell) {
                s.tag[cell] = nullptr;
                return true;
            });
        }
    }
    clearJournal(s);
    s.frameComparable = false;
}

bool sameSurfaceLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->BitsPerPixel == b->BitsPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask;
}

void deactivate(SampledPicture& s) {
    if (!s.active) {
        return;
    }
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

int showSampled(SDL_Surface* video);
void completeSampled();

bool activate(SampledPicture& s, const DisplaySamples* samples) {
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
    for (const SDL_Surface*& t : s.tag) {
        t = nullptr;
    }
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
bool restoresAllItDraws(const std::vector<PictureOp>& ops) {
    if (ops.size() > COMPARED_OPERATIONS) {
        return false;
    }
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == OP_COPY || !ops[i].visible) {
            continue;
        }
        bool covered = false;
        for (size_t j = 0; j < i && !covered; ++j) {
            covered = ops[j].kind == OP_COPY && ops[j].visible && contains(ops[j].clip, ops[i].clip);
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}

bool repeatsFrameBefore(const SampledPicture& s) {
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

void copyToVideo(const SampledPicture& s, SDL_Surface* video) {
    const bool locked = SDL_MUSTLOCK(video) && SDL_LockSurface(video) == 0;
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

int showSampled(SDL_Surface* video) {
    if (!drawingThroughSamples() || video != VideoSurface) {
        return -1;
    }
    SampledPicture& s = state();
    const bool videoHoldsIt = s.shownValid && s.shownOn == video && s.shownMode == videoModeCount;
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
    s.previousComparable = s.frameComparable;
    s.frameComparable = true;
    copyToVideo(s, video);
    s.shownValid = true;
    s.shownOn = video;
    s.shownMode = videoModeCount;
    return 1;
}

void completeSampled() {
    if (picture != nullptr && picture->active) {
        flushJournal(*picture);
    }
}

void add(SampledPicture& s, PictureOp& op) {
    if (s.pending.size() >= JOURNAL_LIMIT) {
        s.frameComparable = false;
        executePending(s);
    }
    s.pending.push_back(op);
}

}  // namespace

bool drawingThroughSamples() {
    const SampledPicture* s = picture;
    if (s != nullptr && s->active && LogicalScreen == s->logical && VideoSurface == s->video &&
        videoModeCount == s->mode) {
        return true;
    }
    if (s == nullptr && (LogicalScreen == nullptr || VideoSurface == nullptr)) {
        return false;
    }
    return refreshActivation();
}

void journalFrame(const Sprite& sprite, int32_t frame, int32_t x, int32_t y) {
    SampledPicture& s = state();
    const FrameInfo& info = sprite.frameInfo[frame];
    PictureOp op;
    op.kind = OP_FRAME;
    op.sprite = &sprite;
    op.source = sprite.frames[frame];
    op.frame = frame;
    op.a = x;
    op.b = y;
    const SDL_Rect to = makeRect(x - info.hotX, y - info.hotY, info.width, info.height);
    op.visible = clipOntoPicture(info.width, info.height, makeRect(0, 0, info.width, info.height), to.x, to.y,
                                 op.clip);
    add(s, op);
}

void journalCopy(SDL_Surface* source, SDL_Rect from, int32_t toX, int32_t toY, bool fromDrawList) {
    SampledPicture& s = state();
    PictureOp op;
    op.kind = OP_COPY;
    op.source = source;
    op.a = from.x;
    op.b = from.y;
    op.c = from.w;
    op.d = from.h;
    op.e = toX;
    op.f = toY;
    op.fromDrawList = fromDrawList;
    op.visible = clipOntoPicture(source, from, toX, toY, op.clip);
    add(s, op);
}

void journalLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SampledPicture& s = state();
    PictureOp op;
    op.kind = OP_LINE;
    op.a = x1;
    op.b = y1;
    op.c = x2;
    op.d = y2;
    const int32_t left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    const int32_t top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    op.clip.left = left > 0 ? left : 0;
    op.clip.top = top > 0 ? top : 0;
    op.clip.right = right + 1 < LogicalScreen->w ? right + 1 : LogicalScreen->w;
    op.clip.bottom = bottom + 1 < LogicalScreen->h ? bottom + 1 : LogicalScreen->h;
    op.clip.sourceX = op.clip.left;
    op.clip.sourceY = op.clip.top;
    op.visible = op.clip.left < op.clip.right && op.clip.top < op.clip.bottom;
    add(s, op);
}

void pictureSourceChanges(const SDL_Surface* source) {
    forgetSampledSource(source);
    SampledPicture* s = picture;
    if (s == nullptr || !s->active) {
        return;
    }
    flushJournal(*s);
    for (const SDL_Surface*& t : s->tag) {
        if (source == nullptr || t == source) {
            t = nullptr;
        }
    }
}

void pictureAboutToBeCovered(SDL_Rect cover) {
    SampledPicture* s = picture;
    if (s == nullptr || !s->active) {
        return;
    }
    if (cover.x <= 0 && cover.y <= 0 && cover.x + cover.w >= LogicalScreen->w &&
        cover.y + cover.h >= LogicalScreen->h) {
        // Nothing drawn before shows through.
        s->pending.clear();
        clearJournal(*s);
        s->frameComparable = false;
    } else {
        flushJournal(*s);
    }
}

void completeLogicalScreen() { completeSampled(); }

void logicalScreenDrawnDirectly(SDL_Rect area) {
    SampledPicture* s = picture;
    if (s == nullptr || !s->active || LogicalScreen != s->logical) {
        return;
    }
    flushJournal(*s);
    ClippedBlit r = {0,
                     0,
                     area.x > 0 ? area.x : 0,
                     area.y > 0 ? area.y : 0,
                     area.x + area.w < LogicalScreen->w ? area.x + area.w : LogicalScreen->w,
                     area.y + area.h < LogicalScreen->h ? area.y + area.h : LogicalScreen->h};
    if (r.left < r.right && r.top < r.bottom) {
        sampleArea(LogicalScreen, r, s->display, *s->samples);
        eachCell(r, [&](int cell) {
            s->tag[cell] = nullptr;
            return true;
        });
    }
    s->frameComparable = false;
}

void enableSampledDrawing(bool on) {
    SampledPicture& s = state();
    if (!on) {
        deactivate(s);
    }
    s.wanted = on;
}
