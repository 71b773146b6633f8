// Inside the platform layer's file functions only: the hidden new file a writer makes beside its
// target before it replaces it. (RemoveStaleBesideFiles, which clears the leftovers of killed
// writers, is declared in file_table.h.)
#pragma once

#include <filesystem>

namespace platform {

// Where a new file is written before it replaces `target`: beside it, hidden, named per process;
// an `attempt` above 0 gives another name of the same form, for when that one is taken.
std::filesystem::path BesidePath(const std::filesystem::path& target, unsigned attempt = 0);

// Creates a new file beside `target` for writing, with the permission bits `mode`, exclusively:
// under the first of its names (BesidePath) that no file has, never over one. Gives its
// descriptor and name; the system error, 0 when it is made.
int CreateBesideFile(const std::filesystem::path& target, unsigned mode, int& fd,
                     std::filesystem::path& made);

// Keeps the file `target` under a second, hidden name beside it (a hard link, so that its text
// outlives a new file put in its place), the first of its names that no file has. Gives the
// name; the system error, 0 when it is made.
int LinkBeside(const std::filesystem::path& target, std::filesystem::path& made);

}  // namespace platform
