#pragma once
// The real main window, shown and activated under the offscreen platform,
// with its program folder (and Polly.ini) in a fresh temporary folder.
#include "Main/TFMmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class WindowTest : public ::testing::Test {
protected:
  QString PollyFile() const { return dir_.filePath(QStringLiteral("Polly.ini")); }

  void WritePollyFile(const QByteArray &content) const {
    QFile file(PollyFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QByteArray PollyFileContent() const {
    QFile file(PollyFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
  }

  // Creates and shows the window; its first activation initializes it.
  TFMmain &Start() {
    window_ = std::make_unique<TFMmain>(dir_.path());
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  TFMmain &Window() { return *window_; }

  QTemporaryDir dir_;
  std::unique_ptr<TFMmain> window_;
};
