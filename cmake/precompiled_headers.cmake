# Precompiled headers, parsed once per build instead of once per source file. Each set is built
# by an object library of its own and reused by every target of its kind: the window libraries
# here, the test programs in tests/support. A set holds only headers that a target of its kind
# may include: the logic libraries have none, so that they still cannot reach a widget.
set(QUORVELLA_PRECOMPILED_SOURCE ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)

add_library(window_pch OBJECT ${QUORVELLA_PRECOMPILED_SOURCE})
target_link_libraries(window_pch PRIVATE Qt6::Widgets)
target_precompile_headers(window_pch PRIVATE <QApplication> <QComboBox> <QGroupBox>
    <QHBoxLayout> <QLabel> <QLineEdit> <QListWidget> <QMainWindow> <QPushButton> <QStatusBar>
    <QString> <QVBoxLayout> <functional> <memory> <string> <vector>)
