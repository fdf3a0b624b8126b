// Exports the report of setups whose notes and site fill a setup file (ordinary words, one run
// without a blank, CJK without a blank) with the real program, as a person would, and reports the
// median wall time of each: any valid setup is meant to export within about a second.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

double Export(const std::string& program, const std::string& pdf, const std::string& setup) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        execl(program.c_str(), program.c_str(), "--export-report", pdf.c_str(), setup.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s --export-report %s failed (status %d)\n", program.c_str(), setup.c_str(), status);
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A setup file whose notes are `notes` (plain JSON text: no character that needs an escape).
std::string Setup(const std::string& folder, const std::string& name, const std::string& notes) {
    const std::string path = folder + "/" + name + ".durnell";
    std::ofstream(path) << R"({"format": "durnell-setup", "version": 1, "model": "NVR", "channels": 16, "disks": 4,)"
                        << R"( "capacity": 8000, "site": "Harbour gate", "notes": ")" << notes << "\"}\n";
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : DURNELL_BIN_DIR "/durnell";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    char folderTemplate[] = "/tmp/report_bench.XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 1;
    constexpr std::size_t kNotes = 1'000'000;  // the file stays under its mebibyte
    std::string words;
    while (words.size() < kNotes) words += "camera above the loading gate ";
    std::string cjk;
    while (cjk.size() + 3 <= kNotes) cjk += "\xE5\x8C\x97";  // 北
    const struct {
        const char* name;
        std::string notes;
    } cases[] = {{"ordinary", "Camera 3 above the gate"},
                 {"words", words},
                 {"unbroken", std::string(kNotes, 'W')},
                 {"unbroken-cjk", cjk}};
    std::printf("%-14s %10s   (median of %d exports)\n", "notes", "seconds", runs);
    for (const auto& c : cases) {
        const std::string setup = Setup(folder, c.name, c.notes);
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(Export(program, std::string(folder) + "/out.pdf", setup));
        std::sort(times.begin(), times.end());
        std::printf("%-14s %10.3f\n", c.name, times[times.size() / 2]);
        std::remove(setup.c_str());
    }
    std::remove((std::string(folder) + "/out.pdf").c_str());
    rmdir(folder);
    return 0;
}
