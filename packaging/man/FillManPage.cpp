// SPDX-License-Identifier: GPL-3.0-or-later
// Fills a manual page's template: the version, and the rates, parities and
// models of the tool's own tables as the program takes them, so the page
// can never name a value the program refuses or leave out one it takes.
//   FillManPage VERSION TEMPLATE PAGE
// A placeholder it does not know is an error, never left in the page.
#include "protocol/ModelTable.h"
#include "serial/LineTable.h"
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

// One word of each row, in table order: "a, b or c" (`last` before the last).
template <typename Row, size_t N>
std::string Listed(const Row (&rows)[N], const char *Row::*word, const char *last, bool lower = false) {
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) text += i + 1 == N ? std::string(" ") + last + " " : std::string(", ");
    text += rows[i].*word;
  }
  if (lower)
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 4) {
    std::cerr << "usage: FillManPage VERSION TEMPLATE PAGE\n";
    return 2;
  }
  const std::map<std::string, std::string> words = {
      {"PROJECT_VERSION", argv[1]},
      {"UART_BAUD_WORDS", Listed(BaudRows, &BaudRow::label, "or")},
      {"UART_PARITY_WORDS", Listed(ParityRows, &ParityRow::label, "or", true)},
      {"UART_MODEL_CODES", Listed(ModelRows, &ModelRow::code, "or")},
      {"UART_MODEL_NAMES", Listed(ModelRows, &ModelRow::name, "and")},
  };
  std::ifstream in(argv[2], std::ios::binary);
  if (!in.is_open()) {
    std::cerr << argv[2] << ": cannot be read\n";
    return 1;
  }
  std::stringstream read;
  read << in.rdbuf();
  const std::string text = read.str();
  std::string page;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('@', at);
    const size_t close = open == std::string::npos ? open : text.find('@', open + 1);
    if (close == std::string::npos) {
      page += text.substr(at);
      break;
    }
    const auto word = words.find(text.substr(open + 1, close - open - 1));
    if (word == words.end()) {
      std::cerr << argv[2] << ": unknown placeholder " << text.substr(open, close - open + 1) << "\n";
      return 1;
    }
    page += text.substr(at, open - at) + word->second;
    at = close + 1;
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::cerr << argv[3] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
