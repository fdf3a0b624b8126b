#pragma once
#include <string>

// The folder of the running executable, without a trailing separator (from /proc/self/exe);
// "" for an executable in the root folder, "." when /proc cannot tell.
std::string ExecutableFolder();

// A path written the Windows way ('\' separators) turned into a real path: each name below an
// existing folder is matched without regard to letter case (ASCII letters; an exact match is
// preferred, and among several others the first in byte order is taken). Paths of any length;
// when a name cannot be found it and everything after it are kept as written (so the result
// names a missing file).
std::string ResolvePath(const std::string& path);

bool PathExists(const std::string& path);  // a file or a folder
