// The window's longest wait while a PHP run's large output is taken in, beside the
// interpreter's own time to print it.
//
// Ours: a document whose script prints N MB (lines of text, every 50th a PHP notice the
// messages panel lists) is run in its window (the Run button); a 5 ms timer on the main thread
// measures the largest gap between two of its ticks from the click until the run has ended and
// its messages are listed. The peer: the same script run by the interpreter into /dev/null.
//
// usage: run_output [megabytes=16]
#include "WindowGap.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 16;
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php-cgi"));
    if (php.isEmpty()) {
        std::fprintf(stderr, "no php-cgi\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("big.php"));
    {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(QStringLiteral("<?php\n$n = %1 * 1024 * 1024 / 80;\n"
                                  "for ($i = 0; $i < $n; $i++) {\n"
                                  "    if ($i % 50 == 0)\n"
                                  "        echo \"<br />\\n<b>Notice</b>:  thing $i in %2 on line "
                                  "4<br />\\n\";\n"
                                  "    else\n"
                                  "        echo str_pad(\"line $i\", 79, '.'), \"\\n\";\n"
                                  "}\n")
                       .arg(megabytes)
                       .arg(script)
                       .toUtf8());
    }

    QElapsedTimer peerClock;
    peerClock.start();
    QProcess peer;
    peer.setStandardOutputFile(QProcess::nullDevice());
    peer.start(php, {QStringLiteral("-q"), QStringLiteral("-f"), script});
    peer.waitForFinished(120000);
    const double peerMs = double(peerClock.nsecsElapsed()) / 1e6;

    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    form.show();
    TMainAssembly::Host(form).Workbench.Settings().SetValue(
        QStringLiteral("editDebugPathPHPInterpreter.Text"), php);
    if (!form.OpenDocument(script)) {
        std::fprintf(stderr, "the script did not open\n");
        return 1;
    }
    TMainChildForm *window = TMainAssembly::ActiveDocument(form);
    TDocumentPreview *preview = window->findChild<TDocumentPreview *>();
    bool done = false;
    QObject::connect(preview, &TDocumentPreview::runFinished, [&done] { done = true; });
    const TGap gap = measure([&] {
        preview->btn_preview()->click();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done)
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(180000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    if (!done) {
        std::fprintf(stderr, "the run did not end\n");
        return 1;
    }
    std::printf("%-44s %12s %12s %12s\n", "PHP run output", "longest gap", "ours total",
                "php alone");
    std::printf("%-44s %9.1f ms %9.1f ms %9.1f ms\n",
                qPrintable(QStringLiteral("%1 MB printed, shown and listed").arg(megabytes)),
                gap.LongestMs, gap.TotalMs, peerMs);
    return 0;
}
