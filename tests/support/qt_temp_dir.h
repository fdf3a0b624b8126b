#pragma once
// The temporary folder's paths as Qt takes them, for the test programs that use Qt.
#include <QString>
#include <string>

#include "temp_dir.h"

// The folder itself, or a name below it.
inline QString QtPath(const TempDir& dir, const std::string& relative = {}) {
    return QString::fromStdString(relative.empty() ? dir.path() : dir.File(relative));
}
