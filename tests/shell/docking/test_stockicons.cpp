#include "shell/ui/docking/uIconCachingStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>

// The program's style hands out stock icons that are made on first use and keep only the
// pictures asked of them: each must draw as the style underneath draws it, at every size, pixel
// ratio and mode, whatever was asked before.
class TestStockIcons : public QObject
{
    Q_OBJECT

private slots:
    void drawAsTheStyleUnderneath();
};

namespace {

QImage painted(const QIcon &icon, const QSize &size, qreal ratio, QIcon::Mode mode)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

} // namespace

void TestStockIcons::drawAsTheStyleUnderneath()
{
    // Every style the preferences offer.
    for (const QString &base : QStyleFactory::keys()) {
        TIconCachingStyle style(QStyleFactory::create(base));
        std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
        const QList<QStyle::StandardPixmap> icons{QStyle::SP_TitleBarCloseButton,
                                                  QStyle::SP_TitleBarNormalButton,
                                                  QStyle::SP_DirIcon,
                                                  QStyle::SP_FileIcon,
                                                  QStyle::SP_LineEditClearButton,
                                                  QStyle::SP_DialogOkButton,
                                                  QStyle::SP_ArrowLeft,
                                                  QStyle::SP_BrowserReload};
        // Small sizes first, then larger ones and back: sizes asked later make the icon again.
        const QList<int> extents{16, 22, 24, 32, 16, 48, 22};
        for (const QStyle::StandardPixmap sp : icons) {
            const QIcon ours = style.standardIcon(sp);
            const QIcon theirs = plain->standardIcon(sp);
            QVERIFY(!ours.isNull());
            for (const int extent : extents) {
                for (const qreal ratio : {1.0, 2.0}) {
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                        const QSize size(extent, extent);
                        const QByteArray what = QByteArray::number(int(sp)) + " at " +
                                                QByteArray::number(extent) + " x" +
                                                QByteArray::number(ratio) + " mode " +
                                                QByteArray::number(int(mode));
                        QVERIFY2(ours.actualSize(size, mode) == theirs.actualSize(size, mode),
                                 what.constData());
                        QVERIFY2(ours.pixmap(size, ratio, mode).toImage() ==
                                     theirs.pixmap(size, ratio, mode).toImage(),
                                 what.constData());
                        QVERIFY2(ours.pixmap(size, mode).toImage() ==
                                     theirs.pixmap(size, mode).toImage(),
                                 what.constData());
                        QVERIFY2(painted(ours, size, ratio, mode) ==
                                     painted(theirs, size, ratio, mode),
                                 what.constData());
                    }
                }
            }
            // As a fresh icon tells them (Qt's own icon tells the true size of a picture once
            // drawn).
            QCOMPARE(ours.availableSizes(), plain->standardIcon(sp).availableSizes());
            QCOMPARE(ours.name(), theirs.name());
        }
    }
}

QTEST_MAIN(TestStockIcons)
#include "test_stockicons.moc"
