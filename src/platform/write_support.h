// Inside the platform layer's file functions only (the public ones are in file_table.h): the
// runtime's errors for the system's failures, the fault-injection seam, the read-only check, a
// single new file put in place and the small calls the writers share. The bottom of the file
// functions: beside_files builds on it, put_in_place on both, and the file table and the copies
// on all three.
#pragma once

#include <filesystem>
#include <string>

#include "platform/write_fault_seam.h"

namespace platform {

// The runtime's error for a failed open of `host` (53, 76, 70, 61, else 75).
[[noreturn]] void RaiseOpenError(int err, const std::filesystem::path& host);

// The runtime's error for a failure of the system while a file is written, flushed, closed, put
// in place or copied; `otherwise` for an error that has none of its own.
int WriteErrorNumber(int err, int otherwise);

// The error a test injects at this stage of writing `target`, 0 for none.
int InjectedFault(WriteStage stage, const std::filesystem::path& target);

// errno after a call that failed; a failure that set none is an error of the device.
int LastError();

void RemoveQuietly(const std::filesystem::path& path);

// The folder a host path names a file in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& host);

// Flushes the folder of `target` to the disk, so that a new file put in place there is still in
// place after a crash. Its failure is not reported (see write_support.cpp).
void SyncFolderOf(const std::filesystem::path& target);

// Puts a completed new file, already flushed to the disk, in place of its target, and flushes
// the folder then; a new file that cannot be put in place is removed. The system error, 0 when
// it is in place.
int PutInPlace(const std::filesystem::path& temp, const std::filesystem::path& target);

// The file a target names: a symbolic link is followed, link by link, to the file it points to
// (which need not exist); any other path is the target itself. Writing onto a link writes that
// file, and the link stays.
std::filesystem::path LinkedFile(const std::filesystem::path& host);

// Whether the target may be replaced by a new file: it is a regular file or not there (checked
// without following a link, on the file LinkedFile gives).
bool IsReplaceable(const std::filesystem::path& host);

// The new file beside a target that exists gets the target's permission bits.
void TakePermissionsOf(const std::filesystem::path& target, int newFile);

// A file the composer protected: its mode has no write bit at all (like the original platform's
// read-only attribute, this holds for every user, root included), or this user may not write it.
// A missing file and a folder are not read-only files.
bool IsReadOnlyFile(const std::string& hostPath);

}  // namespace platform
