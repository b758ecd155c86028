#pragma once

#include "frame/Config.h"

// The program's built-in configuration record, its only source of settings.
Config startupConfig();
