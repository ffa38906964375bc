/*
 * Hands the host argv[0] and runPriceUpdate, and returns its result.
 */
#include "platform/host.h"
#include "update/price_update.h"

int main(int, char** argv) { return qk::runOnHost(argv[0], "QKTRANS2", qk::update::runPriceUpdate); }
