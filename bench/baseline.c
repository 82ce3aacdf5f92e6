/* The yardstick for rotate_demo's start-up: the same 28 bytes written by a
 * plain C program, built with the compiler's defaults and dynamic linking. */
#include <stdio.h>

int main(void)
{
    fputs("helloworld\nrotate\nworldhello", stdout);
    return 0;
}
