// The section caption label: its height follows the caption font, a transparent label lets the
// parent show through, an opaque one fills with its colour, and the line takes the last row.
#include "tools/ui/ATXPtask.h"

#include <QImage>
#include <QTest>

class TestSectionLabel : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TXPSectionLabel label(nullptr, QStringLiteral("XPSectionLabel1"));
        QCOMPARE(label.Caption(), QString("XPSectionLabel1"));
        QVERIFY(label.Transparent());
        QVERIFY(label.LineDraw());
        QVERIFY(label.font().bold());
        QCOMPARE(label.Line(), QColor(0x80, 0x80, 0x80));
        QCOMPARE(label.size(), QSize(116, 19));
    }

    void painting_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("line");
        QTest::addColumn<QString>("caption");
        QTest::newRow("transparent with line") << true << true << " Localhost:";
        QTest::newRow("opaque with line") << false << true << " Localhost:";
        QTest::newRow("transparent, no line") << true << false << "Caption";
        QTest::newRow("empty caption") << false << true << "";
    }
    void painting()
    {
        QFETCH(bool, transparent);
        QFETCH(bool, line);
        QFETCH(QString, caption);
        QWidget parent;
        parent.resize(300, 100);
        parent.setAutoFillBackground(true);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::red);
        parent.setPalette(p);
        auto *label = new TXPSectionLabel(&parent, QStringLiteral("label"));
        label->SetCaption(caption);
        label->setGeometry(0, 0, 200, 60);
        label->SetTransparent(transparent);
        label->SetColor(Qt::blue);
        label->SetLine(Qt::green);
        label->SetLineDraw(line);

        // Whatever height was set, painting makes it the caption's text height plus 2.
        parent.grab();
        QCOMPARE(label->height(), QFontMetrics(label->font()).height() + 2);
        QCOMPARE(label->height(), label->CaptionHeight());

        const QImage image = parent.grab().toImage();
        const int last = label->height() - 1;
        // Far right of the middle row holds no text: the parent or the fill colour.
        const QColor middle = image.pixelColor(195, label->height() / 2);
        QCOMPARE(middle, transparent ? QColor(Qt::red) : QColor(Qt::blue));
        const QColor bottom = image.pixelColor(100, last);
        QCOMPARE(bottom,
                 line ? QColor(Qt::green) : (transparent ? QColor(Qt::red) : QColor(Qt::blue)));
        // Below the label the parent is untouched.
        QCOMPARE(image.pixelColor(100, last + 2), QColor(Qt::red));
        // An empty caption draws nothing but the line and the fill.
        if (caption.isEmpty()) {
            for (int x = 0; x < 200; x += 7)
                QCOMPARE(image.pixelColor(x, last / 2), QColor(Qt::blue));
        }
    }
};

QTEST_MAIN(TestSectionLabel)
#include "test_sectionlabel.moc"
