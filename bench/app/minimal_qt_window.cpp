// The yardsticks of the start-up benchmark, Qt programs that show one window of the program's size
// and end as soon as their event loop runs with the window shown:
//   (none)     an empty window
//   --text     a one-item menu bar and an Arabic label, so that fonts are loaded as the program's
//              own window needs them
//   --content  the kinds of content of the program's main window: right to left, an Arabic title,
//              a menu bar of two Arabic menus, the working folder's picture "Image/mainback.jpg"
//              at its size, and a status bar with an Arabic item and a clock item kept by a timer
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 500;
constexpr int kClockWidth = 70;
constexpr int kClockIntervalMs = 1000;

QString clock_text() {
  return QTime::currentTime().toString("hh:mm:ss");
}

void add_content(QMainWindow& window) {
  window.setLayoutDirection(Qt::RightToLeft);
  window.setWindowTitle(QString::fromUtf8(u8"برنامج مهام عمال الفندق"));
  QMenu* file = window.menuBar()->addMenu(QString::fromUtf8(u8"ملف"));
  file->addAction(QString::fromUtf8(u8"خروج"));
  QMenu* data = window.menuBar()->addMenu(QString::fromUtf8(u8"تسجيل البيانات"));
  QMenu* workers = data->addMenu(QString::fromUtf8(u8"الافراد العاملين فى الفندق"));
  workers->addAction(QString::fromUtf8(u8"تسجيل بيانات فرد جديد"));
  workers->addSeparator();
  workers->addAction(QString::fromUtf8(u8"البحث عن فرد"));
  workers->addSeparator();
  data->addAction(QString::fromUtf8(u8"يومية مهام عمال الفندق"));
  data->addSeparator();

  auto* picture = new QLabel;
  picture->setPixmap(QPixmap("Image/mainback.jpg"));
  picture->setFixedSize(kWidth, kHeight);
  window.setCentralWidget(picture);

  QStatusBar* status = window.statusBar();
  status->setSizeGripEnabled(false);
  status->addWidget(new QLabel(QString::fromUtf8(u8"جاهز")), 1);
  auto* clock = new QLabel(clock_text());
  clock->setFixedWidth(kClockWidth);
  clock->setAlignment(Qt::AlignCenter);
  status->addPermanentWidget(clock);
  auto* timer = new QTimer(&window);
  QObject::connect(timer, &QTimer::timeout, clock, [clock] { clock->setText(clock_text()); });
  timer->start(kClockIntervalMs);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(kWidth, kHeight);
  if (std::strcmp(mode, "--text") == 0) {
    window.menuBar()->addMenu(QString::fromUtf8(u8"ملف"));
    window.setCentralWidget(new QLabel(QString::fromUtf8(u8"جاهز")));
  }
  if (std::strcmp(mode, "--content") == 0) add_content(window);
  window.show();
  QTimer::singleShot(0, [] {
    std::fflush(nullptr);
    std::_Exit(0);  // as the program's own process exit does
  });
  return app.exec();
}
