#pragma once

// Reading the page one of the program's browser views shows: a script run in it, its value
// waited for.
#include "shell/ui/browser/uBrowserEngine.h"

#include <QElapsedTimer>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <memory>

inline QVariant evalJs(QWidget *view, const QString &script, int waitMs = 20000)
{
    // The answer may come after the wait is given up: it then lands in a value nobody reads.
    auto answer = std::make_shared<std::pair<bool, QVariant>>(false, QVariant());
    BrowserEngine()->RunJavaScript(view, script, [answer](const QVariant &value) {
        answer->first = true;
        answer->second = value;
    });
    QElapsedTimer timer;
    timer.start();
    while (!answer->first && timer.elapsed() < waitMs)
        QTest::qWait(20);
    return answer->second;
}
