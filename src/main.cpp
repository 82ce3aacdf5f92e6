#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <vector>

namespace {

// A plain function, not a lambda or function object: the plainest thing that
// std::for_each takes, so that nothing but printing one character stands
// between the reader and std::rotate.
void print_char(char character)
{
    std::cout << character;
}

} // namespace

int main()
{
    std::vector<char> one;
    one.push_back('h');
    one.push_back('e');
    one.push_back('l');
    one.push_back('l');
    one.push_back('o');
    one.push_back('w');
    one.push_back('o');
    one.push_back('r');
    one.push_back('l');
    one.push_back('d');

    std::for_each(one.begin(), one.end(), print_char);
    std::cout << "\nrotate\n";
    // The element at index 5, the sixth, becomes the first.
    std::rotate(one.begin(), one.begin() + 5, one.end());
    std::for_each(one.begin(), one.end(), print_char);

    // Until now the text may sit in the stream's buffer, so a full disk or a
    // closed descriptor shows only when the buffer is written out. Flushing
    // here, rather than at process exit where errors are dropped, is the last
    // chance to report the failure and exit non-zero. The standard library
    // does not promise to set errno, so it is cleared first: a stale value
    // must never be reported as the reason.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        const int error = errno;
        std::cerr << "rotate_demo: cannot write standard output";
        if (error != 0) {
            std::cerr << ": " << std::generic_category().message(error);
        }
        std::cerr << '\n';
        return EXIT_FAILURE;
    }
    return 0;
}
