#include <QCoreApplication>

int runUpscaleVerbsTest(int argc, char** argv);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return runUpscaleVerbsTest(argc, argv);
}
