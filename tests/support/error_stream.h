// What the program says on the error stream (Tell's lines) while a test
// looks: the messages a player would read, caught to be compared.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

class ErrorStream {
 public:
  ErrorStream() : old_(std::cerr.rdbuf(said_.rdbuf())) {}
  ~ErrorStream() { std::cerr.rdbuf(old_); }
  ErrorStream(const ErrorStream&) = delete;
  ErrorStream& operator=(const ErrorStream&) = delete;
  std::string Said() const { return said_.str(); }

 private:
  std::ostringstream said_;
  std::streambuf* old_;
};
