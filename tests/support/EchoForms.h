#pragma once
// What a real RS-485 adapter hands back of the tool's own frame, for the
// tables that run the window and the console program on a simulated line;
// and the model C3 settings whose confirmation is the head of the request.
#include "device/LineAdapter.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct EchoForm {
  const char *name;
  simdev::AdapterOptions adapter;
};

inline void PrintTo(const EchoForm &form, std::ostream *os) { *os << form.name; }

inline const EchoForm EchoForms[] = {
    {"Echo", {true, {}, {}, 0}},
    {"OneStrayByteThenEcho", {true, {0x00}, {}, 0}},
    {"ThreeStrayBytesThenEcho", {true, {0xFF, 0x00, 0x7F}, {}, 0}},
    {"ChangedEcho", {true, {}, 3, 0}},
    {"StrayByteThenChangedEcho", {true, {0x00}, 7, 0}},
    {"StrayByteThenEchoThroughUsb", {true, {0x00}, {}, 16}},
    {"EchoWithThreeBytesChanged", {true, {}, 2, 0, 3}},
    {"StrayBytesThenEchoWithThreeBytesChangedThroughUsb", {true, {0xFF, 0x00}, 1, 16, 3}},
};

// An echo changed beyond recognition (all but its first byte) and then the
// device's reply: the reply is found behind it.
inline const EchoForm ReplyBehindUnrecognisedBytes{"SevenBytesChangedThenReply", {true, {}, 1, 0, 7}};

// The table of the window's and the console program's runs: each form,
// with the communication test and with a setting, with and without a
// device that answers.
enum class EchoCommand { Test, Setting };
using EchoCase = std::tuple<EchoForm, EchoCommand, bool>;

inline auto EchoCases() {
  return testing::Combine(testing::ValuesIn(EchoForms), testing::Values(EchoCommand::Test, EchoCommand::Setting),
                          testing::Bool());
}

inline std::string EchoCaseName(const EchoCase &c) {
  return std::string(std::get<0>(c).name) + (std::get<1>(c) == EchoCommand::Test ? "_Test" : "_Setting") +
         (std::get<2>(c) ? "_Device" : "_NoDevice");
}

// ID and new ID; the new line setting is 19200 baud, odd parity.
inline constexpr std::array<std::pair<int, int>, 8> C3PrefixPairs = {
    {{64, 24}, {67, 43}, {69, 77}, {70, 126}, {73, 129}, {74, 178}, {76, 212}, {79, 231}}};

// A pair as a table runs it: with no echo, or behind an adapter that puts a
// stray byte ahead of the echo and changes one of its bytes.
struct PrefixCase {
  int id, newId;
  bool echo;
};

inline const simdev::AdapterOptions PrefixCaseEcho{true, {0x00}, 5, 0};

inline std::vector<PrefixCase> PrefixCases() {
  std::vector<PrefixCase> cases;
  for (const auto &[id, newId] : C3PrefixPairs)
    for (const bool echo : {false, true})
      cases.push_back({id, newId, echo});
  return cases;
}

inline std::string PrefixCaseName(const PrefixCase &c) {
  return "Id" + std::to_string(c.id) + "To" + std::to_string(c.newId) + (c.echo ? "_StrayChangedEcho" : "_NoEcho");
}

inline void PrintTo(const PrefixCase &c, std::ostream *os) { *os << PrefixCaseName(c); }
