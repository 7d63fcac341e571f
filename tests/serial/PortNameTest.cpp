/*
 * Checks how a port name turns into a device path, and how a name and the text of the PORT field
 * turn into each other. The first mapping is driven by a table, each row running as a test of its
 * own; the second loops over sample fields and names. Only strings are compared, and the tests
 * create none of the devices they name.
 */
#include "serial/PortName.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

struct NameCase {
  const char *name;
  const char *device; // nullptr: no device
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << '"' << c.name << "\" -> " << (c.device ? c.device : "none"); }

class PortNameMapping : public ::testing::TestWithParam<NameCase> {};

TEST_P(PortNameMapping, MapsTheToolsPortNameToADevice) {
  const NameCase c = GetParam();
  const std::optional<QString> path = PortDevicePath(QString::fromUtf8(c.name));
  if (c.device)
    EXPECT_EQ(path, std::optional<QString>(QString::fromUtf8(c.device)));
  else
    EXPECT_EQ(path, std::nullopt) << path.value_or(QString()).toStdString();
}

// Numbers count from one but ttyS from zero, so COM12 gives ttyS11; COM010 is read as decimal ten
// and gives ttyS9. COM0 has no port below it, and 99999999999 overflows 32 bits. An absolute path
// is taken whole, while pts/3 and ".." are refused.
INSTANTIATE_TEST_SUITE_P(Linux, PortNameMapping,
                         ::testing::Values(NameCase{"COM1", "/dev/ttyS0"}, NameCase{"COM3", "/dev/ttyS2"},
                                           NameCase{"COM12", "/dev/ttyS11"}, NameCase{"COM010", "/dev/ttyS9"},
                                           NameCase{"COMttyUSB0", "/dev/ttyUSB0"},
                                           NameCase{"COMttyACM0", "/dev/ttyACM0"},
                                           NameCase{"COMA", "/dev/A"},
                                           NameCase{"COM/tmp/uart-demo/ttyDEVICE", "/tmp/uart-demo/ttyDEVICE"},
                                           NameCase{"COM/dev/serial/by-id/usb-FTDI-if00", "/dev/serial/by-id/usb-FTDI-if00"},
                                           NameCase{"COM", nullptr}, NameCase{"COM0", nullptr},
                                           NameCase{"COM99999999999", nullptr}, NameCase{"COM..", nullptr},
                                           NameCase{"COMpts/3", nullptr}, NameCase{"LPT1", nullptr},
                                           NameCase{"com1", nullptr}, NameCase{"", nullptr}),
                         [](const auto &info) {
                           // GoogleTest wants names that are not empty, hold only letters, digits
                           // and underscores, and are unique: "COM.." becomes "COM__", so a new
                           // case must differ in more than punctuation.
                           std::string name = *info.param.name ? info.param.name : "Empty";
                           for (char &c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The field makes the name and comes back out of it unchanged, whatever it
// holds; a name that was not made from a field gives none back.
TEST(PortNameField, MakesTheNameFromTheFieldAndBack) {
  // Only one prefix comes off: "COM4" makes "COMCOM4" and returns as "COM4". The empty field
  // returns as an empty string, not as nothing.
  for (const char *field : {"", "3", "010", "ttyUSB0", "/dev/serial/by-id/usb-FTDI-if00", "COM4", "포트"}) {
    const QString name = PortNameFromField(QString::fromUtf8(field));
    EXPECT_EQ(name, QStringLiteral("COM") + QString::fromUtf8(field));
    EXPECT_EQ(PortFieldFromName(name), std::optional<QString>(QString::fromUtf8(field))) << field;
  }
  for (const char *name : {"", "LPT1", "com3", "CO", " COM3"})
    EXPECT_EQ(PortFieldFromName(QString::fromUtf8(name)), std::nullopt) << name;
}

} // namespace
