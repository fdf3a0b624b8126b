#include "qt_application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Below a device file nothing can be created (ENOTDIR), whoever runs the program.
constexpr const char* kNowhere = "/dev/null";

bool IsUsableRuntimeFolder(const char* path) {
    struct stat st;
    return path != nullptr && *path != '\0' && lstat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 0777) == 0700;
}

bool SomethingIsAt(const char* path) {
    struct stat st;
    return path != nullptr && *path != '\0' && lstat(path, &st) == 0;
}

// An environment variable set for a while, then put back as it was.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

QtMessageHandler previousHandler = nullptr;

void DropRuntimeFolderNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: "))) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsUsableRuntimeFolder(runtime)) return std::make_unique<QApplication>(argc, argv);

    // An existing entry is only looked at; a missing one would be made, so it is replaced.
    std::optional<ScopedEnv> runtimeEnv;
    if (!SomethingIsAt(runtime)) runtimeEnv.emplace("XDG_RUNTIME_DIR", (std::string(kNowhere) + "/runtime").c_str());
    const ScopedEnv tmpEnv("TMPDIR", kNowhere);  // the fallback below the temporary folder
    previousHandler = qInstallMessageHandler(DropRuntimeFolderNotes);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    return app;
}
