// The checker command on levels files as the game and the editor write
// them: its output lines and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "level_rules.h"
#include "level_source.h"
#include "support/harness.h"
#include "support/programs.h"

using namespace packtools;

namespace {

// Fifteen rows of 17 cells: a loop whose row 3 is a chord with the one wagon, at column 3. The
// start at column 2, row 1 heading right leaves rail behind for the tender and two rails ahead.
// The tests below spoil copies of this level one point at a time.
const char* const SOUND_LEVEL =
    "board\n"
    ".................\n.#####...........\n.#...#...........\n.##W##...........\n"
    ".#...#...........\n.#####...........\n.................\n.................\n"
    ".................\n.................\n.................\n.................\n"
    ".................\n.................\n.................\n"
    "start 2 1 right\n";

// The status is -1 when the pipe could not be opened or the shell did not exit normally, so it
// cannot be taken for the 0, 1 or 2 the tests expect.
struct CommandResult {
    int status;
    std::string out;
};

// Runs the checker on `argument` and collects its standard output.
CommandResult runChecker(const std::string& argument) {
    // The argument goes to the shell unquoted, so "--play levels.dat" arrives as an option and a
    // name, and "a b" as two names. Error output is dropped, which leaves standard output alone to
    // compare.
    std::string command = builtProgramCommand("navro-check-levels") + " " + argument + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    CommandResult result{-1, ""};
    if (pipe == nullptr) {
        return result;
    }
    char chunk[512];
    size_t got = 0;
    // Reads to the end before pclose, so the checker can write all its output. Appending by count
    // keeps the bytes as they come; the chunk has no terminating zero.
    while ((got = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.out.append(chunk, got);
    }
    int raw = pclose(pipe);
    // pclose gives a wait status, not the exit code, which has to be taken out of it before it can
    // be compared with 0, 1 or 2.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

Level soundLevel() {
    Level level;
    SourceError error;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    // After a parse failure the level is still returned and the test goes on.
    EXPECT_TRUE(parseLevelSource(SOUND_LEVEL, "sound.lvl", level, error)) << error.text();
    return level;
}

void savePack(const LevelPack& pack, const char* name) {
    std::vector<uint8_t> bytes = serializeLevels(pack);
    // A failed ASSERT leaves this helper only, not the test that called it. The file is written in
    // the current directory and, as the tests show, a name such as "levels.dat" ends up on disk as
    // "levels.dat.gz".
    ASSERT_EQ(saveFile(name, bytes.data(), static_cast<int32_t>(bytes.size())), 1);
}

class CheckerCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        // The checker inherits this working directory, so the bare file names used here mean the
        // same files to it, and each test starts in a directory of its own.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // The tests that need levels set levelCount themselves; the empty pack test relies on it
        // being 0 here.
        pack = std::make_unique<LevelPack>();
    }
    std::string dir;
    std::unique_ptr<LevelPack> pack;
};

}  // namespace

TEST_F(CheckerCommand, SoundPackPassesWhateverTheNameGiven) {
    pack->levelCount = 2;
    pack->levels[0] = pack->levels[1] = soundLevel();
    savePack(*pack, "levels.dat");
    // Three ways to the same file: its full name, the name without ".gz", and the directory that
    // holds it. The output line gives the file found, not the argument.
    const std::pair<const char*, const char*> names[] = {
        {"levels.dat.gz", "levels.dat.gz"}, {"levels.dat", "levels.dat.gz"}, {".", "./levels.dat.gz"}};
    for (const auto& [name, shown] : names) {
        CommandResult result = runChecker(name);
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_EQ(result.out, std::string(shown) + " : 2 niveaux sans faute\n") << name;
    }
}

TEST_F(CheckerCommand, OneLinePerLevelAtFaultAndFailure) {
    pack->levelCount = 3;
    pack->levels[0] = soundLevel();
    pack->levels[1] = soundLevel();
    // Row 3, column 3 is the only wagon of the level; as plain rail it leaves nothing to collect.
    pack->levels[1].cells[3 * 17 + 3] = CELL_RAIL;
    pack->levels[2] = soundLevel();
    // From column 1 heading right, the tender would stand on column 0, which is empty. The first
    // level is sound and gets no line, and the output counts levels from 1.
    pack->levels[2].startColumn = 1;
    savePack(*pack, "edited.dat");
    CommandResult result = runChecker("edited.dat.gz");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out,
              "niveau 2 : aucun wagon\n"
              "niveau 3 : pas de rail derri\xE8re le d\xE9part pour le tender en colonne 0 ligne 1\n");
}

TEST_F(CheckerCommand, UncompressedFileIsReadToo) {
    pack->levelCount = 1;
    pack->levels[0] = soundLevel();
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // Written without saveFile, so the bytes stay uncompressed under the exact name. The temporary
    // stream is closed at the end of the statement, before the checker opens the file.
    std::ofstream("plain.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CommandResult result = runChecker("plain.dat");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "plain.dat : 1 niveau sans faute\n");
}

TEST_F(CheckerCommand, CountsThePackCannotHoldAreFaults) {
    // The two count bytes make 0x0101, 257. No level follows them, so the count has to be refused
    // before any level is read; otherwise this would be a cut file with status 2.
    std::vector<uint8_t> tooMany = {0x01, 0x01};
    ASSERT_EQ(saveFile("many.dat", tooMany.data(), 2), 1);
    CommandResult many = runChecker("many.dat");
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(many.out, "trop de niveaux (257, au plus 256)\n");

    pack->levelCount = 2;
    pack->levels[0] = pack->levels[1] = soundLevel();
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // The file is a 2-byte count followed by levels of 263 bytes when undecorated, 255 cells and 8
    // bytes more, the last two being the decoration count. That puts the count of level 2 at
    // offset 526, high byte first, so its low byte is at 527.
    size_t secondCount = 2 + 263 + 263 - 2;  // the decoration count of level 2
    bytes[secondCount + 1] = 40;
    // Adds the 40 records of 6 bytes the new count announces, so that the file is complete and the
    // count is its only fault.
    bytes.resize(bytes.size() + 40 * 6, 0);
    ASSERT_EQ(saveFile("decorated.dat", bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    CommandResult decorated = runChecker("decorated.dat");
    EXPECT_EQ(decorated.status, 1);
    // The expected text is split after \xE9 because the "c" that follows is a hexadecimal digit
    // and would be read as part of the escape.
    EXPECT_EQ(decorated.out,
              "niveau 2 : trop de d\xE9"
              "corations (40, au plus 32)\n");
}

TEST_F(CheckerCommand, EmptyPackIsAFault) {
    savePack(*pack, "empty.dat");
    CommandResult result = runChecker("empty.dat");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "aucun niveau\n");
}

TEST_F(CheckerCommand, UnreadableOrDamagedFileIsStatusTwo) {
    EXPECT_EQ(runChecker("missing.dat").status, 2);
    pack->levelCount = 1;
    pack->levels[0] = soundLevel();
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // One byte short, the last level is incomplete. That is a reading failure, status 2 with
    // nothing on standard output, unlike a fault in a level, which is status 1 with a line.
    bytes.pop_back();
    ASSERT_EQ(saveFile("cut.dat", bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    CommandResult result = runChecker("cut.dat");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(runChecker("a b").status, 2);
}

TEST_F(CheckerCommand, ReadErrorsGoToTheErrorStream) {
    // Calls the checker's function directly, since runChecker throws the error stream away.
    std::ostringstream out, err;
    EXPECT_EQ(checkLevelsFile("missing.dat", out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Impossible de lire le fichier de niveaux missing.dat\n");
}

TEST_F(CheckerCommand, PlayOptionAlsoWantsAWinningRun) {
    // Sound by every rule, yet the wagons behind the start can only be
    // fetched back through the train's own body.
    const char* rows[] = {".................", ".###.........###.", ".#.W##WWWWWWWW.#.", ".###.........#W#."};
    // The braces matter: only rows 0 to 3 are filled below, and the remaining cells and the
    // decoration count keep their initial values.
    Level trap{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            char c = rows[row][column];
            trap.cells[row * BOARD_COLUMNS + column] = c == 'W'   ? CELL_WAGON
                                                       : c == '#' ? CELL_RAIL
                                                                  : CELL_EMPTY;
        }
    }
    // Heading right from column 5, the train meets the eight wagons of columns 6 to 13 and then a
    // loop of only eight cells. The wagon at column 3 lies behind it, back through the corridor.
    trap.startColumn = 5;
    trap.startRow = 2;
    trap.startDirection = DIR_RIGHT;
    pack->levelCount = 2;
    pack->levels[0] = soundLevel();
    pack->levels[1] = trap;
    savePack(*pack, "levels.dat");
    // The rules alone pass this pack, so the status 1 below can only come from the search for a
    // winning run. Level 1 is won and gets no line.
    CommandResult rules = runChecker("levels.dat");
    EXPECT_EQ(rules.status, 0);
    CommandResult played = runChecker("--play levels.dat");
    EXPECT_EQ(played.status, 1);
    EXPECT_EQ(played.out,
              "niveau 2 : aucune partie gagnante trouv\xE9"
              "e sans collision (vitesse 80)\n");
    EXPECT_EQ(runChecker("--play levels.dat extra").status, 2);
}
