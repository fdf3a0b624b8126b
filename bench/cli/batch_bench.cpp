// durnell-cli --batch over 200,000 random 16-channel requests, timed in one run of the program
// beside `jq -c .model` reading the same file; both pinned to one core. Reports lines a second
// (best of a few runs) and the ratio. With --write FILE it only writes the requests.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch_requests.h"

namespace {

// Wall and CPU minima are kept separately, so they may come from different runs. The 1e30 start
// lets the first run replace both.
struct Timing {
    double wall = 1e30, cpu = 1e30;  // seconds, best of the runs
    long outputLines = 0;
};

// The lowest CPU this process may use, or 0 when the mask cannot be read. A fixed number could lie
// outside a restricted mask.
int FirstAllowedCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) return c;
    return 0;
}

long CountLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Runs argv with the input file on standard input and the output to a file; false when the
// program cannot be run or fails.
bool Time(const std::vector<std::string>& argv, const std::string& input, const std::string& output, int runs,
          Timing& best) {
    const int cpu = FirstAllowedCpu();
    for (int run = 0; run < runs; ++run) {
        // The clock starts before fork, so wall time includes process creation and program loading
        // as well as the work itself.
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            // Pinning happens in the child and survives execvp; the parent keeps its own mask, so
            // the second program's runs get the same CPU.
            sched_setaffinity(0, sizeof one, &one);
            const int in = open(input.c_str(), O_RDONLY);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int null = open("/dev/null", O_WRONLY);
            // _exit skips the parent's stdio buffers copied by fork, which exit would write out a
            // second time. The non-zero status makes the parent return false.
            if (in < 0 || out < 0 || null < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0) _exit(126);
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            // Reached only when execvp fails, as when jq is not installed.
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        // wait4 reports the usage of this child alone; getrusage with RUSAGE_CHILDREN would add up
        // the runs so far.
        wait4(pid, &status, 0, &usage);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        const double cpuTime = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        best.wall = std::min(best.wall, wall);
        best.cpu = std::min(best.cpu, cpuTime);
    }
    // Each run truncates the output, so this counts the last run's lines, after the timing is
    // over.
    best.outputLines = CountLines(output);
    return true;
}

// Rates divide the input lines, not the output lines, by the time: 200,000 lines in 0.1 s print as
// 2,000,000 lines/s.
void Report(const char* name, const Timing& t, long lines) {
    std::printf("%-22s %8.3f s wall %10.0f lines/s   %8.3f s cpu %10.0f lines/s   (%ld output lines)\n", name, t.wall,
                lines / t.wall, t.cpu, lines / t.cpu, t.outputLines);
}

}  // namespace

int main(int argc, char** argv) {
    long lines = 200000;
    int runs = 3;
    std::uint64_t seed = 17;
    bool badLines = false;
    std::string writeOnly, cli = std::string(DURNELL_BIN_DIR) + "/durnell-cli";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value matches only when next exists, so a trailing --lines ends
        // in the usage text and status 2.
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--lines" && next) {
            lines = std::atol(argv[++i]);
        } else if (a == "--runs" && next) {
            // With no run at all the 1e30 start values would be reported as times.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && next) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--write" && next) {
            writeOnly = argv[++i];
        } else if (a == "--with-bad-lines") {
            badLines = true;  // a quarter of the lines
        } else if (a == "--cli" && next) {
            cli = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: batch_bench [--lines N] [--runs N] [--seed N] [--with-bad-lines] [--cli PATH]\n"
                         "                   [--write FILE]\n");
            return 2;
        }
    }

    namespace fs = std::filesystem;
    std::string folder;
    if (writeOnly.empty()) {
        // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the
        // folder's name.
        std::string pattern = (fs::temp_directory_path() / "durnell-batch-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
    }
    const std::string input = writeOnly.empty() ? folder + "/requests.jsonl" : writeOnly;
    {
        // The inner block closes the stream, flushing the file before its size is taken and the
        // programs read it. Without --with-bad-lines the Chance draw is skipped, so the same seed
        // gives different good requests in the two modes.
        batch_requests::Random random(seed);
        std::ofstream out(input, std::ios::binary);
        for (long i = 0; i < lines; ++i)
            out << (badLines && random.Chance(25) ? batch_requests::BadRequest(random)
                                                  : batch_requests::GoodRequest(random))
                << '\n';
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", input.c_str());
            return 1;
        }
    }
    if (!writeOnly.empty()) return 0;

    const auto bytes = fs::file_size(input);
    std::printf("%ld lines, %.1f MB (%.0f bytes a line), best of %d runs, one core\n", lines, bytes / 1e6,
                static_cast<double>(bytes) / lines, runs);
    Timing durnell, jq;
    // From here on only a failure of durnell-cli changes the exit status; a missing jq just drops
    // the comparison.
    int code = 0;
    if (Time({cli, "--batch"}, input, folder + "/durnell.out", runs, durnell)) {
        Report("durnell-cli --batch", durnell, lines);
    } else {
        std::fprintf(stderr, "%s --batch failed\n", cli.c_str());
        code = 1;
    }
    if (Time({"jq", "-c", ".model"}, input, folder + "/jq.out", runs, jq)) {
        Report("jq -c .model", jq, lines);
        // The ratio needs both times and divides jq's by durnell-cli's: 1.0 s against 0.2 s prints
        // 5.00.
        if (code == 0)
            std::printf("durnell-cli / jq: %.2f times as fast (wall), %.2f (cpu); goal >= 5 and >= 1,000,000 lines/s\n",
                        jq.wall / durnell.wall, jq.cpu / durnell.cpu);
    } else {
        std::printf("jq could not be run: no comparison (install jq to measure against it)\n");
    }
    fs::remove_all(folder);
    return code;
}
