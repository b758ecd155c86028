// How a desktop keeps a file for its user: a new file in the pictures folder,
// created exclusively so that neither a taken name nor another program
// writing the same name at the same moment loses a file. The folder and the
// creation are each platform's own (src/frame/linux, src/frame/windows).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "frame/UserFiles.h"

namespace desktopFiles {

// How many names saveInFolder tries before it gives up.
constexpr int MAX_NAMES = 1000;

enum class Creation { CREATED, TAKEN, FAILED };

// The user's pictures folder, UTF-8; empty, with why filled in, when there is
// none to be had.
std::string picturesFolder(std::string& why);

// name inside folder, with the platform's separator.
std::string inFolder(const std::string& folder, const std::string& name);

// Creates the file at path, which must not exist yet, and writes bytes into
// it. TAKEN when the name is taken; FAILED, with why filled in (the system's
// reason), when it cannot be written, and then no part of it is left.
Creation createNewFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& why);

// Writes bytes into folder under the first free name of nameFor, trying
// MAX_NAMES names at most.
SaveOutcome saveInFolder(const std::string& folder, const FileNamer& nameFor, std::span<const std::uint8_t> bytes);

}  // namespace desktopFiles
