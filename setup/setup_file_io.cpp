// The setup file on disk: read through the program's one file reader, written through its one
// file writer.
#include <string>

#include "file_read.h"
#include "file_write.h"
#include "setup_file.h"

namespace durnell_setup {

namespace {

// Turns the outcomes of the file reader and writer into SetupError values, so callers handle one
// kind of error for both directions. Loading gets the bytes first and parses them only if that
// raised no error. Saving runs the same parser over the new text before the disk is touched. No
// state is kept between calls.
SetupError Problem(SetupProblem problem, std::string key = {}, long long number = 0, std::string detail = {}) {
    return SetupError{problem, std::move(key), number, std::move(detail)};
}

SetupProblem ProblemOfWrite(FileWrite::Refusal refusal) {
    switch (refusal) {
        case FileWrite::Refusal::None:
            return SetupProblem::None;
        case FileWrite::Refusal::NotRegular:
            return SetupProblem::NotAFile;
        case FileWrite::Refusal::LinkLoop:
            return SetupProblem::LinkLoop;
        case FileWrite::Refusal::DanglingLink:
            return SetupProblem::DanglingLink;
        case FileWrite::Refusal::FolderMissing:
            return SetupProblem::FolderMissing;
        // Writing blames the folder here, while a read refused for permission stays NoPermission.
        case FileWrite::Refusal::NoPermission:
            return SetupProblem::FolderNotWritable;
        case FileWrite::Refusal::CannotCreate:
            return SetupProblem::FolderTakesNoFiles;
        case FileWrite::Refusal::DiskFull:
            return SetupProblem::DiskFull;
        case FileWrite::Refusal::Failed:
            return SetupProblem::WriteFailed;
    }
    // Reached only by a value outside the cases above; returning None here would report a failed
    // write as no problem.
    return SetupProblem::WriteFailed;
}

}  // namespace

FileBytes ReadSetupBytes(const std::string& path, std::size_t maxBytes) {
    // The program's one file reader: regular files only, opened without blocking, bounded; silent,
    // as the caller words the problem.
    FileRead file = ReadFileBytes(path, maxBytes, FileReadReport::Silent);
    // Only the failing cases set the error, so callers must test it rather than whether bytes is
    // empty.
    FileBytes result;
    switch (file.outcome) {
        case FileRead::Outcome::Read:
            result.bytes = std::move(file.bytes);
            break;
        case FileRead::Outcome::Missing:
            result.error = Problem(SetupProblem::FileMissing);
            break;
        case FileRead::Outcome::Unreadable:
            switch (file.refusal) {
                case FileRead::Refusal::NotRegular:
                    result.error = Problem(SetupProblem::NotAFile, {}, 0, file.reason);
                    break;
                case FileRead::Refusal::TooLarge:
                    result.error = Problem(SetupProblem::TooLarge, {}, 0, file.reason);
                    break;
                case FileRead::Refusal::NoPermission:
                    result.error = Problem(SetupProblem::NoPermission, {}, 0, file.reason);
                    break;
                case FileRead::Refusal::LinkLoop:
                    result.error = Problem(SetupProblem::LinkLoop, {}, 0, file.reason);
                    break;
                // Refusals without a case of their own end here, with the reader's reason still
                // passed on as the detail.
                default:
                    result.error = Problem(SetupProblem::ReadFailed, {}, 0, file.reason);
                    break;
            }
            break;
    }
    return result;
}

SetupRead ReadSetupFile(const std::string& path) {
    FileBytes file = ReadSetupBytes(path);
    // Without this return the parser would judge the empty bytes, and its complaint would hide the
    // real cause.
    if (file.error) return {{}, file.error};
    return ParseSetup(file.bytes);
}

SetupError ReadableBack(std::string_view text) {
    // A text of exactly kMaxSetupFileBytes passes; one byte more is refused before any parsing.
    if (text.size() > kMaxSetupFileBytes) return Problem(SetupProblem::TooLarge);  // not read at all
    // Goes to the overload that takes a size and a parsed result, so this is no recursion.
    return ReadableBack(text.size(), ParseSetup(text));
}

// Does not check the text itself; SaveSetupFile is the way in that does.
SetupError WriteSetupFile(const std::string& path, std::string_view text) {
    const FileWrite written = WriteFileAtomically(path, text);
    if (written.ok()) return {};
    return Problem(ProblemOfWrite(written.refusal), {}, 0, written.reason);
}

SetupError SaveSetupFile(const std::string& path, std::string_view text) {
    // A file no door could open again is not written: nothing is lost, the old file stays.
    if (SetupError unreadable = ReadableBack(text)) return unreadable;
    return WriteSetupFile(path, text);
}

}  // namespace durnell_setup
