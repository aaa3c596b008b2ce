// Storage: the player's data folder, crash-safe files and the settings store.
#pragma once

#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_file.h"
#include "engine/storage/json_text.h"
#include "engine/storage/settings_format.h"
#include "engine/storage/settings_store.h"
