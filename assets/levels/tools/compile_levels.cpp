// Build step: compiles the level sources named by a pack list into the
// game's levels file, "levels.dat" stored as "levels.dat.gz".
#include <cstdio>
#include <memory>
#include <string>

#include "level_source.h"

namespace {

// Stripped from the output name given and put back in the error message, as saveFile is handed the
// name without it.
constexpr const char* COMPRESSED_SUFFIX = ".gz";

}  // namespace

using namespace packtools;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage : %s liste-des-niveaux fichier-de-niveaux[.gz]\n",
                     argc > 0 ? argv[0] : "navro-compile-levels");
        return 1;
    }
    auto pack = std::make_unique<LevelPack>();
    SourceError error;
    if (!compilePackSources(argv[1], *pack, error)) {
        std::fprintf(stderr, "%s\n", error.text().c_str());
        return 1;
    }
    std::string output = argv[2];
    std::string suffix = COMPRESSED_SUFFIX;
    // "levels.dat.gz" is cut to "levels.dat", and a name given without the suffix passes
    // unchanged. The strict comparison keeps a name that is nothing but ".gz" whole, so the name
    // is never cut down to nothing.
    if (output.size() > suffix.size() &&
        output.compare(output.size() - suffix.size(), suffix.size(), suffix) == 0) {
        output.resize(output.size() - suffix.size());
    }
    std::vector<uint8_t> bytes = serializeLevels(*pack);
    // An empty result counts as a failure and is tested first, so saveFile is not called with no
    // bytes.
    if (bytes.empty() || saveFile(output.c_str(), bytes.data(), static_cast<int32_t>(bytes.size())) != 1) {
        std::fprintf(stderr,
                     "Impossible d'\xE9"
                     "crire le fichier de niveaux %s%s\n",
                     output.c_str(), COMPRESSED_SUFFIX);
        return 1;
    }
    return 0;
}
