// The program body.
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::printf("Zorvalen\n");
  return 0;
}
