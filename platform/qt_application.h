#pragma once
#include <QApplication>
#include <memory>

// The program's QApplication, made so that starting it creates nothing on disk. Qt asks for its
// runtime folder while it starts (to learn whether it runs in a sandbox) and creates the folder
// when it is missing: $XDG_RUNTIME_DIR, else <temporary folder>/runtime-<user>, even "/runtime-root"
// for a TMPDIR that does not exist. A usable runtime folder (ours, mode 0700) is left to Qt; any
// other environment is pointed, for the time the object is made, where no folder can be made, and
// Qt's notes about it are kept off standard error. The environment is restored afterwards.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);
