// Fuzz target: the bytes are an automation script, parsed and checked as --script does. A
// script may be refused with one line; the parser may never crash or hang.
#include <cstdint>
#include <string>

#include "platform/host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = velmora::parseScript(text, "fuzz.txt", error);
    // A refused script says why on one line naming the file.
    if (!script && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
