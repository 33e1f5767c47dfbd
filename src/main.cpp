#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessary");
    QMainWindow window;
    window.setWindowTitle("Tessary");
    window.setFixedSize(774, 476);
    window.setCentralWidget(new QLabel("Tessary"));
    window.show();
    return app.exec();
}
