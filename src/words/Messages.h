// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's operator messages, as the message dialog shows them (a carriage
// return breaks one into its two lines).
#include "protocol/Verdict.h"
#include <QString>
#include <optional>

enum class Message { Connected, Disconnected, ConnectFailed, DigitsOnly, TestOk, SettingDone, SettingUndecided };
inline constexpr Message AllMessages[] = {Message::Connected, Message::Disconnected, Message::ConnectFailed,
                                          Message::DigitsOnly, Message::TestOk, Message::SettingDone,
                                          Message::SettingUndecided};

QString MessageText(Message message);
// The message a verdict is reported with; none for any but a test reply, a
// setting confirmed and a setting left undecided.
std::optional<Message> VerdictMessage(VerdictKind verdict);
