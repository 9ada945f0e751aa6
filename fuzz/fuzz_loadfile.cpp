// The compressed whole-file load: any bytes, compressed or plain, load with
// their length or fail without handing over a block.
#include "data/data.h"
#include "fuzz_support.h"

// Every byte of the block, the one after the content included, is read and
// kept here, so the sanitizer sees each read and none is optimised away.
static volatile uint8_t fuzzSink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    writeFuzzFile("blob.gz", data, size);
    uint8_t* buffer = nullptr;
    int32_t length;
    {
        LoaderRun run;
        length = loadFile("blob", buffer);
    }
    if (length < 0) {
        FUZZ_CHECK(length == -1 && buffer == nullptr);
        return 0;
    }
    FUZZ_CHECK(buffer != nullptr);
    uint8_t sum = 0;
    for (int32_t i = 0; i <= length; ++i) {
        sum ^= buffer[i];
    }
    fuzzSink = sum;
    delete[] buffer;
    return 0;
}
