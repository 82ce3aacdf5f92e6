// Exits 0 when it can write to standard output and 1 when it cannot. The
// tests run it under the emulator with standard output closed, to learn
// whether the emulator hands the program a closed descriptor as it is.
#include <cstdio>

int main()
{
    return std::fputs("x", stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
