/*
 * Runs the stock select program on the host as QKADDEL2.
 */
#include "select/stock_select.h"
#include "platform/host.h"
int main(int, char** argv) { return qk::runOnHost(argv[0], "QKADDEL2", qk::select::runStockSelect); }
