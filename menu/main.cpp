/*
 * Passes the master menu to the host runner, whose result becomes the exit status.
 */
#include "menu/master_menu.h"
#include "platform/host.h"

int main(int, char** argv) { return qk::runOnHost(argv[0], "QKMMENU2", qk::menu::runMasterMenu); }
