/*
 * Starts the running test program again as nobody from a root process and waits for its exit
 * status. The executable is copied into a CopyFolder, and the child's environment is built from
 * the current one with Put: HOME points at the folder, LSAN_OPTIONS is rewritten by LeakOptionsIn,
 * and the caller's entries go last. The folder and the copy are then opened to everybody, and
 * setpriv is spawned with the copy and the arguments. The folder is destroyed when the function
 * returns, so it outlives the child.
 */
#include "run_unprivileged.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Readable for everybody, writable by root only; runnable or enterable too.
constexpr fs::perms kReadable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read;
constexpr fs::perms kRunnable = kReadable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// A fresh folder for the copy, removed with everything in it when the run is over.
struct CopyFolder {
    // Stays empty when mkdtemp fails; the caller checks for this, and the destructor then removes
    // nothing.
    fs::path path;
    CopyFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "krom_unprivileged_XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer itself, so the buffer must be writable;
        // the new folder starts with mode 0700.
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~CopyFolder()
    {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
};

std::string NameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Sets an entry "NAME=value" in a list of them, in place of one of the same name.
void Put(std::vector<std::string>& entries, const std::string& entry)
{
    // Only the first entry with the same name is replaced. An entry without '=' counts its whole
    // text as its name.
    for (std::string& e : entries)
        if (NameOf(e) == NameOf(entry)) {
            e = entry;
            return;
        }
    entries.push_back(entry);
}

// The sanitizer options with their suppression file copied into `folder`; a value ends at any
// of the separators the sanitizers accept.
std::string LeakOptionsIn(const std::string& options, const fs::path& folder)
{
    const std::string key = "suppressions=";
    const size_t start = options.find(key);
    if (start == std::string::npos) return options;
    const size_t valueStart = start + key.size();
    // find_first_of gives npos when the value runs to the end, and min turns that into the
    // string's length. For example, "suppressions=/s/l.supp:verbosity=1" is cut at ':' and becomes
    // "suppressions=FOLDER/lsan.supp:verbosity=1".
    const size_t valueEnd = std::min(options.find_first_of(" ,:\t\n\r", valueStart), options.size());
    const fs::path copy = folder / "lsan.supp";
    std::error_code failed;
    fs::copy_file(options.substr(valueStart, valueEnd - valueStart), copy, failed);
    // When the file cannot be copied, the options go through unchanged.
    if (failed) return options;
    fs::permissions(copy, kReadable);
    return options.substr(0, valueStart) + copy.string() + options.substr(valueEnd);
}
}

int RunAsUnprivileged(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    const CopyFolder folder;
    if (folder.path.empty()) return -1;
    std::error_code failed;
    const fs::path program = folder.path / fs::read_symlink("/proc/self/exe", failed).filename();
    if (failed || !fs::copy_file("/proc/self/exe", program, failed)) return -1;

    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) entries.emplace_back(*e);
    // A later Put replaces an earlier one, so the caller's entries, added last, can override even
    // HOME and LSAN_OPTIONS.
    Put(entries, "HOME=" + folder.path.string());
    if (const char* leaks = std::getenv("LSAN_OPTIONS"))
        Put(entries, "LSAN_OPTIONS=" + LeakOptionsIn(leaks, folder.path));
    for (const std::string& entry : environment) Put(entries, entry);

    // This runs only after the copy exists, and it makes the root-owned folder and program
    // enterable and runnable for nobody.
    fs::permissions(folder.path, kRunnable);
    fs::permissions(program, kRunnable);

    std::vector<std::string> command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                        program.string()};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv and envp point into command and entries, so those must stay unchanged until the spawn.
    for (std::string& a : command) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.path.c_str());
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    // waitpid is retried only when a signal interrupted it. A child that was ended by a signal
    // gives -1 below.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
