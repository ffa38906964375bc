// qk_agreement_check DATA-FOLDER: prints one line for each disagreement between the folder's
// index and its price history files (see agreement_check.h). Exits 0 when they all agree, 1
// when any disagree, 2 when it is not given one folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/agreement_check.h"

int main(int argc, char** argv) {
  std::error_code error;
  if (argc != 2 || !std::filesystem::is_directory(argv[1], error)) {
    std::fprintf(stderr, "usage: qk_agreement_check DATA-FOLDER\n");
    return 2;
  }
  const std::vector<std::string> problems = qk::testing::agreementProblems(argv[1]);
  for (const std::string& problem : problems) std::printf("%s\n", problem.c_str());
  return problems.empty() ? 0 : 1;
}
