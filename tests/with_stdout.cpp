// Starts a program with its standard output on a file opened read-only, or
// closed, so that every write it makes fails, and exits with its exit status.
// It needs no shell and no /dev/full, so the write-failure cases run the same
// on every host: natively, under qemu-user or Wine, and with MSVC.
//
//   with_stdout readonly <file> <program> [<argument>...]
//   with_stdout closed <program> [<argument>...]
//
// Its own failures exit 125, which the program under test never does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int helper_failed = 125;

int fail(const char* what)
{
    // Standard output may be the very descriptor that was just taken away.
    std::fprintf(stderr, "with_stdout: %s: %s\n", what, std::strerror(errno));
    return helper_failed;
}

#ifdef _WIN32
int open_read_only(const char* path)
{
    return _open(path, _O_RDONLY | _O_BINARY);
}
bool replace_descriptor(int from, int to)
{
    return _dup2(from, to) == 0;
}
void close_descriptor(int descriptor)
{
    _close(descriptor);
}

// _spawnv joins its arguments with spaces and leaves the quoting to the
// caller: each is quoted the way the child's C runtime will split it again.
std::string quoted(std::string_view argument)
{
    std::string result = "\"";
    std::size_t backslashes = 0;
    for (const char character : argument) {
        if (character == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        result.append(character == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        result += character;
    }
    result.append(backslashes * 2, '\\');
    result += '"';
    return result;
}

// Windows has no exec that keeps the process: the child inherits the C
// runtime's descriptors, and its status is passed on.
int run(char** command)
{
    std::vector<std::string> arguments;
    for (char** argument = command; *argument != nullptr; ++argument) {
        arguments.push_back(quoted(*argument));
    }
    std::vector<const char*> child_argv;
    for (const std::string& argument : arguments) {
        child_argv.push_back(argument.c_str());
    }
    child_argv.push_back(nullptr);
    const auto status = _spawnv(_P_WAIT, command[0], child_argv.data());
    if (status < 0) {
        return fail(command[0]);
    }
    return static_cast<int>(status);
}
#else
int open_read_only(const char* path)
{
    return open(path, O_RDONLY | O_CLOEXEC);
}
bool replace_descriptor(int from, int to)
{
    return dup2(from, to) == to;
}
void close_descriptor(int descriptor)
{
    close(descriptor);
}

int run(char** command)
{
    execv(command[0], command);
    return fail(command[0]);
}
#endif

int usage()
{
    std::fputs("usage: with_stdout readonly <file> <program> [<argument>...]\n"
               "       with_stdout closed <program> [<argument>...]\n",
               stderr);
    return helper_failed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return usage();
    }
    const std::string_view mode = argv[1];
    int first = 2;
    if (mode == "readonly") {
        if (argc < 4) {
            return usage();
        }
        first = 3;
    } else if (mode != "closed") {
        return usage();
    }
    char** const command = argv + first;

    if (mode == "readonly") {
        const int file = open_read_only(argv[2]);
        if (file < 0 || !replace_descriptor(file, 1)) {
            return fail(argv[2]);
        }
        if (file != 1) {
            close_descriptor(file);
        }
    } else {
        close_descriptor(1);
    }
    return run(command);
}
