// The folders of src/ stand in layers, from the floor up: a folder includes
// its own files and the public headers of the layers below it, never one
// above, so that no call can run from a lower layer up to a higher one.
// HACKING.md ("Layout and what may include what") gives the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// From the floor up; the folders of one layer include neither the other.
const std::vector<std::vector<std::string>> LAYERS = {
    {"platform"},             // surfaces, video mode, clock, presentation, input, signals
    {"gfx"},                  // sprites, text, draw lists
    {"data"},                 // data files, preferences, levels, loading
    {"game/rules", "audio"},  // the train's rules; the sound manager
    {"screens"},              // the menus and their pointer
    {"game"},                 // the play loop
    {"editor"},               // the level editor
    {"app"},                  // start-up, the state machine, shutdown
};
constexpr int NO_LAYER = -1;

// The numbers shared by the game and the asset builders: the board's
// measures, the places of the screens' words, the pictures and the sounds.
const char* const SHARED_NUMBERS[] = {"data/data.h", "gfx/layout.h", "gfx/sprite_table.h",
                                      "data/sound_table.h"};
// What the asset builders may take from src/: the rules and the shared
// numbers.
const char* const BUILDER_INCLUDES[] = {"data/data.h", "game/rules/", "gfx/layout.h", "gfx/sprite_table.h",
                                        "data/sound_table.h"};

bool isSharedNumbers(const std::string& name) {
    return std::find(std::begin(SHARED_NUMBERS), std::end(SHARED_NUMBERS), name) != std::end(SHARED_NUMBERS);
}
// The two tools that show the real game's screens run the whole game.
const char* const WHOLE_GAME_TOOLS[] = {"assets/desktop/screenshots.cpp",
                                        "assets/pictures/review_screens.cpp"};

int layerOf(const std::string& folder) {
    for (size_t layer = 0; layer < LAYERS.size(); ++layer) {
        const auto& folders = LAYERS[layer];
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) {
            return static_cast<int>(layer);
        }
    }
    return NO_LAYER;
}

// The folder an include names, relative to src/ ("game/rules" for
// "game/rules/rules.h"); `from` for a name without a folder.
std::string includedFolder(const std::string& include, const std::string& from) {
    const size_t slash = include.rfind('/');
    return slash == std::string::npos ? from : include.substr(0, slash);
}

bool mayInclude(const std::string& from, const std::string& include) {
    const std::string to = includedFolder(include, from);
    if (to == from) {
        return true;
    }
    const int fromLayer = layerOf(from);
    const int toLayer = layerOf(to);
    return fromLayer != NO_LAYER && toLayer != NO_LAYER && toLayer < fromLayer;
}

struct Include {
    std::string file;    // relative to the source tree
    std::string folder;  // of the file, relative to src/
    std::string name;    // as the include line gives it
    bool quoted;         // "..." rather than <...>
};

std::vector<std::string> sourcesUnder(const std::string& top) {
    std::vector<std::string> files;
    const fs::path root = fs::path(NAVRO_SOURCE_DIR) / top;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
            files.push_back(fs::relative(entry.path(), NAVRO_SOURCE_DIR).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The name an include line gives, and whether in quotes; false for any
// other line.
bool readInclude(const std::string& line, std::string& name, bool& quoted) {
    const char* const blanks = " \t";
    size_t at = line.find_first_not_of(blanks);
    if (at == std::string::npos || line[at] != '#') {
        return false;
    }
    at = line.find_first_not_of(blanks, at + 1);
    const std::string keyword = "include";
    if (at == std::string::npos || line.compare(at, keyword.size(), keyword) != 0) {
        return false;
    }
    at = line.find_first_not_of(blanks, at + keyword.size());
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) {
        return false;
    }
    quoted = line[at] == '"';
    const size_t end = line.find(quoted ? '"' : '>', at + 1);
    if (end == std::string::npos) {
        return false;
    }
    name = line.substr(at + 1, end - at - 1);
    return true;
}

std::vector<Include> includesUnder(const std::string& top) {
    std::vector<Include> found;
    for (const std::string& file : sourcesUnder(top)) {
        std::ifstream in(std::string(NAVRO_SOURCE_DIR) + file);
        const std::string inSrc = fs::path(file).parent_path().generic_string();
        const std::string folder = inSrc.size() > top.size() ? inSrc.substr(top.size() + 1) : "";
        std::string line;
        std::string name;
        bool quoted = false;
        while (std::getline(in, line)) {
            if (readInclude(line, name, quoted)) {
                found.push_back({file, folder, name, quoted});
            }
        }
    }
    return found;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct RuleCase {
    const char* from;
    const char* include;
    bool allowed;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.from << " including " << c.include; }

const RuleCase RULE_CASES[] = {
    {"data", "platform/platform.h", true},
    {"data", "screens/screens.h", false},
    {"platform", "data/data.h", false},
    {"platform", "app/app.h", false},
    {"game", "game/rules/rules.h", true},
    {"game/rules", "game/game.h", false},
    {"audio", "game/rules/rules.h", false},
    {"game/rules", "audio/audio.h", false},
    {"app", "editor/editor.h", true},
    {"gfx", "gfx_local.h", true},
    {"editor", "screens/screens.h", true},
    {"screens", "editor/editor.h", false},
    {"newfolder", "platform/platform.h", false},
};

class LayerRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LayerRule, AllowsOnlyTheOwnFolderAndTheLayersBelow) {
    EXPECT_EQ(mayInclude(GetParam().from, GetParam().include), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerRule, ::testing::ValuesIn(RULE_CASES));

TEST(Layers, EveryFolderOfTheGameHasOne) {
    for (const std::string& file : sourcesUnder("src")) {
        const std::string folder =
            fs::path(file).parent_path().generic_string().substr(std::string("src/").size());
        EXPECT_NE(layerOf(folder), NO_LAYER)
            << file << ": its folder has no layer in LAYERS (and HACKING.md)";
    }
}

TEST(Layers, NoIncludeOfTheGameRunsUpward) {
    int checked = 0;
    for (const Include& include : includesUnder("src")) {
        if (!include.quoted) {
            continue;
        }
        ++checked;
        EXPECT_TRUE(mayInclude(include.folder, include.name))
            << include.file << " (" << include.folder << ") includes " << include.name << " of a layer above";
    }
    EXPECT_GT(checked, 100);
}

// A subsystem shows its public headers; its local one is its own files'.
TEST(Layers, NoFolderIncludesTheLocalHeaderOfAnother) {
    for (const Include& include : includesUnder("src")) {
        const bool local =
            include.name.size() > 8 && include.name.substr(include.name.size() - 8) == "_local.h";
        if (include.quoted && local) {
            EXPECT_EQ(includedFolder(include.name, include.folder), include.folder)
                << include.file << " includes " << include.name;
        }
    }
}

// The level checker builds the rules without SDL, and the builders read
// the shared numbers without it too.
TEST(Layers, TheRulesAndTheNumbersTheBuildersReadNeedNoSdl) {
    for (const Include& include : includesUnder("src")) {
        const bool read = include.folder == "game/rules" ||
                          (startsWith(include.file, "src/") && isSharedNumbers(include.file.substr(4)));
        if (!read) {
            continue;
        }
        EXPECT_FALSE(startsWith(include.name, "SDL")) << include.file << " includes " << include.name;
        if (include.quoted) {
            EXPECT_TRUE(isSharedNumbers(include.name) || startsWith(include.name, "game/rules/"))
                << include.file << " includes " << include.name;
        }
    }
}

TEST(Layers, TheAssetBuildersTakeOnlyTheRulesAndTheSharedNumbers) {
    const fs::path src = fs::path(NAVRO_SOURCE_DIR) / "src";
    for (const Include& include : includesUnder("assets")) {
        const bool wholeGame = std::find(std::begin(WHOLE_GAME_TOOLS), std::end(WHOLE_GAME_TOOLS),
                                         include.file) != std::end(WHOLE_GAME_TOOLS);
        if (!include.quoted || wholeGame || !fs::exists(src / include.name)) {
            continue;
        }
        const bool allowed =
            std::any_of(std::begin(BUILDER_INCLUDES), std::end(BUILDER_INCLUDES),
                        [&include](const char* prefix) { return startsWith(include.name, prefix); });
        EXPECT_TRUE(allowed) << include.file << " includes " << include.name << " of the game";
    }
}

}  // namespace
