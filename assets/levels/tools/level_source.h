// The readable source form of the level pack: one text file per level and a
// list giving their order. See assets/levels/README.md for the format.
#pragma once

#include <string>
#include <vector>

#include "data/data.h"

// The level tools live apart from the game's own names.
namespace packtools {

// Decoration pictures every pack may use: frames 0 to 11 of SPRITE_DECORATION.
constexpr int DECORATION_FRAMES = 12;

// A mistake in a source file, located by file name and line (0 when the
// mistake concerns the file as a whole).
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", or "file: message" without a line.
    std::string text() const;
};

// Reads one level source; `fileName` only names it in errors. On success
// `level` holds the whole level; on a mistake returns false with the first
// mistake in `error` and `level` partly filled.
bool parseLevelSource(const std::string& text, const std::string& fileName, Level& level, SourceError& error);

// Reads a pack list: level file names, one per line, in play order. Names
// are returned as written (relative to the list's folder).
bool parsePackList(const std::string& text, const std::string& fileName, std::vector<std::string>& levelFiles,
                   SourceError& error);

// Reads the list at `listPath` and every level it names into `pack`
// (levelCount and the used slots). False with the first mistake.
bool compilePackSources(const std::string& listPath, LevelPack& pack, SourceError& error);

// The board character of a cell code, as the sources write it.
char cellCharacter(uint8_t code);

}  // namespace packtools
