// Review tool: reads the written picture files back and lays every picture
// out on one sheet with its SpriteId, and optionally shows the game's
// screens with them: the real game plays headless through every screen, as
// the desktop shows it and as the handheld does (320 x 240).
//   navro_contact_sheet GAMEDATA_DIR SHEET.png [SCREENS_DIR [LANGUAGE]]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "canvas.h"
#include "picture_files.h"
#include "picture_table.h"
#include "review_screens.h"

using namespace pictures;

namespace {

constexpr int SHEET_W = 1800;
constexpr int MARGIN = 12;
constexpr size_t LOADING_SPRITE = SPRITE_LOADING;
constexpr size_t FIRST_LANGUAGE_PICTURE = SPRITE_LANGUAGE_NAMES;

// The frames worth showing: all of short sprites, a sample of long ones.
std::vector<int> sampleFrames(int count) {
    std::vector<int> frames;
    if (count == TRAIN_FRAMES) {
        for (int f : {0, 13, 26, 40, 53, 80, 93, 120, 133}) frames.push_back(f);
        for (int n = 0; n < TURNING_FRAMES; n += 10) frames.push_back(TRAIN_FRAME_TURNING + n);
    } else {
        const int step = count > 30 ? 5 : 1;
        for (int f = 0; f < count; f += step) frames.push_back(f);
    }
    return frames;
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, x, y);
    setColour(cr, palette::WHITE);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const FontCachesRelease fontCaches;
    if (argc < 3) {
        std::fprintf(stderr, "usage: navro_contact_sheet GAMEDATA_DIR SHEET.png [SCREENS_DIR [LANGUAGE]]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    LanguageFile languages;
    std::vector<PictureSprite> sprites, words;
    std::string error;
    if (!readLanguageFile(dir + LANGUAGE_FILE, languages, error) ||
        !readRecordFile(dir + SPRITE_FILE, SPRITE_FILE_RECORDS, sprites, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int languageCount = static_cast<int>(languages.names.size());
    const int language = argc > 4 ? std::atoi(argv[4]) : 0;
    if (language < 0 || language >= languageCount) {
        std::fprintf(stderr, "no language %d\n", language);
        return 1;
    }
    // The screens first: their game runs in child processes, started before
    // the fonts and their caches are in use here.
    if (argc > 3 && !writeReviewScreens(argv[1], argv[3], language)) return 1;
    const std::string wordFile = dir + languages.names[static_cast<size_t>(language)] + COMPRESSED_SUFFIX;
    if (!readRecordFile(wordFile, LANGUAGE_FILE_RECORDS, words, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The bank as the game lays it out (gfx/sprite_table.h).
    std::vector<PictureSprite> bank(FIRST_LANGUAGE_PICTURE + static_cast<size_t>(languageCount));
    for (size_t i = 0; i < sprites.size(); ++i) bank[i] = std::move(sprites[i]);
    bank[LOADING_SPRITE] = std::move(languages.loading);
    for (size_t k = 0; k < words.size(); ++k) bank[FIRST_WORD_SPRITE + k] = std::move(words[k]);
    for (size_t k = 0; k < languages.namePictures.size(); ++k) {
        bank[FIRST_LANGUAGE_PICTURE + k] = std::move(languages.namePictures[k]);
    }

    // Lay out: one section per sprite, frames flowing left to right.
    struct Placed {
        int id;
        int frame;
        double x, y, scale;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, std::pair<double, double>>> labels;
    double x = MARGIN, y = MARGIN + 16, rowH = 0;
    for (size_t id = 0; id < bank.size(); ++id) {
        const PictureSprite& sprite = bank[id];
        if (sprite.frames.empty()) continue;
        const std::vector<int> frames = sampleFrames(static_cast<int>(sprite.frames.size()));
        const PictureFrame& first = sprite.frames[0];
        const double scale = first.width >= 700 ? 0.35 : first.width >= 400 ? 0.6 : 1.0;
        double need = 0;
        for (int f : frames) need += sprite.frames[static_cast<size_t>(f)].width * scale + 4;
        if (x + std::min(need, 400.0) > SHEET_W - MARGIN) {
            x = MARGIN;
            y += rowH + 26;
            rowH = 0;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d (%zu)", static_cast<int>(id), sprite.frames.size());
        labels.push_back({text, {x, y - 3}});
        for (int f : frames) {
            const PictureFrame& fr = sprite.frames[static_cast<size_t>(f)];
            if (x + fr.width * scale > SHEET_W - MARGIN) {
                x = MARGIN + 20;
                y += rowH + 8;
                rowH = 0;
            }
            placed.push_back({static_cast<int>(id), f, x, y, scale});
            x += fr.width * scale + 4;
            rowH = std::max(rowH, fr.height * scale);
        }
        x += 22;
    }
    const int sheetH = static_cast<int>(y + rowH + MARGIN);
    Canvas sheet(SHEET_W, sheetH, true);
    cairo_t* cr = sheet.cr();
    setColour(cr, rgb8(70, 80, 90));
    cairo_paint(cr);
    for (const Placed& p : placed) {
        const PictureFrame& fr = bank[static_cast<size_t>(p.id)].frames[static_cast<size_t>(p.frame)];
        cairo_rectangle(cr, p.x, p.y, fr.width * p.scale, fr.height * p.scale);
        setColour(cr, rgb8(96, 108, 118));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.scale, p.scale);
        paintFrame(cr, fr, 0, 0);
        cairo_restore(cr);
    }
    for (const auto& l : labels) label(cr, l.first, l.second.first, l.second.second);
    cairo_surface_write_to_png(sheet.surface(), argv[2]);
    std::printf("contact sheet: %s\n", argv[2]);
    return 0;
}
