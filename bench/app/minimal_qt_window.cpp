// The yardsticks of the start-up benchmark: a Qt program that shows one empty window, or with
// "--text" a window with a one-item menu bar and an Arabic label (so that fonts are loaded as the
// program's own window needs them), and ends as soon as its event loop runs with the window shown.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(300, 500);
  if (text) {
    window.menuBar()->addMenu(QString::fromUtf8(u8"ملف"));
    window.setCentralWidget(new QLabel(QString::fromUtf8(u8"جاهز")));
  }
  window.show();
  QTimer::singleShot(0, [] {
    std::fflush(nullptr);
    std::_Exit(0);  // as the program's own process exit does
  });
  return app.exec();
}
