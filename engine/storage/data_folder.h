// The player's persistent data folder: where settings and progress live between runs.
#pragma once

#include <string>

namespace Engine {

// The folder's own name under the user's data folder; the application gives it (the runner sets it from
// its program name). Without one it is "game".
void SetDataFolderName(const std::string& name);

// Overrides the folder (the runner's --data-dir). A relative path is taken from the current directory.
void SetPersistentDataPath(const std::string& dir);

// The folder, absolute and without a trailing slash. It is created with its parents on the first call
// after start-up or after an override; if that fails an error is logged once and the path is still returned.
const std::string& PersistentDataPath();

// Where the folder is when nothing overrides it: $XDG_DATA_HOME/<name>, else ~/.local/share/<name>.
std::string DefaultPersistentDataPath();

// Where content the game made and can make again is kept: $XDG_CACHE_HOME/<name>, else ~/.cache/<name>;
// empty when there is no home folder either. Not created here.
std::string CacheFolderPath();

// Forgets the override and the resolved folder so the next call looks at the environment again.
void ResetPersistentDataPathForTests();

}  // namespace Engine
