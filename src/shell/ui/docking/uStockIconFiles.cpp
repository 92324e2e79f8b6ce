#include "shell/ui/docking/uStockIconFiles.h"

#include "shell/ui/docking/uIconCachingStyle.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <array>
#include <initializer_list>

namespace {

// The picture files of one stock icon: "<folder><name>-<size>.png" for each size, the pictures of
// the icon's "on" state (an open folder) under their own name.
struct TStockIconFileSet
{
    QStyle::StandardPixmap Icon;
    const char *Off;
    const char *On;
    std::initializer_list<int> Sizes;
    bool Mirrored; // other files right to left
};

const char kStockIconFolder[] = ":/qt-project.org/styles/commonstyle/images/";

// The stock icons of the plain style that the program's windows show at start, with the files
// that style reads for them.
const std::array<TStockIconFileSet, 5> kStockIconFileSets{{
    {QStyle::SP_DirIcon, "dirclosed", "diropen", {16, 32, 128}, false},
    {QStyle::SP_FileIcon, "file", nullptr, {16, 32, 128}, false},
    {QStyle::SP_TitleBarCloseButton, "closedock", nullptr, {10, 16, 20, 32, 48, 64}, false},
    {QStyle::SP_TitleBarNormalButton, "normalizedockup", nullptr, {10, 16, 20, 32, 48, 64}, false},
    {QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", nullptr, {8, 16, 32}, true},
}};

// One picture file of the icon: its size is read from the file's header when first needed, its
// picture decoded when first drawn.
struct TStockIconFile
{
    QString Path;
    QIcon::State State;
    QSize Size;
    QIcon Picture;
};

// The size a PNG file's header gives, read without decoding the picture or asking the image
// readers which of them knows the file; an empty size for anything else.
QSize stockIconPngSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    const quint32 width = qFromBigEndian<quint32>(bytes + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes + 20);
    if (width > 4096 || height > 4096)
        return {};
    return QSize(int(width), int(height));
}

// The picture of a PNG file, as Qt's icon reads it. The format is named: left to find it out, the
// image readers would first load every image format plugin and ask each whether it reads the file.
QPixmap stockIconPngPicture(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

class TStockFileIconEngine : public QIconEngine
{
public:
    TStockFileIconEngine(QList<TStockIconFile> files, QIcon whole)
        : FFiles(std::move(files)), FWhole(std::move(whole))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        TStockIconFile *file = bestFile(size, state);
        if (!file)
            return FWhole.pixmap(size, mode, state);
        if (file->Picture.isNull()) {
            const QPixmap picture = stockIconPngPicture(file->Path);
            if (picture.isNull())
                return FWhole.pixmap(size, mode, state);
            file->Picture.addPixmap(picture, QIcon::Normal, file->State);
        }
        return file->Picture.pixmap(size, mode, state);
    }
    // Pixels for a device of a higher ratio are left to the style's own icon, which picks its
    // files for the ratio.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return scale > 1.0 ? FWhole.pixmap(size / scale, scale, mode, state)
                           : pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const TStockIconFile *file = bestFile(size, state);
        if (!file)
            return FWhole.actualSize(size, mode, state);
        QSize actual = file->Size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    // The files are all of the normal mode.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (!readSizes())
            return FWhole.availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode != QIcon::Normal)
            return sizes;
        for (const TStockIconFile &file : std::as_const(FFiles)) {
            if (file.State == state)
                sizes.append(file.Size);
        }
        return sizes;
    }
    QString iconName() override { return QString(); }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TStockFileIconEngine"); }
    QIconEngine *clone() const override { return new TStockFileIconEngine(*this); }

private:
    // The file Qt's icon draws for that size and state: of the files of the state (of the other
    // state when it has none) the smallest that covers the size, else the largest.
    TStockIconFile *bestFile(const QSize &size, QIcon::State state)
    {
        // Layouts ask the same size again and again (a dock title's buttons at every measuring).
        if (FLastBest >= 0 && size == FLastSize && state == FLastState)
            return &FFiles[FLastBest];
        TStockIconFile *best = findBestFile(size, state);
        FLastBest = best ? int(best - FFiles.data()) : -1;
        FLastSize = size;
        FLastState = state;
        return best;
    }
    TStockIconFile *findBestFile(const QSize &size, QIcon::State state)
    {
        if (!readSizes())
            return nullptr;
        const QIcon::State other = state == QIcon::On ? QIcon::Off : QIcon::On;
        const qint64 wanted = qint64(size.width()) * size.height();
        for (const QIcon::State tried : {state, other}) {
            TStockIconFile *best = nullptr;
            qint64 bestArea = 0;
            for (TStockIconFile &file : FFiles) {
                if (file.State != tried)
                    continue;
                const qint64 area = qint64(file.Size.width()) * file.Size.height();
                const bool better = !best ||
                                    (area >= wanted && (bestArea < wanted || area < bestArea)) ||
                                    (area < wanted && bestArea < wanted && area > bestArea);
                if (better) {
                    best = &file;
                    bestArea = area;
                }
            }
            if (best)
                return best;
        }
        return nullptr;
    }

    // Reads the files' headers once; false when one of them cannot be read.
    bool readSizes()
    {
        if (FRead)
            return !FBroken;
        FRead = true;
        for (TStockIconFile &file : FFiles) {
            file.Size = stockIconPngSize(file.Path);
            if (!file.Size.isValid() || file.Size.isEmpty())
                FBroken = true;
        }
        return !FBroken;
    }

    QList<TStockIconFile> FFiles;
    QIcon FWhole;
    bool FRead = false;
    bool FBroken = false;
    // The last size and state asked, and the file found for them (-1: none).
    QSize FLastSize;
    QIcon::State FLastState = QIcon::Off;
    int FLastBest = -1;
};

// Whether an icon theme of that name is on the machine. A desktop names its theme whether or not
// it is installed (a bare KDE session names its own); a theme that is not there draws no stock
// icon, and the style's files are the pictures shown.
bool themeInstalled(const QString &theme)
{
    static QHash<QString, bool> known;
    if (const auto it = known.constFind(theme); it != known.cend())
        return *it;
    bool found = false;
    for (const QString &folder : QIcon::themeSearchPaths()) {
        if (QFile::exists(folder + QLatin1Char('/') + theme + QLatin1String("/index.theme"))) {
            found = true;
            break;
        }
    }
    known.insert(theme, found);
    return found;
}

} // namespace

QIcon TStockIconFiles::Icon(QStyle::StandardPixmap icon, const QStyle *base,
                            Qt::LayoutDirection direction, const QIcon &whole)
{
    // The files are those of the plain style; other styles draw some of these icons their own
    // way. An icon theme may stand in for stock icons: the freedesktop fallback theme holds the
    // icons of programs only.
    if (TIconCachingStyle::BaseName(base).compare(QLatin1String("windows"), Qt::CaseInsensitive) !=
        0)
        return QIcon();
    if (const QString theme = QIcon::themeName();
        !theme.isEmpty() && theme != QLatin1String("hicolor") && themeInstalled(theme))
        return QIcon();
    for (const TStockIconFileSet &set : kStockIconFileSets) {
        if (set.Icon != icon)
            continue;
        if (set.Mirrored && direction == Qt::RightToLeft)
            return QIcon();
        QList<TStockIconFile> files;
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            const char *name = state == QIcon::Off ? set.Off : set.On;
            if (!name)
                continue;
            for (const int size : set.Sizes)
                files.append({QLatin1String(kStockIconFolder) + QLatin1String(name) +
                                  QLatin1Char('-') + QString::number(size) + QLatin1String(".png"),
                              state,
                              {},
                              {}});
        }
        return QIcon(new TStockFileIconEngine(std::move(files), whole));
    }
    return QIcon();
}
