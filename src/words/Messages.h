// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's operator messages, as the message dialog shows them (a carriage
// return breaks one into its two lines).
#include <QString>

enum class Message { Connected, Disconnected, ConnectFailed, DigitsOnly, TestOk, SettingDone, SettingUndecided };
inline constexpr Message AllMessages[] = {Message::Connected, Message::Disconnected, Message::ConnectFailed,
                                          Message::DigitsOnly, Message::TestOk, Message::SettingDone,
                                          Message::SettingUndecided};

QString MessageText(Message message);
