// SPDX-License-Identifier: GPL-3.0-or-later
// The model table and what follows it in the protocol layer: the MODEL
// list's items and the setting frame, row by row.
#include "Bytes.h"
#include "protocol/ModelItems.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The MODEL list's index chooses the row: rows are only ever added after these.
TEST(ModelTable, TheIndicesOfTheModelListKeepTheirRows) {
  ASSERT_GE(ModelCount, 3);
  const struct {
    const char *name, *code;
    uint16_t setRegister;
    bool paddedValues;
  } design[] = {
      {"Torvane A1", "A1", 0xC170, false},
      {"Torvane B2", "B2", 0xC028, true},
      {"Torvane C3", "C3", 0xC003, false},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(ModelRows[i].name, design[i].name) << i;
    EXPECT_STREQ(ModelRows[i].code, design[i].code) << i;
    EXPECT_EQ(ModelRows[i].setRegister, design[i].setRegister) << i;
    EXPECT_EQ(ModelRows[i].paddedValues, design[i].paddedValues) << i;
  }
}

// Names and codes name one row each; the console takes a code in any case.
TEST(ModelTable, EveryRowFollowsThrough) {
  ASSERT_EQ(ModelItems.size(), ModelCount);
  QSet<QString> names, codes;
  for (int i = 0; i < ModelCount; ++i) {
    const ModelRow &row = ModelRows[i];
    EXPECT_EQ(ModelItems[i], QString::fromLatin1(row.name)) << i;
    names << QString::fromLatin1(row.name);
    codes << QString::fromLatin1(row.code).toUpper();
    const auto frame = BuildSetFrame(i, "1", "2", 1, 0);
    ASSERT_TRUE(frame.has_value()) << i;
    const ByteBlock values = row.paddedValues ? Bytes("02 00 01 00 00 00") : Bytes("02 01 00");
    ByteBlock head{0x01, 0x10, static_cast<uint8_t>(row.setRegister >> 8), static_cast<uint8_t>(row.setRegister & 0xFF),
                   0x00, 0x00, static_cast<uint8_t>(values.size())};
    head.insert(head.end(), values.begin(), values.end());
    EXPECT_EQ(ByteBlock(frame->begin(), frame->end() - 2), head) << row.name;
    EXPECT_TRUE(Check_CRC16(*frame)) << row.name;
  }
  EXPECT_EQ(names.size(), ModelCount);
  EXPECT_EQ(codes.size(), ModelCount);
}

} // namespace
