// Reading the word table: sections named after the language files, each
// with the language's spelling, its flag and its word pictures, each under
// its name in the picture table.

#include <cstdio>
#include <fstream>

#include "picture_table.h"
#include "pictures.h"

namespace pictures {

namespace {

// Carriage return counts as blank, so a table saved with CRLF line ends reads the same as one with
// LF.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    // Without this exit a blank line would reach substr with npos as its start, which throws.
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > static_cast<size_t>(LANGUAGE_NAME_MAX)) return false;
    // The ranges are spelled out instead of asking isalnum, so the locale has no say; dots,
    // slashes and spaces are refused.
    for (char c : name) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// The word picture a key of the table names, counted from the first, or -1.
int wordOfKey(const std::string& key) {
    // The word pictures must stay in one unbroken run of the table, since k is also the index into
    // a language's words.
    for (int k = 0; k < LANGUAGE_FILE_RECORDS; ++k) {
        if (key == PICTURE_KINDS[FIRST_WORD_SPRITE + k].name) return k;
    }
    return -1;
}

// The result is false in every case, so a caller can report and give up in one return statement.
bool fail(const std::string& path, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, what.c_str());
    return false;
}

}  // namespace

bool readLanguages(const std::string& path, std::vector<Language>& languages) {
    std::ifstream in(path);
    if (!in) return fail(path, 0, "cannot be read");
    // A file that cannot be opened leaves the caller's list as it was; a later error leaves it
    // partly filled.
    languages.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        // Only a leading # makes a comment; one further along stays part of the value.
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            Language language;
            language.name = line.substr(1, line.size() - 2);
            if (!isPlainFileName(language.name))
                return fail(path, number, "language name must be plain ASCII, 1 to 15 letters");
            // All slots exist from the start, so the words may come in any order.
            language.words.assign(LANGUAGE_FILE_RECORDS, "");
            languages.push_back(language);
            continue;
        }
        // The first = splits the line, so a value may hold more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || languages.empty())
            return fail(path, number, "expected 'key = value' inside a section");
        const std::string key = trim(line.substr(0, eq));
        const std::string value = trim(line.substr(eq + 1));
        Language& language = languages.back();
        if (key == "name") {
            language.displayName = value;
        } else if (key == "flag") {
            language.flag = value;
        } else {
            const int k = wordOfKey(key);
            if (k < 0) return fail(path, number, "unknown key " + key);
            // A repeated key replaces the earlier value.
            language.words[static_cast<size_t>(k)] = value;
        }
    }
    if (languages.empty()) return fail(path, number, "no language");
    if (languages.size() > static_cast<size_t>(MAX_LANGUAGES))
        return fail(path, number, "too many languages");
    // These checks wait for the end of the file, so their messages carry the last line's number. A
    // missing flag passes.
    for (const Language& language : languages) {
        if (language.displayName.empty()) return fail(path, number, language.name + " has no name");
        for (size_t k = 0; k < language.words.size(); ++k) {
            if (language.words[k].empty()) {
                return fail(path, number,
                            language.name + " lacks word " + PICTURE_KINDS[FIRST_WORD_SPRITE + k].name);
            }
        }
    }
    return true;
}

}  // namespace pictures
