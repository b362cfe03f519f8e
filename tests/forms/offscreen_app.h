// One application object for the widget tests, on Qt's offscreen platform (no display needed).
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <ostream>

// Test messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace forms_test {

inline QApplication& OffscreenApp() {
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "forms_tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A first member of a fixture that holds widgets, so the application exists before them.
struct AppFirst {
    AppFirst() { OffscreenApp(); }
};

// An editor commits its value on Enter through a queued call: let it run.
inline void CommitQueued() {
    QCoreApplication::processEvents();
}

} // namespace forms_test
