/*
 * Finds the translation files beside the program and switches the interface from one to another.
 * At start-up SelectStored scans the folder, turns the two stored texts into an index and installs
 * that language's translator. The same index runs through all of it: 0 is the built-in English,
 * and any higher index n stands for entry n - 1 of FFiles, so a scan has to come before a language
 * other than English can be selected.
 */
#include "app/mainform/uLanguages.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uCommandBinder.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

TLanguages &TLanguages::Instance()
{
    // Made at the first call and left undeleted, so its translator is not torn down during static
    // destruction.
    static TLanguages *languages = new TLanguages;
    return *languages;
}

QString TLanguages::Folder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Languages");
}

bool TLanguages::Scan(const QString &folder)
{
    FFiles.clear();
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    const QStringList names =
        dir.entryList({QStringLiteral("*.qm")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names)
        FFiles.append(dir.filePath(name));
    // With fewer files than before, the current index can lie past the end; English then takes
    // over.
    if (FCurrent >= Count())
        Select(0);
    return true;
}

QString TLanguages::Name(int index) const
{
    if (index == 0)
        return QStringLiteral("English");
    if (index < 0 || index >= Count())
        return {};
    // "tarvelo_de.qm" names German in its own words; a file named otherwise shows its name.
    const QString base = QFileInfo(FFiles.at(index - 1)).completeBaseName();
    // Without an underscore indexOf gives -1, so mid(0) keeps the whole name; "tarvelo_pt_BR" is
    // cut at the first one and gives "pt_BR".
    const QString code = base.mid(base.indexOf(QLatin1Char('_')) + 1);
    const QLocale locale(code);
    if (locale.language() == QLocale::C)
        return base;
    QString name = locale.nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name.isEmpty() ? base : name;
}

void TLanguages::SelectStored(const TSettingsStore &settings)
{
    Scan(Folder());
    const int choice = StoredChoice(settings.Text(QStringLiteral("edtLanguageCount.Text")),
                                    settings.Text(QStringLiteral("edtLanguageIndex.Text")));
    if (choice >= 0)
        Select(choice);
}

bool TLanguages::Select(int index)
{
    if (index < 0 || index >= Count())
        return false;
    if (index == FCurrent)
        return true;
    QTranslator *next = nullptr;
    if (index > 0) {
        // Loaded before the old translator is touched, so a failed load leaves the current
        // language in place.
        next = new QTranslator(this);
        if (!next->load(FFiles.at(index - 1))) {
            delete next;
            return false;
        }
    }
    if (FTranslator) {
        QCoreApplication::removeTranslator(FTranslator);
        delete FTranslator;
    }
    FTranslator = next;
    if (FTranslator)
        QCoreApplication::installTranslator(FTranslator);
    FCurrent = index;
    return true;
}

int TLanguages::StoredChoice(const QString &countText, const QString &indexText) const
{
    bool countOk = false;
    bool indexOk = false;
    const int count = countText.trimmed().toInt(&countOk);
    const int index = indexText.trimmed().toInt(&indexOk);
    if (!countOk || !indexOk)
        return -1;
    // A different count means that the stored index may now name another language: 3 stored and 4
    // found gives 0, English.
    if (count != Count())
        return 0;
    return index >= 0 && index < Count() ? index : -1;
}

void TLanguages::FillMenu(QMenu *menu, TCommandBinder *binder)
{
    if (!menu)
        return;
    menu->clear();
    // The groups are children of the menu that clear() leaves alone; without this each refill
    // would add one more.
    qDeleteAll(menu->findChildren<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly));
    auto *group = new QActionGroup(menu);
    for (int i = 0; i < Count(); ++i) {
        QAction *item = menu->addAction(Name(i));
        item->setObjectName(QStringLiteral("Language%1").arg(i));
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == FCurrent);
        group->addAction(item);
        auto choose = [this, menu, i] {
            Select(i);
            // A language that could not be loaded leaves the check on the current one.
            for (QAction *a : menu->actions())
                a->setChecked(a->data().toInt() == FCurrent);
        };
        if (binder)
            binder->Bind(item, this, choose);
        else
            connect(item, &QAction::triggered, this, choose);
    }
}
