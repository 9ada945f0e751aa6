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

#include "gfx/picture_journal_local.h"

namespace journal {

SampledPicture* picture = nullptr;

SampledPicture& state() {
    if (picture == nullptr) {
        picture = new SampledPicture;
    }
    return *picture;
}

static void execute(SampledPicture& s, const PictureOp& op) {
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

void flushKept(SampledPicture& s) {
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
        drawWhole(s, e.op);
        if (e.drawn) {
            s.uniformTag = nullptr;
            eachCell(e.op.clip, [&](int cell) {
                s.tag[cell] = nullptr;
                return true;
            });
        }
    }
    clearJournal(s);
    s.frameComparable = false;
}

void flushJournal(SampledPicture& s) {
    flushKept(s);
    settleBase(s);
}

static void add(SampledPicture& s, PictureOp& op) {
    if (s.pending.size() >= JOURNAL_LIMIT) {
        s.frameComparable = false;
        executePending(s);
    }
    s.pending.push_back(op);
}
}  // namespace journal

using namespace journal;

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
    SampledPicture& s = *picture;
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
    SampledPicture& s = *picture;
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
    SampledPicture& s = *picture;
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

// Whether anything the picture still stands on reads a surface or a
// sprite `goes` names (a frame drawn from its runs alone has no surface).
template <typename Goes>
static bool picturesRead(const SampledPicture& s, Goes goes) {
    if (s.pendingBase != nullptr && goes(s.pendingBase, nullptr)) {
        return true;
    }
    for (const PictureOp& op : s.pending) {
        if (goes(op.source, op.sprite)) {
            return true;
        }
    }
    for (const Entry& e : s.journal) {
        if (e.live && goes(e.op.source, e.op.sprite)) {
            return true;
        }
    }
    return false;
}

// Only what still reads the surfaces that change is drawn before they do;
// no cell of the base counts as theirs any more, and the frame that
// follows is not taken for the one before, whose operations may have read
// them.
template <typename Goes>
static void sourcesChange(SampledPicture& s, Goes goes) {
    if (picturesRead(s, goes)) {
        flushJournal(s);
    }
    s.frameComparable = false;
    if (s.uniformTag != nullptr && goes(s.uniformTag, nullptr)) {
        s.uniformTag = nullptr;
    }
    // Most cells name the same surface: it is asked about once.
    const SDL_Surface* stays = nullptr;
    for (const SDL_Surface*& t : s.tag) {
        if (t == nullptr || t == stays) {
            continue;
        }
        if (goes(t, nullptr)) {
            t = nullptr;
        } else {
            stays = t;
        }
    }
}

void pictureSourceChanges(const SDL_Surface* source) {
    forgetSampledSource(source);
    SampledPicture* s = picture;
    if (s == nullptr || !s->active) {
        return;
    }
    sourcesChange(*s, [&](const SDL_Surface* x, const Sprite*) { return source == nullptr || x == source; });
}

// Names the sprite and every surface of its frames.
static auto spriteNamer(const Sprite& sprite) {
    return [&sprite](const SDL_Surface* x, const Sprite* drawn) {
        if (drawn == &sprite) {
            return true;
        }
        for (int32_t f = 0; f < sprite.frameCount; ++f) {
            if (sprite.frames[f] == x) {
                return x != nullptr;
            }
        }
        return false;
    };
}

void pictureSpriteGoes(const Sprite& sprite) {
    forgetSampledSource(nullptr);
    SampledPicture* s = picture;
    if (s == nullptr || !s->active || sprite.frames == nullptr) {
        return;
    }
    sourcesChange(*s, spriteNamer(sprite));
}

bool pictureReadsSprite(const Sprite& sprite) {
    const SampledPicture* s = picture;
    return s != nullptr && s->active && sprite.frames != nullptr && picturesRead(*s, spriteNamer(sprite));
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
        s->pendingBase = nullptr;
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
        s->uniformTag = nullptr;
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
