// Review tool: reads the written picture files back and lays every picture
// out on one sheet with its SpriteId, and optionally composes the game's
// screens from them the way the game does, full size and as the handheld
// shows them (shrunk to 320 x 240 by nearest pixel).
//   navro_contact_sheet GAMEDATA_DIR SHEET.png [SCREENS_DIR [LANGUAGE]]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "picture_table.h"
#include "review_screens.h"
#include "sprite_record.h"

using namespace pictures;

namespace {

constexpr int SHEET_W = 1800;
constexpr int MARGIN = 12;

bool loadRecords(const std::string& path, size_t skip, size_t count, std::vector<PictureSprite>& out,
                 std::vector<uint8_t>* raw = nullptr) {
    std::vector<uint8_t> data;
    if (!readGzipFile(path, data)) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    size_t pos = skip;
    for (size_t i = 0; i < count; ++i) {
        PictureSprite s;
        if (!parseRecord(data, pos, s)) {
            std::fprintf(stderr, "%s: record %zu is damaged\n", path.c_str(), i);
            return false;
        }
        out.push_back(std::move(s));
    }
    if (raw) *raw = std::move(data);
    return true;
}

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

struct Entry {
    int id;
    std::string name;
    const PictureSprite* sprite;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: navro_contact_sheet GAMEDATA_DIR SHEET.png [SCREENS_DIR [LANGUAGE]]\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    std::vector<uint8_t> languageData;
    std::vector<PictureSprite> none;
    if (!readGzipFile(dir + LANGUAGE_FILE, languageData) || languageData.size() < 6) {
        std::fprintf(stderr, "cannot read %s%s\n", dir.c_str(), LANGUAGE_FILE);
        return 1;
    }
    const int languageCount = (languageData[4] << 8) | languageData[5];
    std::vector<std::string> names;
    size_t pos = 6;
    for (int k = 0; k < languageCount; ++k) {
        std::string name;
        while (pos < languageData.size() && languageData[pos] != 0) name += static_cast<char>(languageData[pos++]);
        ++pos;
        names.push_back(name);
    }
    ReviewBank bank;
    bank.sprites.resize(58 + static_cast<size_t>(languageCount));
    for (int k = 0; k <= languageCount; ++k) {
        PictureSprite s;
        if (!parseRecord(languageData, pos, s)) {
            std::fprintf(stderr, "language.dat: record %d is damaged\n", k);
            return 1;
        }
        bank.sprites[k < languageCount ? 58 + static_cast<size_t>(k) : 39] = std::move(s);
    }
    std::vector<PictureSprite> loaded;
    if (!loadRecords(dir + SPRITE_FILE, 0, SPRITE_FILE_RECORDS, loaded)) return 1;
    for (int i = 0; i < SPRITE_FILE_RECORDS; ++i) bank.sprites[static_cast<size_t>(i)] = std::move(loaded[static_cast<size_t>(i)]);
    const int language = argc > 4 ? std::atoi(argv[4]) : 0;
    loaded.clear();
    if (language < 0 || language >= languageCount) return 1;
    if (!loadRecords(dir + names[static_cast<size_t>(language)] + COMPRESSED_SUFFIX, 0, LANGUAGE_FILE_RECORDS, loaded)) return 1;
    for (int k = 0; k < LANGUAGE_FILE_RECORDS; ++k) {
        bank.sprites[static_cast<size_t>(FIRST_WORD_SPRITE + k)] = std::move(loaded[static_cast<size_t>(k)]);
    }

    // Lay out: one section per sprite, frames flowing left to right.
    std::vector<Entry> entries;
    for (size_t id = 0; id < bank.sprites.size(); ++id) {
        if (bank.sprites[id].frames.empty()) continue;
        entries.push_back({static_cast<int>(id), "", &bank.sprites[id]});
    }
    struct Placed {
        int id;
        int frame;
        double x, y, scale;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, std::pair<double, double>>> labels;
    double x = MARGIN, y = MARGIN + 16, rowH = 0;
    for (const Entry& e : entries) {
        const std::vector<int> frames = sampleFrames(static_cast<int>(e.sprite->frames.size()));
        const PictureFrame& first = e.sprite->frames[0];
        const double scale = first.width >= 700 ? 0.35 : first.width >= 400 ? 0.6 : 1.0;
        double need = 0;
        for (int f : frames) need += e.sprite->frames[static_cast<size_t>(f)].width * scale + 4;
        if (x + std::min(need, 400.0) > SHEET_W - MARGIN) {
            x = MARGIN;
            y += rowH + 26;
            rowH = 0;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%d (%zu)", e.id, e.sprite->frames.size());
        labels.push_back({text, {x, y - 3}});
        for (int f : frames) {
            const PictureFrame& fr = e.sprite->frames[static_cast<size_t>(f)];
            if (x + fr.width * scale > SHEET_W - MARGIN) {
                x = MARGIN + 20;
                y += rowH + 8;
                rowH = 0;
            }
            placed.push_back({e.id, f, x, y, scale});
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
        const PictureFrame& fr = bank.sprites[static_cast<size_t>(p.id)].frames[static_cast<size_t>(p.frame)];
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
    if (argc > 3) {
        if (!writeReviewScreens(bank, argv[3], language)) return 1;
    }
    return 0;
}
