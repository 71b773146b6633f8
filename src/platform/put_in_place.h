// Inside the platform layer's file functions only: a group of completed new files put in place
// whole or not at all. Builds on beside_files and write_support.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Completed new files and the targets they replace.
using NewFiles = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// An earlier target of a failed group that could not get its old text back (it keeps the new
// one): its place in the list, and the file that holds its old text now, under a name of its own
// beside it that no writer removes ("<name>.alt", else "<name>.alt-1", ...; never over a file
// that is there); empty where the target was not there before.
struct NotGivenBack {
  size_t place;
  std::filesystem::path kept;
};

// Puts the new files in place, in order, whole or not at all. Before the first is put in place,
// each earlier target's old file is kept: under a hidden second name (a hard link), or, where the
// file system has none, by exchanging the two names, or else by a copy under the hidden name;
// where none of these can be made, the group is refused before anything is put in place. The
// first file that cannot be put in place stops the rest, those before it get their old text back
// (a target that was not there is removed again), and every new file is removed. The system
// error, 0 when all are in place; `failed` is then the place in the list of the one that could
// not be, and `replaced` those before it whose old text could not be given back (normally none).
int PutAllInPlace(const NewFiles& files, size_t& failed, std::vector<NotGivenBack>& replaced);

// Whether two targets (each the file a link names, see LinkedFile) are one file: the same file on
// the disk (also two hard links of it), or, where either is not there, the same path once the
// links of its folders are followed.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The name a message gives the file `kept` that holds the old text of the target the system
// named `name` (`target` on the host, the file a link names; `viaLink` when `name` is a link to
// it): `name` with the kept file's ending where the kept file stands beside the named target,
// else the kept file's host path.
std::string KeptFileName(const std::string& name, bool viaLink, const std::filesystem::path& target,
                         const std::filesystem::path& kept);

}  // namespace platform
