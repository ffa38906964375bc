// Everything a program reaches of the machine. Programs get one of these from their main (the
// real machine) or from a test (the fake platform) and use nothing else.
#pragma once

#include <string>

#include "platform/console.h"
#include "platform/data_folder_lock.h"
#include "platform/file_system.h"
#include "platform/graphics_display.h"
#include "platform/machine.h"
#include "platform/printer.h"

namespace qk {

struct Platform {
  Console& console;
  FileSystem& files;
  ProgramStarter& programs;
  Clock& clock;
  RandomSource& random;
  Printer& printer;            // "LPT1:" and the chart pictures
  GraphicsDisplay& graphics;   // shows the chart's GraphicsScreen
  DataFolderLock& dataFolderLock;  // one writer per data folder
};

// How a program run ended: the exit status, and for a program that ends without a word on the
// screen (or through the fatal report) one line for standard error, written after the terminal
// is restored.
struct RunResult {
  int exitCode = 0;
  std::string message;
};

}  // namespace qk
