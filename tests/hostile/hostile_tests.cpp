// Hostile input for the parts without a window: every case says what must come out, and none
// may fault, hang or leak.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bitrate_table.h"
#include "child_process.h"
#include "cli_core.h"
#include "dlg_int.h"
#include "language_select.h"
#include "multilang_ini.h"
#include "paths.h"
#include "recording_time.h"
#include "temp_dir.h"
#include "text_codec.h"

// POSIX leaves the declaration of environ to the program. RunDurnellCli copies the list so that
// the child gets the environment of the test itself.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using durnell_cli::Field;

// 960H, NTSC, four channels at their defaults on one disk of 500 GB: 9 days and 3 hours.
struct NineDaysThreeHours {
    // setup only points at config, hd and sd of the same object, so it is valid as long as this
    // object stays where it is. A copy would still point into the object it was copied from; the
    // tests use it in place, as a local or a temporary.
    NineDaysThreeHours() : config(RebuiltChannelConfig(StandardNtsc, Model960H, 4)) {
        FillBitrateTables(hd, sd, 4, Model960H);
        setup.modelType = Model960H;
        setup.channelCount = 4;
        setup.config = &config;
        setup.hd = &hd;
        setup.sd = &sd;
    }
    // capacity is the total over all disks, not the size of one. The words are looked up through
    // reader on every call, so a language file changed between two calls shows in the second;
    // RemovedOrReplacedWhileInUse depends on that.
    std::string Text(const CMultiLangIni& reader, std::int64_t capacity = 500, std::int64_t disks = 1) const {
        return FormatRecordingTime(setup, capacity, disks,
                                   [&](const char* key) { return reader.GetLangText(kLangSection, key, false); });
    }
    ChannelConfig config;
    BitrateTable hd, sd;
    RecordingSetup setup;
};

// Both values go into the file exactly as given, so the caller decides about quotes. The quotes
// matter for the space between the parts: "%d days " in quotes gives "9 days 3 hours", while an
// unquoted text without a space runs into the hours.
std::string LanguageFile(const std::string& days, const std::string& hours = "\"%d hours\"") {
    return "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=" + days + "\nCALCUL_COMMON_DATA_HOURS=" + hours + "\n";
}

// ---- Translators' format texts ------------------------------------------------------------

struct FormatCase {
    // Printed with a failed check, since the loop runs all cases from the same lines.
    const char* name;
    std::string days;      // value written for CALCUL_COMMON_DATA_DAYS
    std::string expected;  // the whole result for 9 days and 3 hours
};

// The hours text is the same in all cases, so each result is the filled day text followed directly
// by "3 hours". That is why a day text without a space at its end gives "93 hours": the 9 of the
// days, then the hours.
TEST(HostileFormat, DayTextsOfAnyShapeFillOneIntegerAndShowTheRest) {
    // A width or precision cut to 32 leaves 31 places to fill, since the value 9 takes one: 31 + 1
    // = 32.
    const std::string pad(31, ' '), zeros(31, '0');
    const FormatCase cases[] = {
        {"a string conversion is shown as written", "\"%s days \"", "%s days 3 hours"},
        {"%n writes nothing anywhere", "\"%n%d days \"", "%n9 days 3 hours"},
        {"a width of 999999999 is cut to 32", "%999999999d", pad + "93 hours"},
        {"a left-aligned huge width too", "%-999999999d|", "9" + pad + "|3 hours"},
        {"a precision of 999999999 is cut to 32", "%.999999999d", zeros + "93 hours"},
        {"only the first of many conversions is filled", "\"%d%d%i%u %s %n %x \"", "9%d%i%u %s %n %x 3 hours"},
        {"a length modifier is read past", "\"%lld days \"", "9 days 3 hours"},
        {"a star width is shown as written", "\"%*d days \"", "%*d days 3 hours"},
        {"percent percent is one percent", "\"%%d %d \"", "%d 9 3 hours"},
        {"a lone percent at the end", "\"100% \"", "100% 3 hours"},
        {"no conversion at all", "\"days \"", "days 3 hours"},
    };
    const NineDaysThreeHours calc;
    for (const FormatCase& c : cases) {
        // A folder and a reader for each case, so no text of the case before can be found by this
        // one.
        TempDir dir;
        CMultiLangIni reader;
        ASSERT_TRUE(reader.LoadLangFile(dir.Write("eng.ini", LanguageFile(c.days))));
        EXPECT_EQ(calc.Text(reader), c.expected) << c.name;
    }
}

TEST(HostileFormat, AValueOfAThousandConversionsStaysBounded) {
    // One conversion is 11 characters long, so the value written is 11,000 characters, far more
    // than a lookup returns.
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "%999999999d";
    TempDir dir;
    CMultiLangIni reader;
    ASSERT_TRUE(reader.LoadLangFile(dir.Write("eng.ini", LanguageFile(many, many))));
    const std::string days = reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false);
    // A looked-up value ends after 1023 characters. As 1023 = 93 * 11, the cut falls exactly
    // behind the 93rd conversion and leaves no half one at the end.
    ASSERT_EQ(days, many.substr(0, 1023));
    // One conversion becomes 32 characters, the other 92 stay as written.
    const std::string part = std::string(31, ' ') + "9" + days.substr(11);
    // substr(11) drops the conversion that was filled. Days and hours carry the same text, so each
    // part is 32 + 1012 = 1044 characters and they differ only in the digit, 9 or 3. The temporary
    // calculation lives until the whole expression is done, which keeps the pointers in its setup
    // valid.
    EXPECT_EQ(NineDaysThreeHours().Text(reader), part + std::string(31, ' ') + "3" + days.substr(11));
}

// ---- Language files that are not what they seem ----------------------------------------------

struct LanguageFileCase {
    const char* name;
    // A function rather than a finished path, because the file has to be created in the folder
    // that the loop makes for its case.
    std::function<std::string(const TempDir&)> make;  // the path handed to the reader
    // False just for a path where nothing exists. A folder, a pipe or a file beyond the limit
    // counts as loaded and shows itself only by empty lookups, so the result of LoadLangFile alone
    // does not say that there are words.
    bool loads;
    std::string days;  // CALCUL_COMMON_DATA_DAYS as looked up (no hours text in any of them)
};

TEST(HostileLanguageFile, LookupsOfBrokenFilesAreEmptyOrCut) {
    std::string binary;
    // 7 and 256 have no common factor, so every byte value turns up once in each run of 256: zero
    // bytes, line ends, brackets and equals signs are all among them.
    for (int i = 0; i < 64 * 1024; ++i) binary += static_cast<char>(i * 7 % 256);
    // The cases capture this text and binary by reference, so both have to outlive the loop below.
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    const LanguageFileCase cases[] = {
        {"binary bytes", [&](const TempDir& d) { return d.Write("l.ini", binary); }, true, ""},
        {"an empty file", [](const TempDir& d) { return d.Write("l.ini", ""); }, true, ""},
        {"a folder", [](const TempDir& d) { return d.MakeFolder("l.ini"); }, true, ""},
        {"no file at all", [](const TempDir& d) { return d.path() + "/missing.ini"; }, false, ""},
        {"one 10 MB line without a key: beyond the limit",
         [&](const TempDir& d) { return d.Write("l.ini", "[CALCULATOR_DLG]\n" + tenMegabytes); }, true, ""},
        {"one 10 MB value: beyond the limit, not cut",
         [&](const TempDir& d) {
             // The size of the whole file decides here: it is not read at all, so the lookup gives
             // an empty text and not the first 1023 characters.
             return d.Write("l.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=" + tenMegabytes);
         },
         true, ""},
        {"one 1000 kB value, cut at 1023",
         [&](const TempDir& d) {
             // The two names before the value add 41 characters, which keeps the file at 1,000,041
             // bytes, below 1 MiB (1,048,576). It is therefore read, and only the value is cut.
             return d.Write("l.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=" + tenMegabytes.substr(0, 1000000));
         },
         true, std::string(1023, 'x')},
        {"the day and hour keys missing",
         [](const TempDir& d) { return d.Write("l.ini", "[CALCULATOR_DLG]\nCALCUL_COMMON_CAL_BUTTON=Calculate\n"); },
         true, ""},
        {"a named pipe is never opened",
         [](const TempDir& d) {
             // An ordinary open of a pipe for reading waits until somebody opens it for writing.
             // Nobody does here, so a reader that opened it would hang the test.
             const std::string p = d.path() + "/pipe.ini";
             EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
             return p;
         },
         true, ""},
        {"a link to an endless device is never read",
         [](const TempDir& d) {
             // The name is that of an ordinary file and only the target of the link is a device,
             // so the reader has to judge what the link leads to.
             const std::string p = d.path() + "/zero.ini";
             fs::create_symlink("/dev/zero", p);
             return p;
         },
         true, ""},
    };
    const NineDaysThreeHours calc;
    for (const LanguageFileCase& c : cases) {
        TempDir dir;
        CMultiLangIni reader;
        EXPECT_EQ(reader.LoadLangFile(c.make(dir)), c.loads) << c.name;
        // The last argument of the lookup makes no difference for these files, so both of its
        // values are checked against the same text.
        EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false), c.days) << c.name;
        EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", true), c.days) << c.name;
        // The whole result equals the day text alone: none of these files has an hours text, and
        // the one value that is found, 1023 letters, has no conversion to fill.
        EXPECT_EQ(calc.Text(reader), c.days) << c.name;
    }
}

// LoadLangFile is called once only. What the later checks see comes from the file at that path at
// the moment of each lookup, whether it is there, gone, a folder or a new file.
TEST(HostileLanguageFile, RemovedOrReplacedWhileInUse) {
    TempDir dir;
    const std::string path = dir.Write("eng_lang_calculator.ini", LanguageFile("\"%d days \""));
    CMultiLangIni reader;
    ASSERT_TRUE(reader.LoadLangFile(path));
    const NineDaysThreeHours calc;
    EXPECT_EQ(calc.Text(reader), "9 days 3 hours");

    fs::remove(path);
    EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false), "");
    EXPECT_EQ(calc.Text(reader), "");

    fs::create_directory(path);  // a folder where the file was
    EXPECT_EQ(calc.Text(reader), "");
    // The folder has to go first, because a file cannot be written under a name that a folder
    // holds.
    fs::remove(path);

    // The same path with other words, and no new LoadLangFile. The result would still say "days"
    // if the reader kept the texts it had found earlier.
    dir.Write("eng_lang_calculator.ini", LanguageFile("\"%d jours \"", "%d heures"));
    EXPECT_EQ(calc.Text(reader), "9 jours 3 heures");  // the new file, not the one read before
}

// ---- Option.ini --------------------------------------------------------------------------------

struct OemCase {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file; "/": a folder in its place
    int oem;
};

TEST(HostileOptionFile, OemModeOfGarbageAndHugeNumbers) {
    // The text has a zero byte inside. The case below therefore takes its length from sizeof, less
    // the closing zero; built from the pointer alone, the string would end after "[COMMON".
    const char binary[] = "\x01\xff[COMMON\x00]\nOEM\x02=\xfe";
    const OemCase cases[] = {
        {"no option file", std::nullopt, 0},
        {"a folder named Option.ini", "/", 0},
        {"an empty file", "", 0},
        {"garbage value reads 0", "[COMMON]\nOEM=garbage\n", 0},
        {"digits then garbage", "[COMMON]\nOEM=2abc\n", 2},
        {"a huge number saturates", "[COMMON]\nOEM=99999999999999999999999999\n", INT_MAX},
        {"a huge negative number saturates", "[COMMON]\nOEM=-99999999999999999999999999\n", INT_MIN},
        {"-1 means missing", "[COMMON]\nOEM=-1\n", 0},
        {"names in lower case", "[common]\noem = 1\n", 1},
        {"binary bytes", std::string(binary, sizeof binary - 1), 0},
        {"the key in another section", "[OTHER]\nOEM=2\n", 0},
    };
    for (const OemCase& c : cases) {
        TempDir dir;
        // ReadOemMode is given the folder of the executable, and Option.ini is placed in the
        // Language folder below it. For the case without a file that folder does not exist either.
        const std::string exe = dir.MakeFolder("exe");
        // An optional without a value is not equal to "/", so the case without a file passes both
        // branches and nothing is created.
        if (c.content == "/")
            dir.MakeFolder("exe/Language/Option.ini");
        else if (c.content)
            dir.Write("exe/Language/Option.ini", *c.content);
        EXPECT_EQ(ReadOemMode(exe), c.oem) << c.name;
    }
}

// ---- The registry file -------------------------------------------------------------------------

struct RegistryCase {
    const char* name;
    std::optional<std::string> content;  // nullopt: no registry file
    // Just an English and a Korean file exist in the test's folder, so "kor" proves that the value
    // 1 was read from the registry file and "eng" that it was not.
    const char* language;
};

TEST(HostileRegistry, AnythingButAGoodDwordChoosesEnglish) {
    // The header ends with a bracket and a line end. The case of the missing bracket cuts these
    // two characters off with key.size() - 2 and puts the line end back, so the bracket is the
    // only thing it lacks.
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\KORVANTE\\Talvex-CMS\\1.0.0.0\\App Setting\\Language]\n";
    const std::string good = key + "\"Language_index\"=dword:00000001\n";
    // UTF-16 in little-endian order: the byte order mark, then each character as its own byte and
    // a zero byte, so "[" becomes 5B 00. The added ";" follows the line end of the value, so the
    // half character left by pop_back cannot damage the value's line.
    std::string utf16 = "\xFF\xFE";
    for (char ch : good + ";") utf16 += std::string{ch, '\0'};
    utf16.pop_back();  // cut inside the last character, a line of its own
    // The first byte is already zero, so the length has to come from sizeof here as well;
    // otherwise the case would test an empty file.
    const char garbage[] = "\x00\xff\x13[\\\"=dword:1";
    const RegistryCase cases[] = {
        {"a good dword (Korean)", good, "kor"},
        {"no registry file", std::nullopt, "eng"},
        {"binary garbage", std::string(garbage, sizeof garbage - 1), "eng"},
        {"the value as a string", key + "\"Language_index\"=\"1\"\n", "eng"},
        {"the value as a qword", key + "\"Language_index\"=hex(b):01,00,00,00,00,00,00,00\n", "eng"},
        {"nine hex digits", key + "\"Language_index\"=dword:000000001\n", "eng"},
        {"not hex", key + "\"Language_index\"=dword:0000000g\n", "eng"},
        {"dword ffffffff is -1", key + "\"Language_index\"=dword:ffffffff\n", "eng"},
        {"a key header without its bracket", good.substr(0, key.size() - 2) + "\n" + good.substr(key.size()), "eng"},
        {"an unterminated value name", key + "\"Language_index=dword:00000001\n", "eng"},
        {"UTF-16 cut inside a character still reads", utf16, "kor"},
    };
    for (const RegistryCase& c : cases) {
        TempDir dir;
        // A section without any words is enough, as the test asks only which file was chosen and
        // whether it loaded.
        dir.Write("exe/language/eng_lang_calculator.ini", "[CALCULATOR_DLG]\n");
        dir.Write("exe/language/kor_lang_calculator.ini", "[CALCULATOR_DLG]\n");
        // The name none.reg is never written in this folder, so the path leads to nothing.
        const std::string registry = c.content ? dir.Write("registry.reg", *c.content) : dir.path() + "/none.reg";
        CMultiLangIni reader;
        const LanguageChoice choice = SelectLanguageFile(reader, dir.path() + "/exe", registry);
        EXPECT_TRUE(choice.loaded) << c.name;
        EXPECT_EQ(choice.languageCode, c.language) << c.name;
        // This setting is made by a free function and does not belong to reader, so it would
        // outlast the case. It is reset before the next case and after the last one.
        SetAnsiCodePage(nullptr);
    }
}

TEST(HostileRegistry, AFolderAsTheRegistryFile) {
    TempDir dir;
    dir.Write("exe/language/eng_lang_calculator.ini", "[CALCULATOR_DLG]\n");
    CMultiLangIni reader;
    const LanguageChoice choice = SelectLanguageFile(reader, dir.path() + "/exe", dir.MakeFolder("registry.reg"));
    // The same answer as for a registry file that does not exist: index 0, which is English.
    EXPECT_EQ(choice.languageIndex, 0);
    EXPECT_EQ(choice.languageCode, "eng");
    SetAnsiCodePage(nullptr);
}

// ---- Files too large, unreadable or blocking, for every reader -----------------------------------

// What a reader makes of a file, worked out in a child process so that its time and peak memory
// are its own.
struct Measured {
    std::string outcome;  // the reader's answer, or what ended the child
    // Wall-clock time from before the fork until the child has been collected, so time spent
    // waiting counts as well as time spent computing.
    double seconds = 0;
    long peakKb = 0;
};

// Forks, lets the child run read and send the answer through a pipe, and collects the answer, the
// time and the peak memory in the parent. Files that read creates stay on disk, but changes to
// variables and failed checks inside it stay in the child, so read has to report everything in the
// text it returns.
Measured InChild(const std::function<std::string()>& read) {
    int fds[2];
    if (pipe(fds) != 0) return {"no pipe"};
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string answer = read();
        const ssize_t n = write(fds[1], answer.data(), answer.size());
        // _exit ends the child without exit handlers and without flushing the stdio buffers copied
        // from the parent, which could print test output twice. Code 1 says that the answer did
        // not go through the pipe whole.
        _exit(n == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    // The parent has to give up its own writing end. The loop below ends when no writer is left,
    // and with this end open it would wait forever.
    close(fds[1]);
    std::string answer;
    char buffer[256];
    // The pipe is emptied before the child is waited for. The other way round, a child with an
    // answer larger than the pipe holds would block in write while the parent blocked in wait4.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    // wait4 returns the resource use of this one child. The figures that getrusage has for
    // children cover all those collected so far, and their peak would be the largest of any
    // earlier case.
    wait4(pid, &status, 0, &usage);
    Measured m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives this in kilobytes. The child begins as a copy of the test process, so the figure
    // means something only as a difference from another child's.
    m.peakKb = usage.ru_maxrss;
    // The answer counts only after a clean exit. Otherwise the raw wait status is shown, in which
    // exit code 1 reads as 256 and a signal has its number in the low bits; no reader gives such a
    // text, so the comparison fails and names the cause.
    m.outcome = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "ended with status " + std::to_string(status);
    return m;
}

// A file of 100 MB that costs nothing to make: one hole.
std::string SparseFile(const TempDir& dir, const std::string& name, off_t size) {
    const std::string path = dir.Write(name, "");
    const int fd = open(path.c_str(), O_WRONLY);
    // Lengthening a file this way writes no data. The new part takes no space on disk and reads as
    // zero bytes, yet the file reports its full size.
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
    return path;
}

struct BadFileCase {
    const char* name;
    std::function<std::string(const TempDir&)> make;  // the file every reader is given
    // The kernel's log normally opens for root alone. For other users the open would be refused at
    // once, and the case would say nothing about a file that blocks.
    bool rootOnly;
};

// Every file meets every reader, each pair in a folder and a child process of its own. Three
// things are checked: the answer is that of a missing file, it comes within a second, and it takes
// little memory.
TEST(HostileFiles, EveryReaderTreatsThemAsMissingQuickly) {
    const BadFileCase files[] = {
        {"a sparse file of 100 MB", [](const TempDir& d) { return SparseFile(d, "big", 100 << 20); }, false},
        {"a process's memory", [](const TempDir&) { return std::string("/proc/self/mem"); }, false},
        {"the kernel's log, which blocks", [](const TempDir&) { return std::string("/proc/kmsg"); }, true},
        {"a named pipe",
         [](const TempDir& d) {
             const std::string p = d.path() + "/fifo";
             EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
             return p;
         },
         false},
    };
    // Each reader answers as for a missing file: no text, English, the default OEM value.
    struct Reader {
        const char* name;
        // Gets the folder of the case and the path of the bad file. The language file and
        // Option.ini are looked for under fixed names, so those two readers reach the bad file by
        // a link; the registry path can be passed directly.
        std::function<std::string(const TempDir&, const std::string&)> read;
        std::string missing;
    };
    const Reader readers[] = {
        {"language file",
         [](const TempDir& d, const std::string& file) {
             const std::string path = d.path() + "/eng_lang_calculator.ini";
             fs::create_symlink(file, path);
             CMultiLangIni reader;
             reader.LoadLangFile(path);
             // The brackets make an empty text visible: "[]" means that the lookup ran and found
             // nothing, while an empty answer would mean that nothing was sent.
             return "[" + reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false) + "]";
         },
         "[]"},
        {"registry file",
         [](const TempDir& d, const std::string& file) {
             // A good English file has to be there. Without one the choice would fail for that
             // reason, and the answer would not show what the registry file did.
             d.Write("exe/language/eng_lang_calculator.ini", "[CALCULATOR_DLG]\n");
             CMultiLangIni reader;
             return SelectLanguageFile(reader, d.path() + "/exe", file).languageCode;
         },
         "eng"},
        {"Option.ini",
         [](const TempDir& d, const std::string& file) {
             d.MakeFolder("exe/Language");
             fs::create_symlink(file, d.path() + "/exe/Language/Option.ini");
             return std::to_string(ReadOemMode(d.path() + "/exe"));
         },
         "0"},
    };
    // The peak of a child that does nothing, which is the memory it takes over from the test
    // process. Taken off below, it leaves what the reader itself used.
    const long baselineKb = InChild([] { return std::string(); }).peakKb;
    for (const BadFileCase& f : files) {
        if (f.rootOnly && geteuid() != 0) continue;
        for (const Reader& r : readers) {
            const std::string name = std::string(f.name) + " as " + r.name;
            TempDir dir;
            // Made before the fork, so creating the file is not part of the measured time, and a
            // failed check in make is reported by the test process.
            const std::string file = f.make(dir);
            const Measured m = InChild([&] { return r.read(dir, file); });
            EXPECT_EQ(m.outcome, r.missing) << name;
            EXPECT_LT(m.seconds, 1.0) << name;
            // 50 * 1024 kB is 50 MB, half of the sparse file, so a reader that took in all of that
            // file would be far above the bound.
            EXPECT_LT(m.peakKb - baselineKb, 50 * 1024) << name;
        }
    }
}

// The real programs: no abort, no wait, one line that says why; a language file that cannot be
// read is a missing one.
TEST(HostileFiles, TheProgramsNameTheFileAndGoOn) {
    TempDir dir;
    const std::string big = SparseFile(dir, "big.ini", 100 << 20);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;  // in what the program writes on standard error
        // As in the test above, the kernel's log is left out unless the test runs as root.
        bool rootOnly;
    };
    const Case cases[] = {
        {"a 100 MB language file",
         {"--lang-file", big},
         "language file cannot be read: " + big + ": larger than 1 MiB, not read",
         false},
        {"a process's memory as language file",
         {"--lang-file", "/proc/self/mem"},
         "language file cannot be read: /proc/self/mem: Input/output error",
         false},
        {"the kernel's log as language file",
         {"--lang-file", "/proc/kmsg"},
         "language file cannot be read: /proc/kmsg: would block, not read",
         true},
    };
    // The same three files serve every run. RunChild empties the two output files before each
    // start, so a case reads only what its own run wrote.
    const std::string in = dir.Write("in", ""), out = dir.path() + "/out", err = dir.path() + "/err";
    // Runs the program with an empty environment, so no setting of the machine reaches it. The
    // capacity given first is a valid one, which leaves the language file as the only reason for a
    // refusal.
    const auto run = [&](const std::vector<std::string>& more, rusage& usage) {
        std::vector<std::string> args = {std::string(DURNELL_BIN_DIR) + "/durnell-cli", "--capacity", "500"};
        args.insert(args.end(), more.begin(), more.end());
        return RunChild(args, {}, dir.path(), in, out, err, &usage);
    };
    // What the program takes with a small language file of its own: the measure of what more a
    // hostile file costs.
    rusage baseline{};
    // This run has to succeed, because the memory bound of all the cases is counted from its peak.
    ASSERT_EQ(run({"--lang-file", dir.Write("eng_lang_calculator.ini", LanguageFile("\"%d days \""))}, baseline), 0);
    for (const Case& c : cases) {
        if (c.rootOnly && geteuid() != 0) continue;
        rusage usage{};
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(run(c.args, usage), 2) << c.name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0) << c.name;
        EXPECT_LT(usage.ru_maxrss - baseline.ru_maxrss, 50 * 1024) << c.name;
        EXPECT_EQ(FileText(out), "") << c.name;  // no language, no result
        // Only a part of standard error is compared, so the program may write more around the
        // message.
        EXPECT_NE(FileText(err).find(c.err), std::string::npos) << c.name << ": " << FileText(err);
    }
}

// The window at start: the registry, Option.ini or a language file a link to a process's memory.
// An unreadable language file is a missing one: the chosen one falls back to English, and without
// a readable English file there is no window.
TEST(HostileFiles, TheWindowStartsWhateverItsFilesAre) {
    const std::string program = std::string(DURNELL_BIN_DIR) + "/durnell";
    // The window is a program of its own, so a build without it skips this test instead of failing
    // it.
    if (!fs::exists(program)) GTEST_SKIP() << "the window is not built";
    struct Case {
        const char* name;
        // Null where no file is replaced, as in the registry case, which reaches the process's
        // memory through the environment alone.
        const char* linked;  // below the executable's folder, linked to /proc/self/mem
        bool registry;       // DURNELL_REGISTRY=/proc/self/mem
        const char* lang;    // LANG
        int code;
        // The message for a language file holds the full path in the case's temporary folder,
        // which is known only inside the loop. The table leaves it empty, and the text is put
        // together after the run.
        const char* err;  // in what the program writes on standard error; "" for a language file
    };
    const Case cases[] = {
        {"the registry", nullptr, true, "C", 0, "/proc/self/mem: Input/output error"},
        {"Option.ini", "language/Option.ini", false, "C", 0, "Option.ini: Input/output error"},
        {"the chosen language file", "language/kor_lang_calculator.ini", false, "ko_KR.UTF-8", 0, ""},
        {"the English file", "language/eng_lang_calculator.ini", false, "C", 255, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A folder of its own for the executable: a hard link where possible, else a copy.
        dir.MakeFolder("exe/language");
        // A hard link is a full name of the program in its new folder, while a symbolic link would
        // resolve back to the build folder and to the language files there.
        const std::string exe = dir.path() + "/exe/durnell";
        std::error_code ec;
        // A hard link cannot cross file systems. The form with an error code reports this without
        // throwing, so the copy can take its place.
        fs::create_hard_link(program, exe, ec);
        if (ec) fs::copy_file(program, exe);
        // Each case starts from the complete set of language files and then replaces a single one,
        // so the others are as the build left them.
        for (const fs::directory_entry& e : fs::directory_iterator(std::string(DURNELL_BIN_DIR) + "/language"))
            fs::copy_file(e.path(), dir.path() + "/exe/language/" + e.path().filename().string());
        if (c.linked != nullptr) {
            // A link cannot be created under a name that exists. Removing a name that does not
            // exist is no error, so this also works when the build has no Option.ini.
            fs::remove(dir.path() + "/exe/" + c.linked);
            fs::create_symlink("/proc/self/mem", dir.path() + "/exe/" + c.linked);
        }
        // This is the whole environment of the window, with nothing taken from the test's own. The
        // offscreen platform of Qt needs no display, and LANG alone makes the difference between
        // the English and the Korean case.
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "DURNELL_QUIT_AFTER_FIRST_PAINT=1",
                                        "HOME=" + dir.path(), "XDG_RUNTIME_DIR=" + dir.path() + "/none",
                                        std::string("LANG=") + c.lang};
        // The registry path is set in every case. Where the registry is not the subject it leads
        // to a file that does not exist, so no registry file of the machine can change the chosen
        // language.
        env.push_back(c.registry ? "DURNELL_REGISTRY=/proc/self/mem" : "DURNELL_REGISTRY=" + dir.path() + "/none");
        const std::string in = dir.Write("in", ""), out = dir.path() + "/out", err = dir.path() + "/err";
        EXPECT_EQ(RunChild({exe}, env, dir.path(), in, out, err), c.code) << c.name << ": " << FileText(err);
        // The long form joins c.linked to the path, so a case with an empty err must name a linked
        // file. The Korean case expects this message together with exit code 0: the window opens
        // in English and still names the file it could not read.
        const std::string said = *c.err ? std::string(c.err)
                                        : "durnell: language file cannot be read: " + dir.path() + "/exe/" + c.linked +
                                              ": Input/output error\n";
        EXPECT_NE(FileText(err).find(said), std::string::npos) << c.name << ": " << FileText(err);
    }
}

// ---- Capacities far beyond any recorder ----------------------------------------------------------

struct CapacityCase {
    const char* name;
    std::int64_t total, disks;  // total capacity in GB
    // Both reasons come with 0 days and 0 hours, so only this field tells a time that is too long
    // from a capacity the reserve uses up.
    EmptyReason reason;
};

// The LL suffix makes the products in the table 64-bit. The largest, 2147483647 * 2147483647 =
// 4611686014132420609, is still below INT64_MAX, so the table itself does not overflow.
TEST(HostileCapacity, ProductsBeyond32BitsNeverWrap) {
    const CapacityCase cases[] = {
        // 2^62 GB: beyond 68 years, not the 1 GB a 32-bit product would leave.
        {"2147483647 disks of 2147483647 GB", 2147483647LL * 2147483647LL, 2147483647, EmptyReason::TooLong},
        // 2^32 GB: a 32-bit product would be 0.
        {"65536 disks of 65536 GB", 65536LL * 65536LL, 65536, EmptyReason::TooLong},
        {"2 disks of 2147483647 GB", 2LL * 2147483647LL, 2, EmptyReason::TooLong},
        // The engine's own extremes: nothing may overflow on the way.
        {"a total of INT64_MAX", INT64_MAX, 1, EmptyReason::TooLong},
        {"the reserve of INT64_MAX disks exceeds every capacity", INT64_MAX, INT64_MAX, EmptyReason::WithinReserve},
        {"a total of INT64_MIN", INT64_MIN, 1, EmptyReason::WithinReserve},
        {"INT64_MIN of everything", INT64_MIN, INT64_MIN, EmptyReason::WithinReserve},
    };
    const NineDaysThreeHours calc;
    TempDir dir;
    CMultiLangIni reader;
    // The file has good words for days and hours, so an empty result below comes from the
    // calculation and not from missing texts.
    reader.LoadLangFile(dir.Write("eng.ini", LanguageFile("\"%d days \"")));
    for (const CapacityCase& c : cases) {
        const RecordingTime time = ComputeRecordingTime(calc.setup, c.total, c.disks);
        EXPECT_EQ(time.reason, c.reason) << c.name;
        EXPECT_EQ(time.days, 0) << c.name;
        EXPECT_EQ(time.hours, 0) << c.name;
        EXPECT_EQ(calc.Text(reader, c.total, c.disks), "") << c.name;
    }
}

// The real program, with the process environment and a language file of our own.
struct CliRun {
    int code;
    // out stays empty when the caller named the output file.
    std::string out, err;
};
// Without a --lang-file of the case's own, ours is added; output goes to outFile when given.
CliRun RunDurnellCli(std::vector<std::string> args, const std::string& input = "", const std::string& outFile = "") {
    // Holds the input, the output and the language file of this run. It is removed on return,
    // after the texts have been copied into the result.
    TempDir io;
    if (std::find(args.begin(), args.end(), "--lang-file") == args.end())
        args.insert(args.end(), {"--lang-file", io.Write("eng_lang_calculator.ini", LanguageFile("\"%d days \""))});
    // The program has to come first in the list, as RunChild starts the first entry. Cases
    // therefore list only the options.
    args.insert(args.begin(), std::string(DURNELL_BIN_DIR) + "/durnell-cli");
    std::vector<std::string> env;
    // The list of the environment has no length; a null pointer marks its end.
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    const std::string in = io.Write("in", input), out = outFile.empty() ? io.path() + "/out" : outFile,
                      err = io.path() + "/err";
    const int code = RunChild(args, env, io.path(), in, out, err);
    // An output file of the caller's is not read back. /dev/full, which the tests pass here, gives
    // zero bytes without end when read, so FileText would not return.
    return {code, outFile.empty() ? FileText(out) : "", FileText(err)};
}

TEST(HostileCapacity, TheCommandLineAnswersBeyond68YearsWithoutANumber) {
    for (const char* model : {"960H", "NVR"}) {
        const CliRun run = RunDurnellCli(
            {"--model", model, "--channels", "16", "--capacity", "2147483647", "--disks", "2147483647", "--json"});
        ASSERT_EQ(run.code, 0) << model << run.err;
        const nlohmann::json j = nlohmann::json::parse(run.out);
        EXPECT_EQ(j["text"], "") << model;
        // Null and not 0: a caller can tell "no number" from a time of zero days, and the reason
        // field says why.
        EXPECT_TRUE(j["days"].is_null()) << model;
        EXPECT_EQ(j["reason"], "the recording time is beyond about 68 years") << model;
    }
    const CliRun plain = RunDurnellCli({"--capacity", "2147483647", "--disks", "2147483647"});
    EXPECT_EQ(plain.code, 0);
    // An empty answer is still an answer: one empty line and exit code 0.
    EXPECT_EQ(plain.out, "\n");

    // The second line asks for one GB more than 32 bits hold. Its error takes the place of its
    // answer, and the run as a whole still ends with 0.
    const CliRun batch = RunDurnellCli({"--batch"},
                                       "{\"capacity\": 2147483647, \"disks\": 2147483647}\n"
                                       "{\"capacity\": 2147483648}\n");
    EXPECT_EQ(batch.code, 0);
    const std::vector<std::string> expected = {
        R"({"text":"","days":null,"hours":null,"reason":"the recording time is beyond about 68 years"})",
        R"({"error":"disk capacity 2147483648 is out of range"})"};
    std::vector<std::string> lines;
    // Takes the text up to each line end, with a marking the start of the line and b its end. Text
    // after the last line end would be left out, so the comparison also requires the last answer
    // to be closed by one.
    for (std::size_t a = 0, b; (b = batch.out.find('\n', a)) != std::string::npos; a = b + 1)
        lines.push_back(batch.out.substr(a, b - a));
    EXPECT_EQ(lines, expected);

    // Beyond the 32 bits a disk count or size takes: refused, not wrapped.
    for (const char* big : {"2147483648", "4294967297", "99999999999999999999999"}) {
        // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits, a size the program would
        // accept. Exit code 2 therefore shows that the number was refused and not shortened.
        EXPECT_EQ(RunDurnellCli({"--capacity", big}).code, 2) << big;
        EXPECT_EQ(RunDurnellCli({"--capacity", "1000", "--disks", big}).code, 2) << big;
    }
}

// ---- The command line's own files and messages -------------------------------------------------

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    const char* outFile;  // "" for a file of the test's own
    // In these cases 0 is an answered run, 2 a language file that is not accepted and 3 an output
    // that cannot be written.
    int code;
    // An empty text is found in every string, so a case that leaves this empty checks nothing
    // about standard error.
    std::string err;  // a part of standard error
    std::string out;  // all of standard output (not read for /dev/full)
};

TEST(HostileCli, LanguageFilesThatAreNoFilesAndOutputThatCannotBeWritten) {
    TempDir dir;
    // The folder bears the proper name of a language file, so what it is, and not what it is
    // called, has to be the reason for the refusal.
    const std::string folder = dir.MakeFolder("eng_lang_calculator.ini");
    const std::string fifo = dir.path() + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.path() + "/zero.ini";
    fs::create_symlink("/dev/zero", link);
    // A line that would be answered with a usable language file. The cases that expect no output
    // thus show that the program stops before it answers anything.
    const std::string line = "{\"capacity\": 500}\n";
    const CliCase cases[] = {
        {"a folder as --lang-file",
         {"--capacity", "500", "--lang-file", folder},
         "",
         "",
         2,
         "not a language file: " + folder,
         ""},
        {"a device as --lang-file",
         {"--capacity", "500", "--json", "--lang-file", "/dev/null"},
         "",
         "",
         2,
         "not a language file: /dev/null",
         ""},
        {"a link to an endless device",
         {"--batch", "--lang-file", link},
         line,
         "",
         2,
         "not a language file: " + link,
         ""},
        {"a named pipe is never opened",
         {"--batch", "--lang-file", fifo},
         line,
         "",
         2,
         "not a language file: " + fifo,
         ""},
        {"a full disk under a result",
         {"--capacity", "500"},
         "",
         "/dev/full",
         3,
         "the output could not be written: No space left on device",
         ""},
        {"a full disk under --json", {"--capacity", "500", "--json"}, "", "/dev/full", 3, "could not be written", ""},
        {"a full disk under a batch", {"--batch"}, line + line, "/dev/full", 3, "could not be written", ""},
        {"a full disk under --help", {"--help"}, "", "/dev/full", 3, "could not be written", ""},
        {"a result under one hour says so",
         {"--batch"},
         "{\"capacity\": 19}\n",
         "",
         0,
         "",
         R"({"text":"","days":null,"hours":null,"reason":"the recording time is under one hour"})"
         "\n"},
    };
    for (const CliCase& c : cases) {
        const CliRun run = RunDurnellCli(c.args, c.input, c.outFile);
        EXPECT_EQ(run.code, c.code) << c.name;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.name << ": " << run.err;
        // For /dev/full this compares two empty texts, as RunDurnellCli does not read that file.
        // What counts there is the exit code and the message.
        EXPECT_EQ(run.out, c.out) << c.name;
    }
}

// ---- Batch lines that bend the JSON ----------------------------------------------------------

TEST(HostileBatchLine, WholeNumbersNulBytesAndTextAfterTheObject) {
    // Calls BatchLine directly, without starting the program, so answers are compared as it
    // returns them, without a line end.
    TempDir dir;
    const durnell_cli::Language language =
        durnell_cli::OpenLanguage(dir.Write("eng_lang_calculator.ini", LanguageFile("\"%d days \"")));
    // Answers are compared as text, so the order of the fields and the missing spaces are part of
    // what is checked.
    const std::string nineDays = R"({"text":"9 days 3 hours","days":9,"hours":3,"reason":null})";
    // Messages with a list in brackets contain a bracket followed by a quote, which would end a
    // plain raw string too early; those use x as a delimiter. The last two cases lie on either
    // side of the reserve of one disk: 18 GB are used up by it, and 19 GB leave something, though
    // less than an hour.
    const struct {
        const char* name;
        // The line is a std::string with a given length because one case has a zero byte inside:
        // 17 characters of the object, the zero byte and 7 of "garbage" make 25.
        std::string line, answer;
    } cases[] = {
        {"a whole number written 500.0 is taken", R"({"capacity": 500.0})", nineDays},
        {"a whole number written 5e2 is taken", R"({"capacity": 5e2})", nineDays},
        {"a fraction is not a whole number", R"({"capacity": 500.5})",
         R"({"error":"disk capacity must be a whole number, not a fraction"})"},
        {"beyond 32 bits as typed", R"({"capacity": 2147483648.0})",
         R"({"error":"disk capacity 2147483648.0 is out of range"})"},
        {"beyond 64 bits as typed", R"({"disks": -99999999999999999999, "capacity": 500})",
         R"({"error":"disk count -99999999999999999999 is out of range"})"},
        {"a NUL in a string is shown escaped", R"({"model": "a\u0000b", "capacity": 500})",
         R"x({"error":"model \"a\u0000b\" is not valid (expected 960H, HD-SDI, HD-SDI UNIV, NVR, TVI, CVI, AHD_720P or 0 to 6)"})x"},
        {"a NUL in a key is shown escaped", R"({"capa\u0000city": 500})",
         R"x({"error":"unknown field \"capa\u0000city\" (expected model, standard, channels, disks, capacity, channel)"})x"},
        {"a NUL and garbage after the object", std::string("{\"capacity\": 500}\0garbage", 25),
         R"({"error":"the line is not valid JSON"})"},
        {"a second object after the first", R"({"capacity": 500} {})", R"({"error":"the line is not valid JSON"})"},
        {"a result under one hour says so", R"({"capacity": 19})",
         R"({"text":"","days":null,"hours":null,"reason":"the recording time is under one hour"})"},
        {"nothing left beyond the reserve", R"({"capacity": 18})",
         R"({"text":"","days":null,"hours":null,"reason":"the capacity is within the disks' reserve"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(durnell_cli::BatchLine(c.line, {}, language), c.answer) << c.name;
}

// The depth limit costs nothing per object: 340,000 empty objects in one line parse in linear time.
// The bound only tells linear from quadratic (which takes minutes here), so a loaded machine passes.
TEST(HostileBatchLine, AnArrayOf340000ObjectsIsReadInLinearTime) {
    std::string line = "{\"zzz\":[";
    // The first object takes 2 characters and each further one 3, so the line has 8 + 2 + 339,999
    // * 3 + 2 = 1,020,009 characters.
    for (int i = 0; i < 340000; ++i) line += i ? ",{}" : "{}";
    line += "]}";
    // A line over the limit could be turned away for its length alone, and the time measured would
    // then say nothing about reading the objects.
    ASSERT_LT(line.size(), durnell_cli::kMaxBatchLine);
    const auto start = std::chrono::steady_clock::now();
    // An empty Language is enough, as the line ends in an error and no recording time has to be
    // put into words.
    const std::string answer = durnell_cli::BatchLine(line, {}, durnell_cli::Language{});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(answer,
              R"x({"error":"unknown field \"zzz\" (expected model, standard, channels, disks, capacity, channel)"})x");
    EXPECT_LT(seconds, 5.0);
}

TEST(HostileBatchLine, TheCommandLineNamesTheNumberTyped) {
    // One above the 32-bit range, one below it, and one that does not fit into 64 bits either.
    for (const char* typed : {"2147483648", "-2147483649", "99999999999999999999"}) {
        const CliRun run = RunDurnellCli({"--capacity", typed});
        EXPECT_EQ(run.code, 2) << typed;
        EXPECT_NE(run.err.find(std::string("disk capacity ") + typed + " is not valid"), std::string::npos) << run.err;
        // This is INT64_MAX, where a 64-bit read of the last number would stop. The message has to
        // show what was typed and not that limit.
        EXPECT_EQ(run.err.find("9223372036854775807"), std::string::npos) << run.err;
    }
}

// ---- Pasted text in the number fields ----------------------------------------------------------

TEST(HostileNumbers, PastedTextInDialogFieldsAndTableCells) {
    const std::string thousand(1000, '9');
    struct Case {
        std::string text;
        int dlgItem;         // ParseDlgItemInt: the whole field must be a number
        int leading;         // ReadLeadingInt: the leading digits, saturated
        // -1 stands for a refusal, not for a result. For "12abc" the leading read gives 12, which
        // is a valid number of hours but is raised to 500 as a bitrate; for "abc" it gives 0,
        // which becomes 24 hours and a bitrate of 8192.
        int hours, bitrate;  // the table's clamps after the leading read
    };
    const Case cases[] = {
        {"abc", 0, 0, 24, 8192},
        {"12abc", 0, 12, 12, 500},
        {"  42  ", 42, 42, 24, 500},
        {"+7", 7, 7, 7, 500},
        {"0500", 500, 500, 24, 500},
        {"+-5", 0, 0, 24, 8192},
        {"1e3", 0, 1, 1, 500},
        {"\xD9\xA3", 0, 0, 24, 8192},  // an Arabic-Indic digit is no digit
        {"2147483647", INT_MAX, INT_MAX, 24, 8192},
        {"2147483648", 0, INT_MAX, 24, 8192},
        {"-2147483648", INT_MIN, INT_MIN, -1, -1},
        {thousand, 0, INT_MAX, 24, 8192},
        {"-" + thousand, 0, INT_MIN, -1, -1},
        {"0x10", 0, 0, 24, 8192},
    };
    for (const Case& c : cases) {
        // Keeps the numbers of a thousand digits out of the failure messages.
        const std::string shown = c.text.substr(0, 20);
        // Set to true beforehand, so a parser that leaves the flag alone on bad text fails the
        // check below.
        bool translated = true;
        EXPECT_EQ(ParseDlgItemInt(c.text, &translated), c.dlgItem) << shown;
        // This works because no text in the table is a valid zero: a 0 in dlgItem means in every
        // row that the text was not taken. A row with a real "0" would need an expected flag of
        // its own.
        EXPECT_EQ(translated, c.dlgItem != 0) << shown;
        EXPECT_EQ(ReadLeadingInt(c.text), c.leading) << shown;
        // The command line reads hours and bitrates as typed into the table; a negative number
        // cannot be typed there and is refused.
        for (auto [field, expected] : {std::pair{Field::Hours, c.hours}, std::pair{Field::Bitrate, c.bitrate}}) {
            if (expected < 0)
                EXPECT_THROW(durnell_cli::ReadField(field, c.text), durnell_cli::InputError) << shown;
            else
                EXPECT_EQ(durnell_cli::ReadField(field, c.text), expected) << shown;
        }
    }
}

// ---- An executable folder of 4000 characters -----------------------------------------------------

std::string LongName(std::size_t length) {
    // Builds names of 200 letters, each within what a file system allows for one name, and fills
    // the rest with a last one. For a length of 3980 there are 19 rounds of 201 characters, 3819
    // in all, then a slash and 160 letters.
    std::string folder;
    while (folder.size() + 201 <= length) folder += "/" + std::string(200, 'd');
    return folder + "/" + std::string(length - folder.size() - 1, 'e');
}

TEST(HostilePaths, AFolderOf4000CharactersCountsAsMissing) {
    TempDir dir;
    // The folder is never created. With the 33 characters of the language file's path it comes to
    // 4033, still below the Linux limit of 4096, so here the files are missing because they do not
    // exist and not because the path is too long.
    const std::string folder = dir.path() + LongName(4000 - dir.path().size());
    ASSERT_EQ(folder.size(), 4000u);
    // The same folder written with backslashes. Both spellings have to resolve to one path with
    // forward slashes and give the same answers.
    std::string windows = folder;
    for (char& c : windows)
        if (c == '/') c = '\\';

    for (const std::string& f : {folder, windows}) {
        EXPECT_EQ(ResolvePath(f + "\\language\\eng_lang_calculator.ini"), folder + "/language/eng_lang_calculator.ini");
        CMultiLangIni reader;
        const LanguageChoice choice = SelectLanguageFile(reader, f, dir.path() + "/none.reg");
        EXPECT_FALSE(choice.loaded);
        // The code is empty here, unlike after a bad registry file, because there is no English
        // file to fall back to either.
        EXPECT_EQ(choice.languageCode, "");
        EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false), "");
        EXPECT_EQ(ReadOemMode(f), 0);
    }
}

// std::filesystem cannot remove a tree deeper than the path limit: it is walked by descriptors.
void RemoveTreeAt(int parent, const char* name) {
    // Opens the name relative to its parent's descriptor, so no call ever sees a long path. The
    // open fails for anything but a folder, and also for a symbolic link, which is then removed as
    // a link without touching what it leads to.
    const int fd = openat(parent, name, O_DIRECTORY | O_RDONLY | O_NOFOLLOW);
    if (fd >= 0) {
        // From here on the stream owns the descriptor, and closedir closes both. Closing fd
        // separately would close it twice.
        DIR* dir = fdopendir(fd);
        // The names are collected before anything is removed, as it is not defined what readdir
        // returns for entries that change during the reading.
        std::vector<std::string> names;
        while (const dirent* e = readdir(dir))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                names.emplace_back(e->d_name);
        for (const std::string& n : names) RemoveTreeAt(dirfd(dir), n.c_str());
        closedir(dir);
    }
    // A folder can be removed only when it is empty, so this comes after its contents. What could
    // not be opened as a folder is removed as a file.
    unlinkat(parent, name, fd >= 0 ? AT_REMOVEDIR : 0);
}

// A real folder so deep that the language file's path exceeds what the system takes: the files
// are there, and still count as missing.
TEST(HostilePaths, AFolderDeeperThanThePathLimitCountsAsMissing) {
    TempDir dir;
    const std::string name(200, 'd');
    // A destructor does this work because a failed ASSERT leaves the test at once. Being declared
    // after dir, cleanup is destroyed before it, so the deep tree is gone when TempDir removes its
    // own folder.
    struct Cleanup {
        const TempDir& dir;
        const std::string& name;
        ~Cleanup() {
            const int root = open(dir.path().c_str(), O_DIRECTORY | O_RDONLY);
            RemoveTreeAt(root, name.c_str());
            close(root);
        }
    } cleanup{dir, name};
    int fd = open(dir.path().c_str(), O_DIRECTORY | O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string path = dir.path();
    // Each round goes one folder deeper and adds 201 characters to path. From a start of 20
    // characters, 20 rounds give 4040, still below 4096, and the 21st gives 4241 and ends the
    // loop.
    while (path.size() < PATH_MAX) {
        // The new folder is named relative to the last one, so the system is given only the 200
        // characters of one name while the full path grows beyond its limit.
        ASSERT_EQ(mkdirat(fd, name.c_str(), 0700), 0);
        const int next = openat(fd, name.c_str(), O_DIRECTORY | O_RDONLY);
        // The outer folder is closed before the check, so only one descriptor is open from round
        // to round.
        close(fd);
        ASSERT_GE(next, 0);
        fd = next;
        path += "/" + name;
    }
    // File names on Linux distinguish capitals, so these are two folders: one for the language
    // file and one for Option.ini.
    for (const char* folder : {"language", "Language"}) ASSERT_EQ(mkdirat(fd, folder, 0700), 0);
    for (const char* file : {"language/eng_lang_calculator.ini", "Language/Option.ini"}) {
        const int f = openat(fd, file, O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(f, 0);
        // One text serves both files, with a section for each reader. If either file were read
        // after all it would show, as a day text of "%d" or an OEM value of 2 where the checks
        // expect an empty text and 0.
        const char text[] = "[CALCULATOR_DLG]\nCALCUL_COMMON_DATA_DAYS=%d\n[COMMON]\nOEM=2\n";
        ASSERT_EQ(write(f, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
        close(f);
    }
    close(fd);

    CMultiLangIni reader;
    // The full path is used for the first time here. Opening a file through it fails for its
    // length, which has to end in the same answers as a file that is not there.
    const LanguageChoice choice = SelectLanguageFile(reader, path, dir.path() + "/none.reg");
    EXPECT_FALSE(choice.loaded);
    EXPECT_EQ(reader.GetLangText(kLangSection, "CALCUL_COMMON_DATA_DAYS", false), "");
    EXPECT_EQ(ReadOemMode(path), 0);
}

}  // namespace
