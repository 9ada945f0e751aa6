// Reading the level sources. Every mistake is reported with its file and
// line so that whoever draws a level can find it at once.
#include "level_source.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/rules/items.h"

namespace packtools {

namespace {

constexpr int PIXEL_RIGHT = BOARD_COLUMNS * CELL_SIZE;  // first x beyond the board
constexpr int PIXEL_BOTTOM = BOARD_ROWS * CELL_SIZE;    // first y beyond the board
// A decoration written in the board sits at the middle of its cell: with 40-pixel cells the offset
// is 20, so column 2 gives x = 100.
constexpr int CELL_CENTRE = CELL_SIZE / 2;

// Decoration frames drawn straight into the board, on empty cells.
constexpr char DECORATION_CHARACTERS[DECORATION_FRAMES + 1] = "0123456789ab";

// readStart compares these words exactly, so a word in capitals is an unknown direction.
struct DirectionWord {
    const char* word;
    Direction direction;
};
constexpr DirectionWord DIRECTION_WORDS[] = {
    {"left", DIR_LEFT}, {"right", DIR_RIGHT}, {"up", DIR_UP}, {"down", DIR_DOWN}};

// A decoration line, kept until the board is known so that its cell can be
// tested whatever the order of the lines.
struct PendingDecoration {
    Decoration decoration;
    // The rail test runs once the whole source is read, so the line number must be kept here for
    // the error to point at the right "deco" line.
    int line;
};

// Trailing blanks and carriage returns are cut, so Windows line endings do not count in the width
// of a board row. Leading blanks stay, since cutting them would shift the columns of a row. Blank
// lines are kept as empty strings: index + 1 must remain the line number shown in errors. An empty
// text gives no line at all.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        size_t end = line.find_last_not_of(" \t\r");
        lines.push_back(end == std::string::npos ? std::string() : line.substr(0, end + 1));
    }
    return lines;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// A '#' counts only as the first visible character of a line; after other words it is read as one
// more word, which the word counts then refuse.
bool isBlankOrComment(const std::string& line) {
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// Accepts a word only if all of it is one decimal number: "12x" fails because the parse stops at
// the 'x'. On failure `value` keeps what it held.
bool readInteger(const std::string& word, int& value) {
    if (word.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    // The limits keep the conversion to int exact and the later pixel arithmetic far from
    // overflow. Negative numbers pass here; the callers test the range they need.
    if (*end != '\0' || errno != 0 || parsed < -100000 || parsed > 100000) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// Fills the error and returns false, so that a parser can report a mistake and give up in one
// return statement.
bool fail(SourceError& error, const std::string& file, int line, const std::string& message) {
    error.file = file;
    error.line = line;
    error.message = message;
    return false;
}

std::string cellName(int column, int row) {
    return "colonne " + std::to_string(column) + " ligne " + std::to_string(row);
}

// An empty file is a success with an empty text; the parsers then report what is missing from it.
// Binary mode leaves carriage returns in, and splitLines trims them.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

}  // namespace

std::string SourceError::text() const {
    if (line > 0) {
        return file + ":" + std::to_string(line) + ": " + message;
    }
    return file + ": " + message;
}

char cellCharacter(uint8_t code) { return sourceCharacterOf(code); }

// Reads the 15 board lines that follow the "board" line at index `at`.
static bool readBoard(const std::vector<std::string>& lines, size_t at, const std::string& file, Level& level,
                      std::vector<Decoration>& boardDecorations, SourceError& error) {
    for (int row = 0; row < BOARD_ROWS; ++row) {
        size_t index = at + 1 + row;
        int lineNumber = static_cast<int>(index) + 1;
        // When the text ends too early, the error names the last line that exists, and `row` is
        // the number of rows found so far.
        if (index >= lines.size()) {
            return fail(
                error, file, static_cast<int>(lines.size()),
                "plateau incomplet : " + std::to_string(row) + " lignes sur " + std::to_string(BOARD_ROWS));
        }
        const std::string& text = lines[index];
        // The size is counted in bytes, and must match exactly before the loop below indexes the
        // row by column.
        if (static_cast<int>(text.size()) != BOARD_COLUMNS) {
            return fail(error, file, lineNumber,
                        "ligne de plateau de " + std::to_string(text.size()) + " caract\xE8res au lieu de " +
                            std::to_string(BOARD_COLUMNS));
        }
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            char c = text[column];
            uint8_t& cell = level.cells[row * BOARD_COLUMNS + column];
            // The game's own cell characters come first; a negative code means that the character
            // is not one of them. The decoration characters are tried only then, so a character in
            // both sets would be a cell.
            const int32_t code = cellCodeOfSource(c);
            bool known = code >= 0;
            if (known) {
                cell = static_cast<uint8_t>(code);
            }
            for (int frame = 0; frame < DECORATION_FRAMES && !known; ++frame) {
                if (DECORATION_CHARACTERS[frame] == c) {
                    cell = CELL_EMPTY;
                    // The frame is the character's place in the list: 'a' is frame 10. The
                    // decoration goes to a separate list because the total is checked before
                    // anything is written into the level.
                    boardDecorations.push_back(
                        {frame, column * CELL_SIZE + CELL_CENTRE, row * CELL_SIZE + CELL_CENTRE});
                    known = true;
                }
            }
            if (!known) {
                return fail(error, file, lineNumber,
                            std::string("caract\xE8re inconnu '") + c + "' dans le plateau en " +
                                cellName(column, row));
            }
        }
    }
    return true;
}

// Expects exactly four words, keyword included. The level's start is set only once the column, the
// row and the direction are all accepted, so a refused line leaves it unchanged.
static bool readStart(const std::vector<std::string>& words, const std::string& file, int lineNumber,
                      Level& level, SourceError& error) {
    int column = 0;
    int row = 0;
    // The word count is tested first, which keeps the reads of words[1] to words[3] within the
    // vector.
    if (words.size() != 4 || !readInteger(words[1], column) || !readInteger(words[2], row)) {
        return fail(error, file, lineNumber,
                    "start : colonne, ligne et direction attendues (start 8 7 right)");
    }
    if (column < 0 || column >= BOARD_COLUMNS || row < 0 || row >= BOARD_ROWS) {
        return fail(error, file, lineNumber, "start : colonne 0 \xE0 16 et ligne 0 \xE0 14 attendues");
    }
    for (const DirectionWord& entry : DIRECTION_WORDS) {
        if (words[3] == entry.word) {
            level.startColumn = column;
            level.startRow = row;
            level.startDirection = entry.direction;
            return true;
        }
    }
    return fail(error, file, lineNumber,
                "start : direction inconnue \"" + words[3] + "\" (left, right, up ou down)");
}

static bool readDecoration(const std::vector<std::string>& words, const std::string& file, int lineNumber,
                           std::vector<PendingDecoration>& pending, SourceError& error) {
    Decoration decoration{};
    if (words.size() != 4 || !readInteger(words[1], decoration.frame) ||
        !readInteger(words[2], decoration.x) || !readInteger(words[3], decoration.y)) {
        return fail(error, file, lineNumber, "deco : num\xE9ro de dessin, x et y attendus (deco 3 100 220)");
    }
    if (decoration.frame < 0 || decoration.frame >= DECORATION_FRAMES) {
        return fail(error, file, lineNumber,
                    "deco : dessin " + std::to_string(decoration.frame) + " hors de 0 \xE0 " +
                        std::to_string(DECORATION_FRAMES - 1));
    }
    // These bounds also keep the later division by CELL_SIZE on the board: with 40-pixel cells, x
    // = 679 gives column 16, the last one.
    if (decoration.x < 0 || decoration.x >= PIXEL_RIGHT || decoration.y < 0 || decoration.y >= PIXEL_BOTTOM) {
        return fail(error, file, lineNumber, "deco : position hors du plateau (x 0 \xE0 679, y 0 \xE0 599)");
    }
    pending.push_back({decoration, lineNumber});
    return true;
}

// Reads the lines once, dispatching on their first word, then makes the checks that need the whole
// source. "board", "start" and "deco" may therefore come in any order.
bool parseLevelSource(const std::string& text, const std::string& fileName, Level& level,
                      SourceError& error) {
    // Clears what an earlier parse may have left in a reused slot, the decoration count included,
    // since the decorations are appended at the end.
    level = Level{};
    level.startColumn = BLANK_START_COLUMN;
    level.startRow = BLANK_START_ROW;
    std::vector<std::string> lines = splitLines(text);
    std::vector<Decoration> boardDecorations;
    std::vector<PendingDecoration> lineDecorations;
    bool haveBoard = false;
    bool haveStart = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNumber = static_cast<int>(i) + 1;
        if (isBlankOrComment(lines[i])) {
            continue;
        }
        std::vector<std::string> words = splitWords(lines[i]);
        const std::string& keyword = words[0];
        // "board" followed by another word falls through to the unknown line error.
        if (keyword == "board" && words.size() == 1) {
            if (haveBoard) {
                return fail(error, fileName, lineNumber, "second plateau : un seul par niveau");
            }
            if (!readBoard(lines, i, fileName, level, boardDecorations, error)) {
                return false;
            }
            haveBoard = true;
            // Skips the rows already read; the loop's own increment then moves to the line after
            // the board. Without this the rows would be read as keywords.
            i += BOARD_ROWS;
        } else if (keyword == "start") {
            if (haveStart) {
                return fail(error, fileName, lineNumber, "second start : un seul par niveau");
            }
            if (!readStart(words, fileName, lineNumber, level, error)) {
                return false;
            }
            haveStart = true;
        } else if (keyword == "deco") {
            if (!readDecoration(words, fileName, lineNumber, lineDecorations, error)) {
                return false;
            }
        } else {
            return fail(error, fileName, lineNumber,
                        "ligne inconnue \"" + lines[i] + "\" (board, start, deco ou #)");
        }
    }
    // Faults of the whole source are reported at its last line. For an empty text this is 0, and
    // the error shows no line.
    int lastLine = static_cast<int>(lines.size());
    if (!haveBoard) {
        return fail(error, fileName, lastLine, "plateau manquant (ligne board)");
    }
    if (!haveStart) {
        return fail(error, fileName, lastLine, "d\xE9part manquant (ligne start)");
    }
    size_t total = boardDecorations.size() + lineDecorations.size();
    // Both kinds share one fixed array, so their sum is tested before the first write into it.
    if (total > static_cast<size_t>(MAX_DECORATIONS)) {
        return fail(error, fileName, lastLine,
                    std::to_string(total) +
                        " d\xE9"
                        "corations, au plus " +
                        std::to_string(MAX_DECORATIONS));
    }
    // Only the cell under the decoration's own point is tested. With 40-pixel cells "deco 3 100
    // 220" falls in column 2, row 5, which must be empty.
    for (const PendingDecoration& pending : lineDecorations) {
        int column = pending.decoration.x / CELL_SIZE;
        int row = pending.decoration.y / CELL_SIZE;
        if (level.cells[row * BOARD_COLUMNS + column] != CELL_EMPTY) {
            return fail(error, fileName, pending.line, "deco : sur un rail en " + cellName(column, row));
        }
    }
    // Board decorations are stored first, row by row, then the "deco" lines in source order.
    for (const Decoration& decoration : boardDecorations) {
        level.decorations[level.decorationCount++] = decoration;
    }
    for (const PendingDecoration& pending : lineDecorations) {
        level.decorations[level.decorationCount++] = pending.decoration;
    }
    return true;
}

bool parsePackList(const std::string& text, const std::string& fileName, std::vector<std::string>& levelFiles,
                   SourceError& error) {
    levelFiles.clear();
    std::vector<std::string> lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNumber = static_cast<int>(i) + 1;
        if (isBlankOrComment(lines[i])) {
            continue;
        }
        std::vector<std::string> words = splitWords(lines[i]);
        // A file name holding a blank is refused, and so is a comment after the name. The same
        // name may appear twice; each mention takes a level slot.
        if (words.size() != 1) {
            return fail(error, fileName, lineNumber, "un seul nom de fichier de niveau par ligne attendu");
        }
        // Tested before the name is added: MAX_LEVELS names are accepted, and the error falls on
        // the line of the first one too many.
        if (static_cast<int>(levelFiles.size()) == MAX_LEVELS) {
            return fail(error, fileName, lineNumber, "plus de " + std::to_string(MAX_LEVELS) + " niveaux");
        }
        levelFiles.push_back(words[0]);
    }
    if (levelFiles.empty()) {
        return fail(error, fileName, 0, "aucun niveau dans la liste");
    }
    return true;
}

// Stops at the first mistake. The levels parsed before it are already written into `pack`, but
// levelCount keeps its former value.
bool compilePackSources(const std::string& listPath, LevelPack& pack, SourceError& error) {
    std::string listText;
    if (!readFile(listPath, listText)) {
        return fail(error, listPath, 0, "fichier illisible");
    }
    std::vector<std::string> names;
    if (!parsePackList(listText, listPath, names, error)) {
        return false;
    }
    size_t slash = listPath.find_last_of('/');
    // The folder keeps its final slash, so "a/list.txt" gives "a/". Without a slash it is empty,
    // and names are taken from the current directory.
    std::string folder = slash == std::string::npos ? std::string() : listPath.substr(0, slash + 1);
    for (size_t i = 0; i < names.size(); ++i) {
        // A name starting with '/' is used as it is; others are joined to the list's folder.
        // Errors then show the full joined path.
        std::string path = names[i].front() == '/' ? names[i] : folder + names[i];
        std::string text;
        if (!readFile(path, text)) {
            return fail(error, path, 0, "fichier illisible");
        }
        if (!parseLevelSource(text, path, pack.levels[i], error)) {
            return false;
        }
    }
    pack.levelCount = static_cast<int32_t>(names.size());
    return true;
}

}  // namespace packtools
