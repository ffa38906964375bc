/*
 * Passes the command line and the program's own folder to runExport and exits with its status.
 */
#include <string>
#include <vector>

#include "export/export_command.h"
#include "platform/command_host.h"
#include "platform/posix_machine.h"

int main(int argc, char** argv) {
  qk::HostCommandMachine machine;
  return qk::exporter::runExport(machine, qk::executableDirectory(argv[0]), std::vector<std::string>(argv + 1, argv + argc));
}
