// Widget tests run the real window on Qt's offscreen platform, also during
// test discovery.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
