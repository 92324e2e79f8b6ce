#include "shell/ui/docking/uIconCachingStyle.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QtTest>

#include <functional>

// The program's style hands out stock icons that are made on first use and keep only the
// pictures asked of them: each must draw as the style underneath draws it, at every size, pixel
// ratio and mode, whatever was asked before.
class TestStockIcons : public QObject
{
    Q_OBJECT

private slots:
    void drawAsTheStyleUnderneath();
    void madeOnceWhileTheEventLoopWaits();
    void plainStyleReadsOnlyTheFileDrawn_data();
    void plainStyleReadsOnlyTheFileDrawn();
    void optionPaletteColoursPickTheIcon();
};

namespace {

QImage painted(const QIcon &icon, const QSize &size, qreal ratio, QIcon::Mode mode,
               QIcon::State state = QIcon::Off)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, state);
    return image;
}

// A style that counts the stock icons asked of it.
class TStockIconsCountingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        ++Made;
        if (option)
            Text = option->palette.color(QPalette::Disabled, QPalette::WindowText);
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable int Made = 0;
    mutable QColor Text;
};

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
                                                  QStyle::SP_BrowserReload,
                                                  QStyle::SP_ToolBarHorizontalExtensionButton};
        // Small sizes first, then larger ones and back: sizes asked later make the icon again.
        const QList<int> extents{16, 22, 24, 32, 16, 48, 22};
        for (const QStyle::StandardPixmap sp : icons) {
            const QIcon ours = style.standardIcon(sp);
            const QIcon theirs = plain->standardIcon(sp);
            QVERIFY(!ours.isNull());
            for (const int extent : extents) {
                for (const qreal ratio : {1.0, 2.0}) {
                    for (const QIcon::Mode mode :
                         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                            const QSize size(extent, extent);
                            const QByteArray what =
                                base.toUtf8() + " " + QByteArray::number(int(sp)) + " at " +
                                QByteArray::number(extent) + " x" + QByteArray::number(ratio) +
                                " mode " + QByteArray::number(int(mode)) + " state " +
                                QByteArray::number(int(state));
                            QVERIFY2(ours.actualSize(size, mode, state) ==
                                         theirs.actualSize(size, mode, state),
                                     what.constData());
                            QVERIFY2(ours.pixmap(size, ratio, mode, state).toImage() ==
                                         theirs.pixmap(size, ratio, mode, state).toImage(),
                                     what.constData());
                            QVERIFY2(ours.pixmap(size, mode, state).toImage() ==
                                         theirs.pixmap(size, mode, state).toImage(),
                                     what.constData());
                            QVERIFY2(painted(ours, size, ratio, mode, state) ==
                                         painted(theirs, size, ratio, mode, state),
                                     what.constData());
                        }
                    }
                }
            }
            // As a fresh icon tells them (Qt's own icon tells the true size of a picture once
            // drawn).
            for (const QIcon::State state : {QIcon::Off, QIcon::On})
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    QCOMPARE(ours.availableSizes(mode, state),
                             plain->standardIcon(sp).availableSizes(mode, state));
            QCOMPARE(ours.name(), theirs.name());
        }
    }
}

void TestStockIcons::madeOnceWhileTheEventLoopWaits()
{
    // A list draws its items' icon in each mode and measures it at each size in one go: the
    // stock icon's images are read once for all of them, not once per question.
    auto *counting = new TStockIconsCountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TIconCachingStyle style(counting);
    const QIcon icon = style.standardIcon(QStyle::SP_DirIcon);
    QCOMPARE(counting->Made, 0);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Active, QIcon::Disabled})
        for (const int extent : {16, 20, 24}) {
            icon.actualSize(QSize(extent, extent), mode);
            painted(icon, QSize(extent, extent), 1.0, mode);
        }
    QCOMPARE(counting->Made, 1);

    // Once the event loop has turned without making icons, the icon is let go: a picture drawn
    // before is kept, a new size makes the icon again, once.
    QCoreApplication::processEvents();
    painted(icon, QSize(16, 16), 1.0, QIcon::Selected);
    QCOMPARE(counting->Made, 1);
    painted(icon, QSize(32, 32), 1.0, QIcon::Normal);
    painted(icon, QSize(32, 32), 1.0, QIcon::Disabled);
    QCOMPARE(counting->Made, 2);

    // Turns that make other icons keep the first one held as well: a window measured in one
    // turn and painted in a later one makes each of its icons once.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    painted(icon, QSize(40, 40), 1.0, QIcon::Normal);
    QCOMPARE(counting->Made, 3);
    QList<QIcon> others;
    for (const QStyle::StandardPixmap sp :
         {QStyle::SP_FileIcon, QStyle::SP_TrashIcon, QStyle::SP_ArrowUp}) {
        others.append(style.standardIcon(sp));
        painted(others.last(), QSize(16, 16), 1.0, QIcon::Normal);
        QCoreApplication::processEvents();
    }
    QCOMPARE(counting->Made, 6);
    painted(icon, QSize(48, 48), 1.0, QIcon::Normal);
    QCOMPARE(counting->Made, 6);
}

void TestStockIcons::plainStyleReadsOnlyTheFileDrawn_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("no icon theme") << QString();
    // A desktop names its icon theme whether it is installed or not (a bare KDE session).
    QTest::newRow("an icon theme that is not installed") << QStringLiteral("not-installed-theme");
}

void TestStockIcons::plainStyleReadsOnlyTheFileDrawn()
{
    QFETCH(QString, theme);
    const QString themeBefore = QIcon::themeName();
    QIcon::setThemeName(theme);
    const auto restoreTheme = qScopeGuard([&] { QIcon::setThemeName(themeBefore); });
    // The folders of a list are measured while the window is laid out and drawn at 16 pixels
    // when it is painted: the plain style's icon is not made whole for that, with its pictures of
    // up to 128 pixels, but read from the one file drawn.
    auto *counting = new TStockIconsCountingStyle(QStyleFactory::create(QStringLiteral("Windows")));
    TIconCachingStyle style(counting);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Windows")));
    QList<QPair<QImage, QImage>> drawn;
    for (const QStyle::StandardPixmap sp :
         {QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_TitleBarCloseButton,
          QStyle::SP_TitleBarNormalButton, QStyle::SP_ToolBarHorizontalExtensionButton}) {
        const QIcon icon = style.standardIcon(sp);
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Disabled}) {
            QVERIFY(!icon.actualSize(QSize(16, 16), mode).isEmpty());
            drawn.append({painted(icon, QSize(16, 16), 1.0, mode),
                          painted(plain->standardIcon(sp), QSize(16, 16), 1.0, mode)});
            QCoreApplication::processEvents();
        }
        QVERIFY(!icon.availableSizes().isEmpty());
    }
    QCOMPARE(counting->Made, 0);
    for (const auto &[ours, theirs] : std::as_const(drawn))
        QVERIFY(ours == theirs);

    // A picture for a denser screen is the style's own.
    style.standardIcon(QStyle::SP_DirIcon).pixmap(QSize(16, 16), 2.0);
    QCOMPARE(counting->Made, 1);

    // Right to left, the extension button is the style's own too.
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft)
        .actualSize(QSize(16, 16));
    QCOMPARE(counting->Made, 2);
}

QTEST_MAIN(TestStockIcons)
#include "test_stockicons.moc"

void TestStockIcons::optionPaletteColoursPickTheIcon()
{
    // A dock window's title buttons ask with their own copy of the palette: copies with the same
    // colours share one icon, and a palette whose colours change, even in place after it was
    // asked with, gets an icon in its new colours.
    auto *counting = new TStockIconsCountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TIconCachingStyle style(counting);
    const auto make = [&style, counting](const QStyleOption &option) {
        const QIcon icon = style.standardIcon(QStyle::SP_BrowserReload, &option);
        painted(icon, QSize(16, 16), 1.0, QIcon::Normal);
        return std::pair(icon.cacheKey(), counting->Text);
    };
    QStyleOption first;
    first.palette = QPalette(Qt::darkCyan);
    const auto [firstIcon, firstText] = make(first);
    QCOMPARE(firstText, first.palette.color(QPalette::Disabled, QPalette::WindowText));

    QStyleOption same;
    same.palette = QPalette(Qt::darkCyan);
    QCOMPARE(make(same).first, firstIcon);
    QCOMPARE(make(first).first, firstIcon);
    QCOMPARE(counting->Made, 1);

    struct TChange
    {
        const char *Name;
        std::function<void(QStyleOption &)> Apply;
    };
    const QList<TChange> changes{
        {"changed in place",
         [](QStyleOption &option) {
             option.palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
         }},
        {"changed after a copy was let go",
         [](QStyleOption &option) {
             {
                 QPalette copy = option.palette;
                 copy.setColor(QPalette::Disabled, QPalette::WindowText, Qt::green);
             }
             option.palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::blue);
         }},
        {"another palette",
         [](QStyleOption &option) { option.palette = QPalette(Qt::darkMagenta); }},
    };
    QList<qint64> seen{firstIcon};
    for (const TChange &change : changes) {
        change.Apply(first);
        const int made = counting->Made;
        const auto [icon, text] = make(first);
        QVERIFY2(!seen.contains(icon), change.Name);
        QVERIFY2(counting->Made == made + 1, change.Name);
        QVERIFY2(text == first.palette.color(QPalette::Disabled, QPalette::WindowText),
                 change.Name);
        seen.append(icon);
    }
    // Back to the first colours: the first icon again.
    first.palette = QPalette(Qt::darkCyan);
    QCOMPARE(make(first).first, firstIcon);
}
