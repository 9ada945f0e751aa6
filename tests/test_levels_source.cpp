// The level sources: a small level compiles to exactly the bytes of the
// levels file, and every kind of mistake is reported with its file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "level_source.h"
#include "support/harness.h"
#include "support/programs.h"

using namespace packtools;

namespace {

// The one good level most tests here share: 15 board rows of 17 cells between the board keyword
// and the start line. Each digit or letter in the board is a decoration set at the centre of its
// cell, so the '3' in column 6, row 2 must come out at (260, 100) with cells of 40 pixels.
// Changing any cell here means changing the bytes spelled out in SmallLevelCompilesByteForByte.
const char* const SMALL_LEVEL =
    "# a loop with a chord\n"
    "board\n"
    ".................\n"
    ".#####........... \t\n"  // trailing blanks are ignored
    ".#...#3..........\n"
    ".##W##...........\n"
    ".#...#...........\n"
    ".#####...........\n"
    ".................\n"
    ".................\n"
    ".................\n"
    ".................\n"
    ".................\n"
    ".................\n"
    ".................\n"
    ".................\n"
    "................a\n"
    "start 2 1 right\n"
    "deco 11 300 500\n";

std::string boardOf(const std::string& firstRow, const std::string& rest = "") {
    std::string text = "board\n" + firstRow + "\n";
    for (int row = 1; row < BOARD_ROWS; ++row) {
        text += (row == 1 && !rest.empty()) ? rest + "\n" : ".................\n";
    }
    return text;
}

// Two bytes, high byte first, for values from 0 to 65535: 660 gives 0x02, 0x94.
std::vector<uint8_t> field(int value) {
    return {static_cast<uint8_t>(value / 256), static_cast<uint8_t>(value % 256)};
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// program started next reads it. Binary mode keeps the bytes as given.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(LevelSource, SmallLevelCompilesByteForByte) {
    auto pack = std::make_unique<LevelPack>();
    SourceError error;
    ASSERT_TRUE(parseLevelSource(SMALL_LEVEL, "small.lvl", pack->levels[0], error)) << error.text();
    pack->levelCount = 1;

    // The file opens with the number of levels.
    std::vector<uint8_t> expected = field(1);
    // One byte per cell, row after row, so a cell's index is row * 17 + column.
    std::vector<uint8_t> cells(CELL_COUNT, CELL_EMPTY);
    for (int column = 1; column <= 5; ++column) {
        cells[1 * 17 + column] = CELL_RAIL;
        cells[3 * 17 + column] = CELL_RAIL;
        cells[5 * 17 + column] = CELL_RAIL;
    }
    cells[2 * 17 + 1] = cells[2 * 17 + 5] = cells[4 * 17 + 1] = cells[4 * 17 + 5] = CELL_RAIL;
    // Set after the rails, because the loop above has already put a rail in this cell of the
    // middle row.
    cells[3 * 17 + 3] = CELL_WAGON;
    append(expected, cells);
    append(expected, field(2));  // start column
    append(expected, field(1));  // start row
    append(expected, field(DIR_RIGHT));
    append(expected, field(3));                    // decorations: the two drawn in the board, then the line
    append(expected, {0, 3, 0x01, 0x04, 0, 100});  // '3' at the centre of column 6, row 2
    append(expected, {0, 10, 0x02, 0x94, 0x02, 0x44});  // 'a' at (660, 580)
    append(expected, {0, 11, 0x01, 0x2C, 0x01, 0xF4});  // the line: 300 and 500
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // 2 bytes for the level count, 263 for the level (255 cells and four 2-byte fields) and 6 for
    // each of the three decorations: 283 in all. Checked apart from the content, so that a wrong
    // length shows as a plain number.
    EXPECT_EQ(bytes.size(), 2u + 263u + 6u * 3u);
    EXPECT_EQ(bytes, expected);
}

TEST(LevelSource, CompilerProgramWritesTheCompressedLevelsFile) {
    std::string dir = makeTempDir();
    // Every relative name below, in the list and on the command line, is resolved in this fresh
    // directory.
    ASSERT_EQ(chdir(dir.c_str()), 0);
    ASSERT_EQ(mkdir("pack", 0755), 0);
    writeText("pack/small.lvl", SMALL_LEVEL);
    writeText("order.list", "# one level\npack/small.lvl\n");
    std::string command =
        builtProgramCommand("assets/levels/navro-compile-levels") + " order.list out/levels.dat 2>&1";
    ASSERT_EQ(mkdir("out", 0755), 0);
    ASSERT_EQ(system(command.c_str()), 0);
    uint8_t* block = nullptr;
    // The name goes without .gz, and the length that comes back is that of the unpacked bytes.
    int32_t length = loadFile("out/levels.dat", block);
    ASSERT_EQ(length, 2 + 263 + 6 * 3);
    auto pack = std::make_unique<LevelPack>();
    SourceError error;
    ASSERT_TRUE(parseLevelSource(SMALL_LEVEL, "small.lvl", pack->levels[0], error));
    pack->levelCount = 1;
    EXPECT_EQ(std::vector<uint8_t>(block, block + length), serializeLevels(*pack));
    // The block belongs to the caller once loadFile has filled it in.
    delete[] block;
}

TEST(LevelSource, CompilerProgramIsDeterministic) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    writeText("small.lvl", SMALL_LEVEL);
    // The same level may be listed twice; it then fills two places in the pack.
    writeText("order.list", "small.lvl\nsmall.lvl\n");
    std::string compiler = builtProgramCommand("assets/levels/navro-compile-levels") + " order.list ";
    ASSERT_EQ(system((compiler + "first.dat").c_str()), 0);
    // An output name with or without .gz ends in a .gz file. The two names differ on purpose: a
    // file name stored in the gzip header would make the outputs unequal.
    ASSERT_EQ(system((compiler + "second.dat.gz").c_str()), 0);
    auto bytesOf = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    std::vector<char> first = bytesOf("first.dat.gz");
    // Two files that could not be opened would both read as empty and compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, bytesOf("second.dat.gz"));
}

TEST(LevelSource, CompilerProgramFailsWithTheMistakeAndWritesNothing) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    writeText("bad.lvl", boardOf("..x..............") + "start 2 1 right\n");
    writeText("order.list", "bad.lvl\n");
    // Error output joins standard output, since popen reads only the latter.
    std::string command =
        builtProgramCommand("assets/levels/navro-compile-levels") + " order.list levels.dat 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
    EXPECT_NE(pclose(pipe), 0);
    // The row is the second line of the file, while column and row count from 0. Messages are in
    // Latin-1, where \xE8 is one byte.
    EXPECT_STREQ(line, "bad.lvl:2: caract\xE8re inconnu 'x' dans le plateau en colonne 2 ligne 0\n");
    EXPECT_NE(access("levels.dat.gz", F_OK), 0);
}

struct SourceMistake {
    const char* what;
    std::string text;
    const char* message;
};

// Each case holds one mistake, and the whole message is compared, so its wording, file name and
// line are all fixed here. Values out of range sit just past the limit: column 17, drawing 12, x
// 680.
TEST(LevelSource, MistakesNameFileAndLine) {
    const std::string board = boardOf(".................");
    const SourceMistake cases[] = {
        {"unknown character", boardOf("....?............") + "start 1 1 up\n",
         "m.lvl:2: caract\xE8re inconnu '?' dans le plateau en colonne 4 ligne 0"},
        {"short board line", boardOf("................") + "start 1 1 up\n",
         "m.lvl:2: ligne de plateau de 16 caract\xE8res au lieu de 17"},
        {"board cut short", "# c\nboard\n.................\n",
         "m.lvl:3: plateau incomplet : 1 lignes sur 15"},
        {"two boards", board + board, "m.lvl:17: second plateau : un seul par niveau"},
        {"no board", "start 1 1 up\n", "m.lvl:1: plateau manquant (ligne board)"},
        {"no start", board, "m.lvl:16: d\xE9part manquant (ligne start)"},
        {"two starts", board + "start 1 1 up\nstart 1 1 up\n", "m.lvl:18: second start : un seul par niveau"},
        {"start words", board + "start 1 up\n",
         "m.lvl:17: start : colonne, ligne et direction attendues (start 8 7 right)"},
        {"start off the board", board + "start 17 1 up\n",
         "m.lvl:17: start : colonne 0 \xE0 16 et ligne 0 \xE0 14 attendues"},
        {"start direction", board + "start 1 1 north\n",
         "m.lvl:17: start : direction inconnue \"north\" (left, right, up ou down)"},
        {"unknown line", board + "wagon 3 4\n",
         "m.lvl:17: ligne inconnue \"wagon 3 4\" (board, start, deco ou #)"},
        {"decoration words", board + "start 1 1 up\ndeco 1 2\n",
         "m.lvl:18: deco : num\xE9ro de dessin, x et y attendus (deco 3 100 220)"},
        {"decoration frame", board + "start 1 1 up\ndeco 12 20 20\n",
         "m.lvl:18: deco : dessin 12 hors de 0 \xE0 11"},
        {"decoration off the board", board + "start 1 1 up\ndeco 1 680 20\n",
         "m.lvl:18: deco : position hors du plateau (x 0 \xE0 679, y 0 \xE0 599)"},
        {"decoration on a rail", boardOf("..#..............") + "deco 1 95 10\nstart 1 1 up\n",
         "m.lvl:17: deco : sur un rail en colonne 2 ligne 0"},
    };
    for (const SourceMistake& mistake : cases) {
        // Fresh for each case, so that nothing left by the case before can hide a failure.
        Level level;
        SourceError error;
        EXPECT_FALSE(parseLevelSource(mistake.text, "m.lvl", level, error)) << mistake.what;
        EXPECT_EQ(error.text(), mistake.message) << mistake.what;
    }
}

TEST(LevelSource, AtMostThirtyTwoDecorations) {
    std::string text = boardOf(".................") + "start 1 1 up\n";
    for (int i = 0; i < MAX_DECORATIONS; ++i) {
        // The x positions run from 20 to 640, all on the board, and the board has no rail for a
        // decoration to fall on.
        text += "deco 0 " + std::to_string(20 + 20 * i) + " 300\n";
    }
    Level level;
    SourceError error;
    ASSERT_TRUE(parseLevelSource(text, "d.lvl", level, error)) << error.text();
    EXPECT_EQ(level.decorationCount, MAX_DECORATIONS);
    text += "deco 0 20 20\n";
    EXPECT_FALSE(parseLevelSource(text, "d.lvl", level, error));
    // The literal is cut after \xE9 because the c that follows is a hexadecimal digit and would be
    // taken into the escape.
    EXPECT_EQ(error.text(),
              "d.lvl:50: 33 d\xE9"
              "corations, au plus 32");
}

TEST(LevelSource, PackListKeepsOrderAndRefusesTooManyLevels) {
    std::vector<std::string> files;
    SourceError error;
    ASSERT_TRUE(parsePackList("# order\n\nb.lvl\n  a.lvl\n", "p.list", files, error));
    // Listed order, not alphabetical; comments, blank lines and leading spaces are dropped.
    EXPECT_EQ(files, (std::vector<std::string>{"b.lvl", "a.lvl"}));
    EXPECT_FALSE(parsePackList("# none\n", "p.list", files, error));
    EXPECT_EQ(error.text(), "p.list: aucun niveau dans la liste");
    EXPECT_FALSE(parsePackList("a.lvl b.lvl\n", "p.list", files, error));
    EXPECT_EQ(error.text(), "p.list:1: un seul nom de fichier de niveau par ligne attendu");
    std::string many;
    for (int i = 0; i <= MAX_LEVELS; ++i) {
        many += "l.lvl\n";
    }
    EXPECT_FALSE(parsePackList(many, "p.list", files, error));
    EXPECT_EQ(error.text(), "p.list:257: plus de 256 niveaux");
}

TEST(LevelSource, MissingLevelFileIsNamed) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    writeText("order.list", "gone.lvl\n");
    auto pack = std::make_unique<LevelPack>();
    SourceError error;
    // The error names the level file itself, without a line, and the pack must still count no
    // levels.
    EXPECT_FALSE(compilePackSources("order.list", *pack, error));
    EXPECT_EQ(error.text(), "gone.lvl: fichier illisible");
    EXPECT_EQ(pack->levelCount, 0);
}
