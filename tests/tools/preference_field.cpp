// Reads one field of a preference file by its name, for the test scripts:
//     navro-preference-field FILE.gz NAME [ROW]
// prints the field's value on one line (see preferenceFieldText). Ends with
// status 2, after a message, for an unknown field or an unreadable file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/data.h"

namespace {
constexpr int STATUS_FAULT = 2;
const char GZIP_SUFFIX[] = ".gz";

int fault(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return STATUS_FAULT;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        return fault("usage : navro-preference-field FICHIER.gz CHAMP [LIGNE]");
    }
    const PreferenceField* field = findPreferenceField(argv[2]);
    if (field == nullptr) {
        return fault(std::string("champ inconnu : ") + argv[2]);
    }
    const int32_t row = argc == 4 ? static_cast<int32_t>(std::atoi(argv[3])) : 0;
    // loadFile adds the ".gz" itself.
    std::string name = argv[1];
    const size_t suffix = sizeof GZIP_SUFFIX - 1;
    if (name.size() > suffix && name.compare(name.size() - suffix, suffix, GZIP_SUFFIX) == 0) {
        name.resize(name.size() - suffix);
    }
    uint8_t* content = nullptr;
    const int32_t length = loadFile(name.c_str(), content, PREFERENCE_FILE_LIMIT);
    if (length < 0) {
        return STATUS_FAULT;
    }
    // A shorter file leaves the rest of the record at zero.
    uint8_t image[PREFERENCES_SIZE] = {};
    std::memcpy(image, content, static_cast<size_t>(length < PREFERENCES_SIZE ? length : PREFERENCES_SIZE));
    delete[] content;
    std::printf("%s\n", preferenceFieldText(image, *field, row).c_str());
    return 0;
}
