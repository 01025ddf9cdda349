// The program's lines for the player on the terminal. Each begins with
// "zorblix: ", so that among the lines of other programs in the same
// terminal (the synthesiser's, the desktop's) the player sees whose it is.
#pragma once

#include <string_view>

struct FileProblem;

// The name the lines begin with: "zorblix", unless a tool of the game's
// (the autoplay bot) gives its own at its start.
void TellAs(std::string_view program);
// A line on the error stream: what went wrong, or what the game goes on without.
void Tell(std::string_view what);
// A file's problem: "zorblix: path:line: what".
void Tell(const FileProblem& problem);
// A line on the standard output: something done that the player asked for.
void TellDone(std::string_view what);
