// Exits 0 when the C library can put the locale named by its argument in
// force, 1 when it cannot. The tests ask it, under the target's emulator,
// which of the locales that their cases name really exist there.
#include <clocale>

int main(int argc, char** argv)
{
    return argc == 2 && std::setlocale(LC_ALL, argv[1]) != nullptr ? 0 : 1;
}
