#pragma once
// The real main window, shown and activated under the offscreen platform,
// with its program folder (and Polly.ini) in a fresh temporary folder.
#include "window/Main/TFMmain.h"
#include "support/ModalCloser.h"
#include "support/WindowDoor.h"
#include "support/TextFile.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Closes the window as the operator does: the notice, then the save.
inline bool CloseWindow(TFMmain &w, ModalCloser::Action action = ModalCloser::PressEnter) {
  ModalCloser closer(1, std::move(action));
  const bool closed = w.close();
  EXPECT_FALSE(closer.gaveUp());
  return closed;
}

class WindowTest : public ::testing::Test {
protected:
  QString PollyFile() const { return dir_.filePath(QStringLiteral("Polly.ini")); }

  void WritePollyFile(const QByteArray &content) const { WriteWholeFile(PollyFile(), content); }

  QByteArray PollyFileContent() const { return ReadWholeFile(PollyFile()); }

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
