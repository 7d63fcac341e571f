// A standard Modbus RTU master (libmodbus) against the simulated device.
#include "device/PtyDevice.h"

#include <gtest/gtest.h>
#include <modbus.h>

using namespace simdev;

namespace {

// Lets libmodbus judge the simulated device's framing, checksums and exceptions over a
// pseudo-terminal. ModbusClient owns the context from construction to destruction. Tests declare
// it after the PtyDevice, so it closes its end before the device goes away.
struct ModbusClient {
  modbus_t *ctx;
  ModbusClient(const std::string &path, int baud, char parity, int slave)
      : ctx(modbus_new_rtu(path.c_str(), baud, parity, 8, 1)) {
    EXPECT_NE(ctx, nullptr);
    modbus_set_slave(ctx, slave);
    modbus_set_response_timeout(ctx, 2, 0);
    EXPECT_EQ(modbus_connect(ctx), 0) << modbus_strerror(errno);
  }
  ~ModbusClient() {
    modbus_close(ctx);
    modbus_free(ctx);
  }
};

TEST(ModbusInterop, LibmodbusReads44InputRegisters) {
  // Baud index 1 and parity index 1 correspond to the 19200 and 'E' the client opens with.
  const DeviceState state{7, 1, 1, 2};
  DeviceOptions options;
  options.state = state;
  PtyDevice device(options);
  ModbusClient client(device.SlavePath(), 19200, 'E', 7);
  uint16_t registers[44] = {};
  ASSERT_EQ(modbus_read_input_registers(client.ctx, 0, 44, registers), 44) << modbus_strerror(errno);
  // ID, baud, parity, model, firmware, serial number, status, temperature, supply
  const uint16_t head[10] = {7, 1, 1, 2, 0x0200, 0x0012, 0x3456, 0, 235, 2400};
  // Ten values for nine names: the serial number fills two registers, 0x0012 and 0x3456.
  for (int r = 0; r < 10; ++r)
    EXPECT_EQ(registers[r], head[r]) << r;
  // Tenths: register 11 holds 1037 for 103.7, and the last, register 43, holds 2221.
  for (int r = 10; r < 44; ++r) // channels 100.0, 103.7, 107.4, ...
    EXPECT_EQ(registers[r], 1000 + 37 * (r - 10)) << r;
}

TEST(ModbusInterop, LibmodbusSeesTheDevicesExceptions) {
  PtyDevice device;
  ModbusClient client(device.SlavePath(), 9600, 'N', 1);
  uint16_t registers[10] = {};
  EXPECT_EQ(modbus_read_input_registers(client.ctx, 250, 10, registers), -1);
  EXPECT_EQ(errno, EMBXILADD);
  // This call sends function 3, while the reads above use function 4, so the device refuses the
  // function itself.
  EXPECT_EQ(modbus_read_registers(client.ctx, 0, 1, registers), -1);
  EXPECT_EQ(errno, EMBXILFUN);
}

} // namespace
