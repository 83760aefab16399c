// Reading a whole file into memory with the C library, for every file the engine reads (assets,
// fonts, scripts). The headless host loads no platform layer, so this is the one reader in every
// host; a phone build whose assets live inside its package reads them through its platform here.
#pragma once

#include <string>

namespace velmora {

// The bytes of the regular file at `path` in `out`. False with `reason` set ("No such file or
// directory", "not a regular file", ...) when it is missing, a folder or another special file, or
// cannot be read; callers name the file in their own message.
bool readWholeFile(const std::string& path, std::string& out, std::string& reason);

}  // namespace velmora
