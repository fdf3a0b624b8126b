// Starts the real calculator window to its first paint and an empty Qt window the same way,
// alternately, and reports the ratios of their median wall times and peak memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Run {
    double seconds;
    long maxRssKb;
};

// Runs the program once in a child process. The time runs from just before the fork until the
// child has been reaped, so process creation and exit count as well as the first paint.
Run Start(const std::string& program, const char* argument = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child alone, between fork and exec, so the benchmark's own environment stays
        // as it was.
        setenv("DURNELL_QUIT_AFTER_FIRST_PAINT", "1", 1);
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        // With no argument given, the null pointer in its place already ends the list and the
        // program gets its name only.
        execl(program.c_str(), program.c_str(), argument, static_cast<char*>(nullptr));
        // Reached only when exec fails; 127 is then turned down by the parent's status check, so a
        // missing binary is not timed as a fast run.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 also hands back the resource usage of this one child, so each run has its own peak
    // memory.
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
        std::fprintf(stderr, "%s ended abnormally (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

template <class T>
T Median(std::vector<T> v) {
    // Sorts its own copy, so the caller's order is kept; 15 values give index 7, the middle one,
    // and an even count gives the upper of the two middle values.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    const std::string dir = DURNELL_BIN_DIR;
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    // Set here in the parent, before the first Start, so that every child inherits the same
    // platform.
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> appTime, emptyTime, controlsTime;
    std::vector<long> appRss, emptyRss, controlsRss;
    Start(dir + "/durnell");  // warm the file cache for both
    Start(dir + "/empty_window");
    // The three programs take turns within a round, so a slow spell of the machine falls on all of
    // them rather than on one.
    for (int i = 0; i < rounds; ++i) {
        Run a = Start(dir + "/durnell");
        Run e = Start(dir + "/empty_window");
        Run c = Start(dir + "/empty_window", "--controls");
        controlsTime.push_back(c.seconds);
        controlsRss.push_back(c.maxRssKb);
        appTime.push_back(a.seconds);
        emptyTime.push_back(e.seconds);
        appRss.push_back(a.maxRssKb);
        emptyRss.push_back(e.maxRssKb);
    }
    const double ta = Median(appTime), te = Median(emptyTime);
    const long ra = Median(appRss), re = Median(emptyRss);
    std::printf("platform %s, %d rounds\n", std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "xcb",
                rounds);
    std::printf("start to first paint: calculator %.1f ms, empty window %.1f ms, ratio %.3f (goal <= 1.15)\n",
                ta * 1000, te * 1000, ta / te);
    std::printf("peak memory: calculator %ld KiB, empty window %ld KiB, ratio %.3f (goal <= 1.2)\n", ra, re,
                static_cast<double>(ra) / re);
    // What any window with text and these standard controls costs, for comparison.
    const double tc = Median(controlsTime);
    const long rc = Median(controlsRss);
    std::printf("same standard controls, no table: %.1f ms (ratio %.3f), %ld KiB (ratio %.3f)\n", tc * 1000, tc / te,
                rc, static_cast<double>(rc) / re);
    return 0;
}
