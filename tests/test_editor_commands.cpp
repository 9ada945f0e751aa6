// The editor's key commands: tools, decoration pictures, paging, clearing,
// deleting and inserting levels, and the save before the test play.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "editor/editor_local.h"
#include "gfx/gfx.h"
#include "support/harness.h"

namespace {

// One rail is enough for a level to count as non-empty, so a save does not drop it as a blank
// trailing level.
void addRail(Level& level, int cell = 0) { level.cells[cell] = CELL_RAIL; }

// Keys are fed straight to runEditorCommand and the tests look at what changed in the pack and the
// editor, both new for each test. The command's result is ignored by key(); the tests that need it
// call runEditorCommand themselves.
class EditorCommands : public ::testing::Test {
protected:
    std::unique_ptr<LevelPack> pack = std::make_unique<LevelPack>();
    LevelEditor editor;

    // The decoration commands wrap at the frame count held in SpriteBank, so the bank has to be
    // filled before a key is handled.
    void SetUp() override { installTestSpriteBank(); }
    void key(int32_t k) { runEditorCommand(editor, *pack, k); }
    // A pack of `count` levels, each with a rail on a cell of its own.
    void fill(int count) {
        // The cell holding the rail tells which level is which after an insert or a delete has
        // moved them: level 1 has its rail in cell 1 wherever it ends up. The remainder keeps the
        // cell in range when there are more levels than cells. Other cells are left as they were.
        pack->levelCount = count;
        for (int i = 0; i < count; ++i) {
            addRail(pack->levels[i], i % CELL_COUNT);
        }
    }
};

TEST_F(EditorCommands, KeysChooseTheirTools) {
    struct Case {
        int32_t key;
        int32_t tool;
    };
    const Case cases[] = {
        {SDLK_a, TOOL_RAIL},          {SDLK_z, TOOL_WAGON},           {SDLK_e, TOOL_STRETCH},
        {SDLK_r, TOOL_SHRINK},        {SDLK_t, TOOL_SPEED},           {SDLK_y, TOOL_LIFE},
        {SDLK_LEFT, TOOL_START_LEFT}, {SDLK_RIGHT, TOOL_START_RIGHT}, {SDLK_UP, TOOL_START_UP},
        {SDLK_DOWN, TOOL_START_DOWN}, {SDLK_o, TOOL_DECORATION},      {SDLK_p, TOOL_DECORATION},
    };
    // Each case starts from a tool other than the expected one, so a key that does nothing cannot
    // pass. TOOL_LIFE serves for all but its own key, which starts from TOOL_RAIL.
    for (const Case& c : cases) {
        editor.tool = TOOL_LIFE;
        if (c.tool == TOOL_LIFE) {
            editor.tool = TOOL_RAIL;
        }
        key(c.key);
        EXPECT_EQ(editor.tool, c.tool) << c.key;
    }
}

TEST_F(EditorCommands, UnlistedKeysDoNothing) {
    fill(2);
    editor.tool = TOOL_SPEED;
    for (int32_t k : {SDLK_b, SDLK_RETURN, SDLK_SPACE, SDLK_F12, SDLK_4}) {
        key(k);
    }
    EXPECT_EQ(editor.tool, TOOL_SPEED);
    EXPECT_EQ(pack->levelCount, 2);
    EXPECT_EQ(editor.editedLevel, 0);
}

TEST_F(EditorCommands, DecorationPicturesWrapAroundBothWays) {
    const int32_t last = SpriteBank[SPRITE_DECORATION].frameCount - 1;
    // At least three pictures are needed: with two, last - 1 would be 0 and a step back could not
    // be told from a wrap to the start.
    ASSERT_GT(last, 1);
    editor.decorationFrame = 0;
    key(SDLK_o);
    EXPECT_EQ(editor.decorationFrame, last);
    key(SDLK_o);
    EXPECT_EQ(editor.decorationFrame, last - 1);
    key(SDLK_p);
    key(SDLK_p);
    EXPECT_EQ(editor.decorationFrame, 0);
    key(SDLK_p);
    EXPECT_EQ(editor.decorationFrame, 1);
    // A frame taken from a damaged file comes back into the picture.
    editor.decorationFrame = last + 40;
    // An out-of-range frame goes to 0, not to its remainder. With 12 pictures, for instance, frame
    // 51 would step to 52, whose remainder is 4.
    key(SDLK_p);
    EXPECT_EQ(editor.decorationFrame, 0);
}

TEST_F(EditorCommands, PagingStopsAtTheFirstLevel) {
    fill(3);
    editor.editedLevel = 2;
    key(SDLK_PAGEDOWN);
    key(SDLK_PAGEDOWN);
    // From level 2 the first two presses reach 0; this third one has to stay there instead of
    // going to -1.
    key(SDLK_PAGEDOWN);
    EXPECT_EQ(editor.editedLevel, 0);
    key(SDLK_PAGEUP);
    EXPECT_EQ(editor.editedLevel, 1);
    EXPECT_EQ(pack->levelCount, 3);
}

TEST_F(EditorCommands, PageUpAppendsAtMostOneEmptyLevel) {
    fill(2);
    // Slot 2 lies beyond levelCount, so its content is not part of the pack until Page Up counts
    // it in. It must be blanked at that moment or the old wagon and decorations would show up in
    // the new level.
    pack->levels[2].cells[7] = CELL_WAGON;  // stale content of the next slot
    pack->levels[2].decorationCount = 3;
    editor.editedLevel = 1;
    key(SDLK_PAGEUP);
    EXPECT_EQ(editor.editedLevel, 2);
    ASSERT_EQ(pack->levelCount, 3);
    EXPECT_TRUE(isLevelEmpty(pack->levels[2]));
    EXPECT_EQ(pack->levels[2].decorationCount, 0);
    EXPECT_EQ(pack->levels[2].startColumn, BLANK_START_COLUMN);
    // The last level is now blank, and while it stays so further presses neither append nor move.
    key(SDLK_PAGEUP);
    key(SDLK_PAGEUP);
    EXPECT_EQ(editor.editedLevel, 2);
    EXPECT_EQ(pack->levelCount, 3);
}

TEST_F(EditorCommands, AppendingA257thLevelIsRefused) {
    fill(MAX_LEVELS);
    editor.editedLevel = MAX_LEVELS - 1;
    key(SDLK_PAGEUP);
    EXPECT_EQ(pack->levelCount, MAX_LEVELS);
    EXPECT_EQ(editor.editedLevel, MAX_LEVELS - 1);
    // Insertion shifts the later levels up by one, which in a full pack would push the last one
    // out. The rail checked below shows that it is still in its place.
    key(SDLK_INSERT);
    EXPECT_EQ(pack->levelCount, MAX_LEVELS);
    EXPECT_EQ(pack->levels[MAX_LEVELS - 1].cells[(MAX_LEVELS - 1) % CELL_COUNT], CELL_RAIL);
}

TEST_F(EditorCommands, ClearKeepsTheCountAndTheStartDirection) {
    fill(2);
    Level& level = pack->levels[1];
    level.startDirection = DIR_DOWN;
    level.startColumn = 2;
    level.decorationCount = 2;
    editor.editedLevel = 1;
    key(SDLK_c);
    EXPECT_TRUE(isLevelEmpty(level));
    EXPECT_EQ(level.decorationCount, 0);
    EXPECT_EQ(level.startColumn, BLANK_START_COLUMN);
    EXPECT_EQ(level.startRow, BLANK_START_ROW);
    EXPECT_EQ(level.startDirection, DIR_DOWN);
    EXPECT_EQ(pack->levelCount, 2);
}

TEST_F(EditorCommands, InsertShowsABlankLevelAtTheEditedIndex) {
    fill(3);
    editor.editedLevel = 1;
    key(SDLK_INSERT);
    EXPECT_EQ(pack->levelCount, 4);
    EXPECT_EQ(editor.editedLevel, 1);
    EXPECT_TRUE(isLevelEmpty(pack->levels[1]));
    // The edited index stays at 1 while the level that was there moves to 2, recognised by its
    // rail in cell 1.
    EXPECT_EQ(pack->levels[2].cells[1], CELL_RAIL);  // the former level 1
}

TEST_F(EditorCommands, DeletingTheLastLevelComesBackToTheNewLastOne) {
    fill(3);
    editor.editedLevel = 2;
    key(SDLK_DELETE);
    EXPECT_EQ(pack->levelCount, 2);
    EXPECT_EQ(editor.editedLevel, 1);
    // Comparing addresses shows that editedLevelOf gives the pack's own level, so drawing through
    // it changes the pack.
    EXPECT_EQ(&editedLevelOf(editor, *pack), &pack->levels[1]);
    editor.editedLevel = 0;
    key(SDLK_DELETE);
    EXPECT_EQ(editor.editedLevel, 0);
    EXPECT_EQ(pack->levels[0].cells[1], CELL_RAIL);  // the former level 1
}

TEST_F(EditorCommands, AnEmptiedPackShowsOneBlankLevelAndStaysInRange) {
    fill(1);
    // With no level left, the editor still shows slot 0, so deleting has to blank that slot too,
    // decorations included.
    pack->levels[0].decorationCount = 2;
    key(SDLK_DELETE);
    EXPECT_EQ(pack->levelCount, 0);
    EXPECT_EQ(editor.editedLevel, 0);
    EXPECT_TRUE(isLevelEmpty(editedLevelOf(editor, *pack)));
    EXPECT_EQ(editedLevelOf(editor, *pack).decorationCount, 0);
    // Not even Insert or Page Up raises the count of an empty pack; it is drawing on the blank
    // level shown that makes it the first one.
    for (int32_t k : {SDLK_DELETE, SDLK_INSERT, SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_c}) {
        key(k);
        EXPECT_EQ(pack->levelCount, 0) << k;
        EXPECT_EQ(editor.editedLevel, 0) << k;
    }
}

TEST_F(EditorCommands, ADollarTypedWithAnyKeyIsTheSaveCommand) {
    struct Case {
        SDLKey sym;
        Uint16 unicode;
        int32_t key;
    };
    const Case cases[] = {
        {SDLK_4, '$', SDLK_DOLLAR},       // "$" typed with Shift on a US layout
        {SDLK_DOLLAR, '$', SDLK_DOLLAR},  // a key of its own
        {SDLK_DOLLAR, 0, SDLK_DOLLAR},    // without Unicode translation
        {SDLK_WORLD_3, 0x80 | '$', SDLK_DOLLAR},
        {SDLK_4, '4', SDLK_4},
        {SDLK_a, 'a', SDLK_a},
    };
    for (const Case& c : cases) {
        SDL_keysym keysym;
        // Zeroing leaves the modifier field empty, so the dollar has to be recognised from sym and
        // unicode alone, without a Shift flag.
        std::memset(&keysym, 0, sizeof keysym);
        keysym.sym = c.sym;
        keysym.unicode = c.unicode;
        EXPECT_EQ(editorKeyOf(keysym), c.key) << c.sym;
    }
}

// ---------------------------------------------------------------------------
// Saving.

class EditorSave : public EditorCommands {
protected:
    std::string dir;
    std::string oldDir;

    // The editor saves to levels.dat in the current directory, so each test moves to a temporary
    // one. The file put there holds exactly one level, which lets a test tell an untouched file
    // from a newly saved one.
    void SetUp() override {
        EditorCommands::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        auto start = std::make_unique<LevelPack>();
        start->levelCount = 1;
        addRail(start->levels[0]);
        writeLevels(*start);
    }
    void TearDown() override { ASSERT_EQ(chdir(oldDir.c_str()), 0); }

    void writeLevels(const LevelPack& p) {
        std::vector<uint8_t> bytes = serializeLevels(p);
        ASSERT_EQ(saveFile("levels.dat", bytes.data(), static_cast<int32_t>(bytes.size())), 1);
    }
    std::unique_ptr<LevelPack> readBack() {
        auto p = std::make_unique<LevelPack>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(loadLevels(*p));
        return p;
    }
};

TEST_F(EditorSave, AnEmptyTrailingLevelIsDroppedUnlessItIsBeingEdited) {
    fill(3);
    clearLevel(*pack, 2);
    editor.editedLevel = 1;
    ASSERT_TRUE(saveEditedPack(editor, *pack));
    EXPECT_EQ(pack->levelCount, 2);
    EXPECT_EQ(readBack()->levelCount, 2);

    // The drop lowered the count to 2; raising it brings blank level 2 back, this time as the
    // edited one, which the save must keep.
    pack->levelCount = 3;
    editor.editedLevel = 2;
    ASSERT_TRUE(saveEditedPack(editor, *pack));
    EXPECT_EQ(pack->levelCount, 3);
    EXPECT_EQ(readBack()->levelCount, 3);
}

TEST_F(EditorSave, OnlyTheOneTrailingLevelIsDropped) {
    fill(4);
    clearLevel(*pack, 2);
    clearLevel(*pack, 3);
    editor.editedLevel = 0;
    ASSERT_TRUE(saveEditedPack(editor, *pack));
    // Levels 2 and 3 are both blank, yet only 3 goes: blank level 2 is written to the file.
    EXPECT_EQ(readBack()->levelCount, 3);
}

TEST_F(EditorSave, TheSavedFileReadsBackIdenticalInEveryUsedField) {
    fill(3);
    for (int i = 0; i < 3; ++i) {
        Level& level = pack->levels[i];
        for (int c = 0; c < CELL_COUNT; ++c) {
            level.cells[c] = static_cast<uint8_t>((c * 7 + i) % 7);
        }
        level.startColumn = 3 + i;
        level.startRow = 14 - i;
        level.startDirection = (i + 1) % 4;
        // The three levels cover no decorations, a full list and a short one of two.
        level.decorationCount = i == 1 ? MAX_DECORATIONS : i;
        for (int k = 0; k < level.decorationCount; ++k) {
            // The x values start at 300, beyond what one byte holds, so a coordinate cut to 8 bits
            // would be noticed.
            level.decorations[k] = {k % 12, 300 + k * 11, 10 + k * 17};
        }
    }
    editor.editedLevel = 2;
    ASSERT_TRUE(saveEditedPack(editor, *pack));
    std::unique_ptr<LevelPack> back = readBack();
    ASSERT_EQ(back->levelCount, 3);
    for (int i = 0; i < 3; ++i) {
        const Level& a = pack->levels[i];
        const Level& b = back->levels[i];
        EXPECT_EQ(std::memcmp(a.cells, b.cells, CELL_COUNT), 0) << i;
        EXPECT_EQ(a.startColumn, b.startColumn) << i;
        EXPECT_EQ(a.startRow, b.startRow) << i;
        EXPECT_EQ(a.startDirection, b.startDirection) << i;
        // The loop below indexes both lists with this count, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(a.decorationCount, b.decorationCount) << i;
        for (int k = 0; k < a.decorationCount; ++k) {
            EXPECT_EQ(a.decorations[k].frame, b.decorations[k].frame) << i << " " << k;
            EXPECT_EQ(a.decorations[k].x, b.decorations[k].x) << i << " " << k;
            EXPECT_EQ(a.decorations[k].y, b.decorations[k].y) << i << " " << k;
        }
    }
}

// While alive, no file of more than one byte can be written: every save
// fails as on a full or read-only disk, even for root.
class NoRoomToWrite {
public:
    NoRoomToWrite() {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored,
        // it lets the write fail with an error instead, so this comes before the limit is lowered.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old_;
        // Only the soft limit changes. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~NoRoomToWrite() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    void (*oldHandler_)(int);
};

// Catches what is written on the error stream. A pipe, unlike a file, is
// not bound by NoRoomToWrite.
class ErrorStream {
public:
    ErrorStream() {
        // Text already buffered belongs to the real error stream and must leave before the
        // descriptor is switched.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (pipe(pipe_) == 0) {
            dup2(pipe_[1], STDERR_FILENO);
        }
    }
    // Stops catching and returns what was caught.
    std::string text() {
        // To be called once, as it closes the descriptors. Nothing reads the pipe before this
        // point, so what is caught has to fit in the pipe's buffer or the writer would block.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        // Restoring stderr closed one write end and this closes the other. While either stayed
        // open, the read loop would wait forever instead of seeing the end of the data.
        close(pipe_[1]);
        std::string caught;
        char buffer[512];
        ssize_t n;
        while ((n = read(pipe_[0], buffer, sizeof buffer)) > 0) {
            caught.append(buffer, static_cast<size_t>(n));
        }
        close(pipe_[0]);
        return caught;
    }

private:
    int saved_ = -1;
    int pipe_[2] = {-1, -1};
};

TEST_F(EditorSave, AFailedSaveIsReportedAndLeavesThePackAndTheFileAsTheyWere) {
    fill(3);
    clearLevel(*pack, 2);
    pack->levels[0].cells[100] = CELL_LIFE;
    // Editing level 0 makes blank level 2 one that a successful save would drop, so the count of 3
    // below proves the pack was left alone.
    editor.editedLevel = 0;
    ErrorStream caught;
    bool saved;
    {
        // The limit holds for the whole process, so it is confined to this block and lifted before
        // the results are reported.
        NoRoomToWrite full;
        saved = saveEditedPack(editor, *pack);
    }
    std::string err = caught.text();
    EXPECT_FALSE(saved);
    EXPECT_NE(err.find("ERREUR Saving levels!\n"), std::string::npos) << err;
    EXPECT_EQ(pack->levelCount, 3);  // the empty trailing level is kept too
    EXPECT_EQ(pack->levels[0].cells[100], CELL_LIFE);
    std::unique_ptr<LevelPack> back = readBack();
    EXPECT_EQ(back->levelCount, 1);  // the earlier file is intact
}

TEST_F(EditorSave, AFailedSaveDoesNotStartTheTestPlay) {
    fill(1);
    // A marker value: the edited level is 0, so a test play starting on it would not leave 77
    // here.
    preferences.currentLevel = 77;
    ErrorStream caught;
    EditorCommandResult result;
    {
        NoRoomToWrite full;
        result = runEditorCommand(editor, *pack, SDLK_DOLLAR);
    }
    std::string err = caught.text();
    EXPECT_EQ(result, EDITOR_COMMAND_DONE);
    EXPECT_EQ(preferences.currentLevel, 77);
    EXPECT_NE(err.find("ERREUR Saving levels!\n"), std::string::npos) << err;
}

TEST_F(EditorSave, AnEmptyPackIsSavedWithoutATestPlay) {
    pack->levelCount = 0;
    preferences.currentLevel = 5;
    EXPECT_EQ(runEditorCommand(editor, *pack, SDLK_DOLLAR), EDITOR_COMMAND_DONE);
    EXPECT_EQ(preferences.currentLevel, 5);
    // The file from SetUp held one level, so reading none shows that the save did take place.
    EXPECT_EQ(readBack()->levelCount, 0);
}

}  // namespace
