#pragma once
// What may stand where a file is to be written: the one table every writer of the program is
// tested against (the file writer itself, setup files, reports, and the programs that write them).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "file_write.h"

struct WriteTarget {
    const char* name;
    // Makes what stands there below the folder dir and answers the path the writer is handed.
    // outputFd is a pipe the writing process has open (a program's standard output: 1).
    std::function<std::string(const std::string& dir, int outputFd)> make;
    FileWrite::Refusal refusal;  // None: written
    const char* reason;          // the writer's own words for a refusal
    const char* setupWords;      // the problem as the English message of a setup's save words it
    // What stands at each name afterwards, as StandingThere words it (below dir unless absolute).
    std::vector<std::pair<std::string, std::string>> after;
    const char* writtenTo;  // for a written row, the name below dir that holds the new bytes
};

const std::vector<WriteTarget>& HostileWriteTargets();

// "file", "link", "folder", "fifo", "socket", "character device", "block device" or "nothing".
std::string StandingThere(const std::string& path);

// Empty when everything stands as the row says after a write, the new bytes (starting with
// written) are where they belong, and no temporary file is left below dir; else what is wrong.
std::string CheckAfterWrite(const WriteTarget& target, const std::string& dir, const std::string& written);
