// The level checker's rules, each shown on a small level that breaks it,
// and the way the faults of a pack are reported.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "level_rules.h"
#include "level_source.h"

using namespace packtools;

namespace {

// A loop with a chord in the top left corner, a wagon on the chord: sound
// when the train starts on the top side heading right.
const std::vector<std::string> THETA = {
    ".................", ".#####...........", ".#...#...........",
    ".##W##...........", ".#...#...........", ".#####...........",
};

// Takes the rows by value, so THETA stays as it is and calls can be nested to change several rows.
// Padding comes first because THETA has only six rows: changing row 8 needs the board's full
// height. The row must be below BOARD_ROWS.
std::vector<std::string> with(std::vector<std::string> rows, size_t row, const std::string& text) {
    rows.resize(BOARD_ROWS, ".................");
    rows[row] = text;
    return rows;
}

// Builds the text form the parser reads: "board", one line per row, then the start as column, row
// and direction. Missing rows are added empty at the bottom, so an empty list gives an empty
// board. A level that breaks a rule must still parse, or the case fails here rather than in the
// check under test.
Level makeLevel(std::vector<std::string> rows, const std::string& start) {
    rows.resize(BOARD_ROWS, ".................");
    std::string text = "board\n";
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    text += "start " + start + "\n";
    Level level;
    SourceError error;
    EXPECT_TRUE(parseLevelSource(text, "case.lvl", level, error)) << error.text();
    return level;
}

// The faults are the complete list expected, in the order the checker gives them; an empty list
// means a sound level.
struct RuleCase {
    const char* rule;
    Level level;
    std::vector<std::string> faults;
};

// Parses an empty board for its start, the middle cell at column 8, row 7, then overwrites all 255
// cells, the start included.
Level everywhere(uint8_t code) {
    Level level = makeLevel({}, "8 7 right");
    for (uint8_t& cell : level.cells) {
        cell = code;
    }
    return level;
}

}  // namespace

TEST(LevelRules, EachRuleOnAFaultyLevel) {
    Level unknownCode = makeLevel(THETA, "2 1 right");
    // Replaces the chord's wagon, the only one, with the first value past the known codes. That is
    // why this case expects two faults, the unknown code and the missing wagon.
    unknownCode.cells[3 * 17 + 3] = CELL_CODE_COUNT;
    Level offBoard = makeLevel(THETA, "2 1 right");
    // Columns run from 0 to 16, so 17 is the first one off the board. The start is changed in the
    // parsed level, and the message shows the raw numbers, with 1 for right.
    offBoard.startColumn = 17;
    Level badDirection = makeLevel(THETA, "2 1 right");
    badDirection.startDirection = 4;
    Level decorated = makeLevel(THETA, "2 1 right");
    // Only the count is raised, to 33; no decoration is written, so none beyond the limit may be
    // looked at.
    decorated.decorationCount = MAX_DECORATIONS + 1;
    // The locomotive and the tender stand on plain rails.
    Level mostWagons = everywhere(CELL_WAGON);
    // These are the start cell and the one behind it, where the tender stands. Freeing both leaves
    // 255 - 2 = 253 wagons, within the limit of 254. With wagons everywhere, both cells are faults
    // as well as the total of 255.
    mostWagons.cells[7 * 17 + 8] = CELL_RAIL;
    mostWagons.cells[7 * 17 + 7] = CELL_RAIL;

    // Places are given as column, then row, from 0. On THETA's top side, columns 1 to 5, a start
    // at 5 has no rail ahead at 6; a start at 4 has one at 5 but none at 6; a start at 1 has no
    // tender rail at 0. For the wagon out of reach, the second loop has no junction either, yet
    // only its wagon is reported.
    const RuleCase cases[] = {
        {"sound", makeLevel(THETA, "2 1 right"), {}},
        {"start off the board", offBoard, {"d\xE9part hors du plateau (colonne 17 ligne 1 direction 1)"}},
        {"start direction", badDirection, {"d\xE9part hors du plateau (colonne 2 ligne 1 direction 4)"}},
        {"start not on a rail",
         makeLevel(THETA, "2 2 right"),
         {"pas de rail au d\xE9part en colonne 2 ligne 2"}},
        {"no rail ahead",
         makeLevel(THETA, "5 1 right"),
         {"pas de rail devant le d\xE9part en colonne 6 ligne 1"}},
        {"the cell ahead turns away",
         makeLevel(THETA, "4 1 right"),
         {"pas de rail deux cellules devant le d\xE9part en colonne 6 ligne 1"}},
        {"no rail for the tender",
         makeLevel(THETA, "1 1 right"),
         {"pas de rail derri\xE8re le d\xE9part pour le tender en colonne 0 ligne 1"}},
        {"the tender off the board",
         makeLevel({".................", "#####............", "#...#............", "##W##............",
                    "#...#............", "#####............"},
                   "0 3 right"),
         {"le tender sort du plateau derri\xE8re le d\xE9part en colonne 0 ligne 3"}},
        {"the track leaves the board ahead",
         makeLevel({".................", "............#####", "............#...#", "............W####",
                    "............#...#", "............#####"},
                   "15 3 right"),
         {"la voie sort du plateau deux cellules devant le d\xE9part"}},
        {"unknown cell code", unknownCode, {"code de cellule inconnu en colonne 3 ligne 3", "aucun wagon"}},
        {"dead end",
         makeLevel(with(THETA, 0, "...#............."), "2 1 right"),
         {"cul-de-sac en colonne 3 ligne 0"}},
        {"isolated rail",
         makeLevel(with(THETA, 8, "..........#......"), "2 1 right"),
         {"rail isol\xE9 en colonne 10 ligne 8"}},
        {"loop without a junction",
         makeLevel({".................", ".#####...........", ".#...#...........", ".W...#...........",
                    ".#...#...........", ".#####..........."},
                   "2 1 right"),
         {"boucle sans aiguillage en colonne 1 ligne 1"}},
        {"wagon out of reach",
         makeLevel(with(with(with(with(with(THETA, 8, "........#####...."), 9, "........#...#...."), 10,
                                  "........W...#...."),
                             11, "........#...#...."),
                        12, "........#####...."),
                   "2 1 right"),
         {"wagon inaccessible en colonne 8 ligne 10"}},
        {"no wagon", makeLevel(with(THETA, 3, ".#####..........."), "2 1 right"), {"aucun wagon"}},
        {"253 wagons", mostWagons, {}},
        {"255 wagons",
         everywhere(CELL_WAGON),
         {"objet sous le tender derri\xE8re le d\xE9part en colonne 7 ligne 7",
          "objet sous la locomotive au d\xE9part en colonne 8 ligne 7", "trop de wagons (255, au plus 254)"}},
        {"a wagon under the tender",
         makeLevel(with(THETA, 1, ".W####..........."), "2 1 right"),
         {"objet sous le tender derri\xE8re le d\xE9part en colonne 1 ligne 1"}},
        {"an item under the locomotive",
         makeLevel(with(THETA, 1, ".#L###..........."), "2 1 right"),
         {"objet sous la locomotive au d\xE9part en colonne 2 ligne 1"}},
        {"33 decorations",
         decorated,
         {"trop de d\xE9"
          "corations (33, au plus 32)"}},
    };
    for (const RuleCase& c : cases) {
        // Compares whole lists, so a case also fails when its level breaks a rule it was not meant
        // to break. The rule's name tells the cases apart in a failure.
        EXPECT_EQ(findLevelFaults(c.level), c.faults) << c.rule;
    }
}

TEST(LevelRules, ExitRuleNeverReversesNorLeavesTheBoard) {
    Level level = everywhere(CELL_RAIL);
    // The third argument is the side the train came in by, the fourth the side it would leave by.
    // From the top left corner, entered from the right, going right is a reversal, left and up
    // leave the board, and only down is open.
    EXPECT_FALSE(exitOpen(level.cells, 0, DIR_RIGHT, DIR_RIGHT));
    EXPECT_FALSE(exitOpen(level.cells, 0, DIR_RIGHT, DIR_LEFT));
    EXPECT_FALSE(exitOpen(level.cells, 0, DIR_RIGHT, DIR_UP));
    EXPECT_TRUE(exitOpen(level.cells, 0, DIR_RIGHT, DIR_DOWN));
    // Cell 16 ends row 0 and cell 17 starts row 1, also a rail here. Looking only at the next
    // index would wrongly find an exit.
    EXPECT_FALSE(exitOpen(level.cells, 16, DIR_LEFT, DIR_RIGHT));  // no wrap to the next row
    // Away from the edges, with rails all round, every side but the entry is open: left, right and
    // down.
    EXPECT_EQ(openExitCount(level.cells, 8 * 17 + 8, DIR_UP), 3);
    level.cells[8 * 17 + 9] = CELL_LIFE;  // items are rails too
    EXPECT_TRUE(exitOpen(level.cells, 8 * 17 + 8, DIR_LEFT, DIR_RIGHT));
    level.cells[8 * 17 + 9] = CELL_EMPTY;
    EXPECT_FALSE(exitOpen(level.cells, 8 * 17 + 8, DIR_LEFT, DIR_RIGHT));
}

TEST(LevelRules, ManyCellsOfOneFaultAreCounted) {
    // Six lone rails, at columns 6, 8, 10, 12, 14 and 16. The message names the first four places
    // and counts the other two.
    Level level = makeLevel(with(THETA, 9, "......#.#.#.#.#.#"), "2 1 right");
    EXPECT_EQ(findLevelFaults(level),
              (std::vector<std::string>{"rail isol\xE9 en colonne 6 ligne 9, colonne 8 ligne 9, "
                                        "colonne 10 ligne 9, colonne 12 ligne 9 et 2 autres"}));
}

TEST(LevelRules, ReportHasOneLinePerLevelAtFault) {
    auto pack = std::make_unique<LevelPack>();
    pack->levelCount = 3;
    pack->levels[0] = makeLevel(THETA, "2 1 right");
    // Two faults in one level share a line, separated by " ; ". The isolated rail of row 8 comes
    // before the dead end of row 0, so the order follows the rules, not the places on the board.
    pack->levels[1] =
        makeLevel(with(with(THETA, 0, "...#............."), 8, "..........#......"), "2 1 right");
    pack->levels[2] = makeLevel(with(THETA, 3, ".#####..........."), "2 1 right");
    std::ostringstream out;
    // The result counts levels at fault, not faults: three faults in two levels give 2.
    EXPECT_EQ(reportPackFaults(*pack, out), 2);
    EXPECT_EQ(out.str(),
              "niveau 2 : rail isol\xE9 en colonne 10 ligne 8 ; cul-de-sac en colonne 3 ligne 0\n"
              "niveau 3 : aucun wagon\n");
}

TEST(LevelRules, PackWithoutLevelsOrWithTooManyIsAtFault) {
    auto pack = std::make_unique<LevelPack>();
    std::ostringstream out;
    EXPECT_EQ(reportPackFaults(*pack, out), 1);
    EXPECT_EQ(out.str(), "aucun niveau\n");
    // Only the count is set, with no levels to match. The single line expected means that the
    // count is judged first and the levels are not gone through, since 257 would run past the 256
    // a pack holds.
    pack->levelCount = MAX_LEVELS + 1;
    // A second stream keeps the line of the empty pack out of this comparison.
    std::ostringstream more;
    EXPECT_EQ(reportPackFaults(*pack, more), 1);
    EXPECT_EQ(more.str(), "trop de niveaux (257, au plus 256)\n");
}
