/*
 * Starts runDataEntry through the host under the program name QKENTRY2.
 */
#include "entry/data_entry.h"
#include "platform/host.h"

int main(int, char** argv) { return qk::runOnHost(argv[0], "QKENTRY2", qk::entry::runDataEntry); }
