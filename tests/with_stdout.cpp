// Starts a program with its standard output closed, so that every write it
// makes fails, and exits with its exit status. It needs no shell and no
// /dev/full, so the case runs the same wherever a program can start
// another: natively, under qemu-user or Wine, and with MSVC.
//
//   with_stdout closed <program> [<argument>...]
//
// Its own failures exit 125, which the program under test never does.
#include <cerrno>
#include <iostream>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <string> // the quoting of the child's arguments, Windows' only
#include <vector>
#else
#include <unistd.h>
#endif

namespace {

constexpr int helper_failed = 125;
constexpr int stdout_descriptor = 1;

int fail(std::string_view what)
{
    const int error = errno;
    // Standard error, since standard output is the descriptor taken away.
    std::cerr << "with_stdout: " << what << ": " << std::generic_category().message(error) << '\n';
    return helper_failed;
}

#ifdef _WIN32
int close_descriptor(int descriptor)
{
    return _close(descriptor);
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
int close_descriptor(int descriptor)
{
    return close(descriptor);
}

int run(char** command)
{
    execv(command[0], command);
    return fail(command[0]);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || std::string_view(argv[1]) != "closed") {
        std::cerr << "usage: with_stdout closed <program> [<argument>...]\n";
        return helper_failed;
    }
    // EBADF: it was closed already, which is what is wanted.
    if (close_descriptor(stdout_descriptor) != 0 && errno != EBADF) {
        return fail("cannot close standard output");
    }
    return run(argv + 2);
}
