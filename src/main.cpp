// Tessary: the key map editor of an Orlune voice-messaging server.

#include "ui/program.h"

int main(int argc, char** argv) {
    return tessary::runTessary(argc, argv);
}
