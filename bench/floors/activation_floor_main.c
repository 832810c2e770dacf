/* The activation floor with raw system calls only: no event loop. */
#include "activation_floor.h"

int main(int argc, char** argv) {
    return activation_floor_main(argc, argv, 0);
}
