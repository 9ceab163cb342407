// A command line for the built program run without a display: its arguments
// and this process's environment less DISPLAY, in the forms that
// posix_spawn and execve take. Keeps the texts that the arrays point into.
#pragma once

#include <string>
#include <unistd.h>
#include <vector>

namespace kxtest {

class HeadlessCommand {
 public:
  HeadlessCommand(const std::string& program, const std::vector<std::string>& args) : words_{program} {
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& word : words_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (std::string(*entry).rfind("DISPLAY=", 0) != 0) variables_.push_back(*entry);
    for (std::string& variable : variables_) envp_.push_back(variable.data());
    envp_.push_back(nullptr);
  }
  HeadlessCommand(const HeadlessCommand&) = delete;
  HeadlessCommand& operator=(const HeadlessCommand&) = delete;

  const char* Program() const { return argv_[0]; }
  char* const* Argv() const { return argv_.data(); }
  char* const* Envp() const { return envp_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<std::string> variables_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

}  // namespace kxtest
