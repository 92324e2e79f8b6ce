#pragma once

// The pixels a grab of the screen sees. On the offscreen platform a grab is the picture of the
// windows shown, the last shown on top; the minimal platform gives no pixels at all.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <memory>

// A window over the whole screen showing `picture` stretched to it, shown last so that a grab
// of the screen sees it.
inline std::unique_ptr<QLabel> showOnScreen(const QImage &picture)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto desktop = std::make_unique<QLabel>(nullptr, Qt::FramelessWindowHint);
    desktop->setPixmap(QPixmap::fromImage(picture.scaled(screen.size())));
    desktop->setGeometry(screen);
    desktop->show();
    if (!QTest::qWaitForWindowExposed(desktop.get()))
        QTest::qFail("the picture of the screen was not shown", __FILE__, __LINE__);
    return desktop;
}

// Whether this program runs on a platform that gives no pixels of the screen.
inline bool withoutScreenPixels()
{
    return QGuiApplication::platformName() == QLatin1String("minimal");
}

// Runs a test function of this program again, in a program of its own on the minimal
// platform, and fails with its output when it fails there.
inline void runWithoutScreenPixels(const char *function)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAll();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             output.constData());
}
