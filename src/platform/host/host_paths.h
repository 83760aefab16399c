// Where the binary finds things when the command line does not say: its own folder (the asset
// folder and the render module sit beside it) and the user's data folder for the preferences
// store. Plain POSIX natively, so that the headless host loads no platform layer.
#pragma once

#include <string>

namespace velmora {

// The folder of the running binary with a trailing '/', or "" when it cannot be known.
std::string executableFolder();

// <executableFolder>/../assets when that is a folder, else "assets" (relative to the working folder).
std::string defaultAssetRoot();

// The preferences store file in the user's data folder ($XDG_DATA_HOME, else ~/.local/share,
// then quillmarsh/velmora/prefs.sqlite), the folders made as needed; ":memory:" with one warning
// on stderr when there is no such folder.
std::string defaultPrefsPath();

}  // namespace velmora
