// The main of test programs that need Qt's event loop and widgets (offscreen), with Qt's own texts
// in Chinese as the program has them. They end as the program does (core/process_end.h).

#include "core/process_end.h"
#include "core/qt_translations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    quorvella::installChineseQtTexts();
    testing::InitGoogleTest(&argc, argv);
    quorvella::endProcess(RUN_ALL_TESTS());
}
