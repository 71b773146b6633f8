// Inside the platform layer's file functions only: a group of completed new files put in place
// whole or not at all. Builds on beside_files and write_support.
#pragma once

#include <cstddef>
#include <filesystem>
#include <utility>
#include <vector>

namespace platform {

// Completed new files and the targets they replace.
using NewFiles = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// Puts the new files in place, in order, whole or not at all. Before the first is put in place,
// each earlier target's old file is kept: under a hidden second name (a hard link), or, where the
// file system has none, by exchanging the two names, or else by a copy under the hidden name;
// where none of these can be made, the group is refused before anything is put in place. The
// first file that cannot be put in place stops the rest, those before it get their old text back
// (a target that was not there is removed again), and every new file is removed. The system
// error, 0 when all are in place; `failed` is then the place in the list of the one that could
// not be, and `replaced` the places of those before it whose old text could not be given back
// (they keep the new one; normally none).
int PutAllInPlace(const NewFiles& files, size_t& failed, std::vector<size_t>& replaced);

}  // namespace platform
