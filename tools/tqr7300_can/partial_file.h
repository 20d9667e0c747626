// The temporary file a new log is written to (FILE.partial) and the checks
// of a log's file that need the system: who may write where, where a
// symbolic link leads.
#pragma once

#include <cstdio>
#include <string>

namespace tqr7300::tool {

// Opens `path` (FILE.partial) for writing a new log, emptied, and locks it
// for this process:
// - made exclusively, never through a symbolic link or into another user's
//   file planted under that name;
// - a file left there by a run that was killed is taken over when no one
//   holds its lock;
// - while another tqr7300-can holds its lock, refused ("in use"), so two
//   runs never write one log.
// nullptr with `error` saying why (naming `logPath`, the log it is for).
std::FILE* ClaimPartialFile(const std::string& path, const std::string& logPath, std::string* error);

// Whether the partial file is renamed and removed while it is open (and so
// still locked), or only once closed (Windows cannot rename an open file).
#if defined(_WIN32)
constexpr bool kRenameWhileOpen = false;
#else
constexpr bool kRenameWhileOpen = true;
#endif

// Whether this process may write `path` (an existing file), or create files
// in the folder `folder`, as the shell's `>` would find.
bool MayWriteFile(const std::string& path);
bool MayCreateIn(const std::string& folder);

// Where `path` leads after following every symbolic link in its last part
// (a link to a link ...); `path` itself when it is not a link. A link whose
// target does not exist yet leads to that target.
std::string FollowLinks(const std::string& path);

}  // namespace tqr7300::tool
