#pragma once
// Raised errors of the tool and its platform layer. Handlers catch them only
// where the tool's behaviour says so; the rest reach the error report. Each
// layer declares its own: here the base and the protocol layer's; the serial
// layer's in serial/ComPortError.h, the settings layer's in
// settings/IniFileError.h.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
  explicit Exception(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &Message() const { return message_; }

private:
  QString message_;
};

// A text that is not an integer (integer text conversion).
class EConvertError : public Exception {
public:
  using Exception::Exception;
};
