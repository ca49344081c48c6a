// Ziduvo: the register of a small shop that buys and sells pet dogs.
#include "program/Startup.h"

int main(int argc, char* argv[]) {
    return program::Main(argc, argv);
}
