/*
 * Passes runPortfolio to the host runner under the program's name.
 */
#include "platform/host.h"
#include "portfolio/portfolio_program.h"

int main(int, char** argv) { return qk::runOnHost(argv[0], "QKPORTA2", qk::portfolio::runPortfolio); }
