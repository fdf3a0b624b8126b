#pragma once
#include <string>

// The folder of the running executable, without a trailing separator (from /proc/self/exe).
std::string ExecutableFolder();

// A path written the Windows way ('\' separators) turned into a real path: each name below an
// existing folder is matched without regard to letter case. Paths of any length; when a name
// cannot be found it is kept as written (so the result names a missing file).
std::string ResolvePath(const std::string& path);

bool PathExists(const std::string& path);  // a file or a folder
