/*
 * Writes a byte vector through zlib and checks each step, gzclose included, since that call
 * flushes the last compressed data.
 */
#include "support/gz_files.h"

#include <gtest/gtest.h>
#include <zlib.h>

void writeGz(const std::string& path, const std::vector<uint8_t>& bytes) {
    gzFile f = gzopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(bytes.size()));
    }
    ASSERT_EQ(gzclose(f), Z_OK);
}
