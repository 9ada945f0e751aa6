// Test support for the file tests: data files as they lie on disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes `bytes` as a gzip file at `path` (the form every data file and the
// preference file take on disk); a failed write fails the test.
void writeGz(const std::string& path, const std::vector<uint8_t>& bytes);
