// The least a Qt Core program does before it prints a line: the yardstick
// for the console program's start-up.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
  QCoreApplication application(argc, argv);
  std::puts("hello");
  return 0;
}
