// Inside the platform layer's file functions only: the hidden new files a writer makes beside
// its targets (empty, or a copy of another file's bytes), the hidden second name that keeps a
// target's old file, the removal of the leftovers of killed writers, and the checks made before
// a file is written. Builds on write_support.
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

// Copies the bytes of `from` into a new file beside `target` (its name given in `to` once it is
// made), with the permission bits of `target` (of `from` where there is none), writable by its
// owner, and flushed to the disk. The system error of the first call that failed, 0 when the
// copy is complete; a copy that fails is removed again (and `to` is empty).
int CopyBytes(const std::filesystem::path& from, std::filesystem::path& to,
              const std::filesystem::path& target);

// Checks made before a file is written to `host` or copied there: 76 when its folder is
// missing, 75 for a read-only file. Then the folder is cleared of leftovers of killed writers:
// the hidden new files whose names name a writer of this boot and of this process's pid and
// time namespaces that no longer runs (see beside_files.cpp); every other file is kept.
void PrepareTarget(const std::filesystem::path& host);

// PrepareTarget for an output opened on `host`, which a folder cannot be (75).
void PrepareWriting(const std::filesystem::path& host);

}  // namespace platform
