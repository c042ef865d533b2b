// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/filedialogtexts.h"

#include "common/numbertext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QMimeDatabase>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>
#include <QXmlStreamReader>

namespace tarvek
{

namespace
{

// The columns of QFileSystemModel.
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

const char kApplied[] = "tarvekFileDialogTexts";

// The type names of Qt's file icon provider, which Qt's Portuguese catalogue lacks.
class IconProviderTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const QHash<QByteArray, QString> texts = {
            {"Folder", QStringLiteral("Pasta")},         {"File Folder", QStringLiteral("Pasta")},
            {"File", QStringLiteral("Arquivo")},         {"Drive", QStringLiteral("Unidade")},
            {"Shortcut", QStringLiteral("Atalho")},      {"Alias", QStringLiteral("Atalho")},
            {"Unknown", QStringLiteral("Desconhecido")},
        };
        return texts.value(QByteArray(sourceText));
    }

    bool isEmpty() const override { return false; }
};

// The size, type and date of each file as the program writes them.
class PortugueseFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            return files->isDir(source) ? QString()
                                        : m_locale.formattedDataSize(files->size(source));
        case kDateColumn:
            return m_locale.toString(files->lastModified(source), QLocale::ShortFormat);
        case kTypeColumn:
            if (!files->isDir(source)) {
                // fileName() is the display text of the column given.
                const QString comment = typeOf(files->fileName(source.siblingAtColumn(0)));
                if (!comment.isEmpty())
                    return comment;
            }
            break;
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    // By the name only, as reading every file of a folder to tell its type is slow.
    QString typeOf(const QString &fileName) const
    {
        const QMimeType type = m_mime.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        auto found = m_comments.constFind(type.name());
        if (found == m_comments.constEnd())
            found = m_comments.insert(type.name(), FileDialogTexts::portugueseComment(type));
        return *found;
    }

    const QLocale m_locale = NumberText::displayLocale();
    QMimeDatabase m_mime;
    mutable QHash<QString, QString> m_comments;
};

class DialogWatcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                FileDialogTexts::apply(dialog);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FileDialogTexts::install(QCoreApplication *application)
{
    const QString translator = QStringLiteral("tarvekIconProviderTexts");
    const QString watcher = QStringLiteral("tarvekFileDialogWatcher");
    if (!application->findChild<QObject *>(translator, Qt::FindDirectChildrenOnly)) {
        auto *texts = new IconProviderTexts(application);
        texts->setObjectName(translator);
        QCoreApplication::installTranslator(texts);
    }
    if (!application->findChild<QObject *>(watcher, Qt::FindDirectChildrenOnly)) {
        auto *filter = new DialogWatcher(application);
        filter->setObjectName(watcher);
        application->installEventFilter(filter);
    }
}

void FileDialogTexts::apply(QFileDialog *dialog)
{
    // A desktop's own dialog has neither the model nor the columns.
    const bool own = dialog->testOption(QFileDialog::DontUseNativeDialog) ||
                     QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    if (!own || dialog->property(kApplied).toBool())
        return;
    dialog->setProperty(kApplied, true);
    if (!dialog->proxyModel())
        dialog->setProxyModel(new PortugueseFileColumns(dialog));
    // The places at the side ("Computador" and the home folder) whole, where the dialog is
    // wide enough to give them the room.
    auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = dialog->findChild<QSplitter *>(QStringLiteral("splitter"));
    if (places && splitter && splitter->count() == 2) {
        dialog->ensurePolished();
        const int wanted = static_cast<QAbstractItemView *>(places)->sizeHintForColumn(0) +
                           2 * places->frameWidth() +
                           places->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        QList<int> sizes = splitter->sizes();
        const int total = sizes.at(0) + sizes.at(1);
        if (sizes.at(0) < wanted && total > 2 * wanted) {
            sizes = {wanted, total - wanted};
            splitter->setSizes(sizes);
        }
    }
    if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        for (int column : {kSizeColumn, kTypeColumn, kDateColumn})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // The names take what is left, so the date is in view without scrolling.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

QString FileDialogTexts::portugueseComment(const QMimeType &type)
{
    if (!type.isValid())
        return QString();
    QFile file(QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                      QStringLiteral("mime/%1.xml").arg(type.name())));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader xml(&file);
    QString brazil;
    QString portugal;
    while (brazil.isEmpty() && !xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement ||
            xml.name() != QLatin1String("comment"))
            continue;
        const QStringView lang = xml.attributes().value(QLatin1String("xml:lang"));
        if (lang == QLatin1String("pt_BR"))
            brazil = xml.readElementText();
        else if (lang == QLatin1String("pt"))
            portugal = xml.readElementText();
    }
    return brazil.isEmpty() ? portugal : brazil;
}

} // namespace tarvek
