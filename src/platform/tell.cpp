#include "platform/tell.h"

#include <iostream>

#include "platform/user_files.h"

#include <string>

namespace {

std::string& Speaker() {
  static std::string speaker = "zorblix";
  return speaker;
}

}  // namespace

void TellAs(std::string_view program) { Speaker() = program; }

void Tell(std::string_view what) { std::cerr << Speaker() << ": " << what << '\n'; }

void Tell(const FileProblem& problem) { Tell(problem.Text()); }

// Flushed at once: the line may be waited for by whoever reads the output.
void TellDone(std::string_view what) { std::cout << Speaker() << ": " << what << std::endl; }
