/*
 * Hands the command line to MainEntry and returns its exit code.
 */
#include "app/main_entry.h"

int main(int argc, char** argv) { return mech::app::MainEntry(argc, argv); }
