// Which of the picture journal's operations still show: the exact
// rectangles a draw list restores, the grid of cells that says what the
// base holds and what is kept on it, and the sweep that lets go of what no
// longer shows.
#include <cstring>
#include <vector>

#include "gfx/picture_journal_local.h"

namespace journal {

static uint64_t rectKey(const ClippedBlit& r) {
    return static_cast<uint64_t>(static_cast<uint16_t>(r.left)) |
           static_cast<uint64_t>(static_cast<uint16_t>(r.top)) << 16 |
           static_cast<uint64_t>(static_cast<uint16_t>(r.right)) << 32 |
           static_cast<uint64_t>(static_cast<uint16_t>(r.bottom)) << 48;
}

static RectSlot& rectSlot(SampledPicture& s, uint64_t key) {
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

static bool cellFullyInside(int cell, const ClippedBlit& r) {
    const int x = (cell % GRID_COLUMNS) << CELL_SHIFT, y = (cell / GRID_COLUMNS) << CELL_SHIFT;
    const int right = x + (1 << CELL_SHIFT) < LOGICAL_WIDTH ? x + (1 << CELL_SHIFT) : LOGICAL_WIDTH;
    const int bottom = y + (1 << CELL_SHIFT) < LOGICAL_HEIGHT ? y + (1 << CELL_SHIFT) : LOGICAL_HEIGHT;
    return r.left <= x && r.top <= y && r.right >= right && r.bottom >= bottom;
}

static bool anyDrawn(const SampledPicture& s, const ClippedBlit& r) {
    return !eachCell(r, [&](int cell) { return s.drawnCount[cell] == 0; });
}

static bool anyKept(const SampledPicture& s, const ClippedBlit& r) {
    return !eachCell(r, [&](int cell) { return s.drawnCount[cell] == 0 && s.restoreMark[cell] == 0; });
}

static bool allTagged(const SampledPicture& s, const ClippedBlit& r, const SDL_Surface* source) {
    return (source != nullptr && s.uniformTag == source) ||
           eachCell(r, [&](int cell) { return s.tag[cell] == source; });
}

// A drawn entry counts on its cells; a restore marks them.
static void countCells(SampledPicture& s, const Entry& e, int step) {
    if (!e.drawn) {
        if (step > 0) {
            eachCell(e.op.clip, [&](int cell) {
                s.restoreMark[cell] |= 1;
                return true;
            });
        }
        return;
    }
    eachCell(e.op.clip, [&](int cell) {
        s.drawnCount[cell] = static_cast<Uint16>(s.drawnCount[cell] + step);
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

static void kill(SampledPicture& s, int32_t index) {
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
static void killCovered(SampledPicture& s, const ClippedBlit& r, bool exactOnly) {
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

// The operation kept, its cells already counted or marked.
static void keepCounted(SampledPicture& s, const PictureOp& op, bool drawn) {
    const int32_t index = static_cast<int32_t>(s.journal.size());
    RectSlot& slot = rectSlot(s, rectKey(op.clip));
    s.journal.push_back({op, slot.head, true, drawn});
    slot.head = index;
    ++s.liveEntries;
}

static void keep(SampledPicture& s, const PictureOp& op, bool drawn) {
    keepCounted(s, op, drawn);
    countCells(s, s.journal.back(), +1);
}

void clearJournal(SampledPicture& s) {
    s.journal.clear();
    s.liveEntries = s.keptAfterSweep = 0;
    std::memset(s.drawnCount, 0, sizeof s.drawnCount);
    std::memset(s.restoreMark, 0, sizeof s.restoreMark);
    ++s.generation;
}

static bool opaqueCopy(const PictureOp& op) {
    return op.kind == OP_COPY && (op.source->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY)) == 0;
}

static bool samePlaceCopy(const PictureOp& op) {
    return op.kind == OP_COPY && op.clip.sourceX == op.clip.left && op.clip.sourceY == op.clip.top;
}

static void tagCopied(SampledPicture& s, const PictureOp& op) {
    const bool samePlace = samePlaceCopy(op);
    if (samePlace && op.source != nullptr && op.source == s.uniformTag) {
        // Every cell already holds the source there.
        return;
    }
    const ClippedBlit& r = op.clip;
    s.uniformTag =
        samePlace && r.left == 0 && r.top == 0 && r.right == LOGICAL_WIDTH && r.bottom == LOGICAL_HEIGHT
            ? op.source
            : nullptr;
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
static void sweep(SampledPicture& s) {
    Uint16 before[CELL_COUNT] = {};
    bool changed[CELL_COUNT] = {};
    bool anyChanged = false;
    // The entries that stay are moved down in the same walk, and linked
    // again on their rectangles.
    size_t kept = 0;
    std::memset(s.restoreMark, 0, sizeof s.restoreMark);
    ++s.generation;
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
        if (!e.drawn && anyChanged && !unchanged(e.op.clip)) {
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
            anyChanged = true;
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
        if (kept != i) {
            s.journal[kept] = e;
        }
        Entry& moved = s.journal[kept];
        RectSlot& slot = rectSlot(s, rectKey(moved.op.clip));
        moved.next = slot.head;
        slot.head = static_cast<int32_t>(kept);
        ++kept;
        if (!moved.drawn) {
            countCells(s, moved, +1);
        }
    }
    s.journal.resize(kept);
    s.keptAfterSweep = s.liveEntries;
}

// A draw list's restore onto cells that hold its canvas: every entry of
// its very rectangle goes, and the cells are walked once to take the
// drawings off, see whether any other drawing is still kept there and mark
// them for the restore, which is kept only then.
static void restoreOntoOwnCanvas(SampledPicture& s, const PictureOp& op) {
    const ClippedBlit& r = op.clip;
    RectSlot& slot = rectSlot(s, rectKey(r));
    int killedDrawings = 0;
    for (int32_t i = slot.head; i != -1; i = s.journal[static_cast<size_t>(i)].next) {
        Entry& e = s.journal[static_cast<size_t>(i)];
        if (e.live) {
            e.live = false;
            --s.liveEntries;
            killedDrawings += e.drawn ? 1 : 0;
        }
    }
    slot.head = -1;
    bool drawingLeft = false;
    eachCell(r, [&](int cell) {
        s.drawnCount[cell] = static_cast<Uint16>(s.drawnCount[cell] - killedDrawings);
        drawingLeft = drawingLeft || s.drawnCount[cell] != 0;
        s.restoreMark[cell] |= 1;
        return true;
    });
    if (drawingLeft) {
        keepCounted(s, op, false);
    }
}

// The journal's side of an operation the display has just got.
void record(SampledPicture& s, const PictureOp& op) {
    const ClippedBlit& r = op.clip;
    if (op.kind == OP_COPY && op.fromDrawList && opaqueCopy(op) && samePlaceCopy(op) &&
        allTagged(s, r, op.source)) {
        restoreOntoOwnCanvas(s, op);
        return;
    }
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

}  // namespace journal
