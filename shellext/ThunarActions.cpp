/*
 * Merges one action into Thunar's uca.xml and takes it out again by cutting and inserting text,
 * not by writing the XML anew. Analyse parses the text and returns character offsets into it,
 * Install and Remove edit at those offsets, and Save replaces the file. Offsets hold only for the
 * exact string that was analysed, so after a cut the text has to be analysed again before anything
 * is inserted.
 */
#include "ThunarActions.h"

#include "XdgPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

const QString emptyDocument = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n");

// An unreadable file gives an empty text, which Analyse refuses as a document; Install then fails
// instead of writing over the file.
QString ReadText(const QString& strFile)
{
    QFile file(strFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString XmlEscaped(const QString& strTesto)
{
    QString strEscaped = strTesto;
    // The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    strEscaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    strEscaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    strEscaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return strEscaped;
}

}  // namespace

ThunarActions::ThunarActions(QString strFile) : m_strFile(std::move(strFile)) {}

QString ThunarActions::DefaultFile()
{
    return platform::XdgPaths::configHome() + QStringLiteral("/Thunar/uca.xml");
}

QString ThunarActions::ActionElement(const QString& strComando)
{
    QString strElemento = QStringLiteral("<action>\n");
    const auto aggiungi = [&strElemento](const QString& strRiga) {
        strElemento += QLatin1Char('\t') + strRiga + QLatin1Char('\n');
    };
    aggiungi(QStringLiteral("<icon>kerbo</icon>"));
    aggiungi(QStringLiteral("<name>Lumvane Kerbo</name>"));
    aggiungi(QStringLiteral("<submenu></submenu>"));
    aggiungi(QStringLiteral("<unique-id>%1</unique-id>").arg(QLatin1String(uniqueId)));
    // The command is the only text from outside, so it alone is escaped: "a && b" is written as "a
    // &amp;&amp; b".
    aggiungi(QStringLiteral("<command>%1</command>").arg(XmlEscaped(strComando)));
    aggiungi(QStringLiteral("<description>Lumvane Kerbo</description>"));
    aggiungi(QStringLiteral("<range></range>"));
    aggiungi(QStringLiteral("<patterns>*</patterns>"));
    for (const char* tipo : {"directories", "audio-files", "image-files", "other-files", "text-files", "video-files"})
        aggiungi(QStringLiteral("<%1/>").arg(QLatin1String(tipo)));
    return strElemento + QStringLiteral("</action>\n");
}

// Follows the nesting depth through the document: 1 is the root, 2 an action, 3 a field of an
// action. An element named "unique-id" at another depth is therefore not taken for the mark of our
// action.
std::optional<ThunarActions::Layout> ThunarActions::Analyse(const QString& strTesto)
{
    Layout layout;
    QXmlStreamReader xml(strTesto);
    qsizetype nInizioAzione = -1;
    qsizetype nInizioRadice = -1;
    bool bNostra = false;
    int nProfondita = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // A tag just read ends at the offset and begins at the last "<" before it ("<" cannot
        // occur inside a tag); the reader's offset after a text is already past that "<".
        const qsizetype nFine = xml.characterOffset();
        const qsizetype nInizio = strTesto.lastIndexOf(QLatin1Char('<'), nFine - 1);
        if (token == QXmlStreamReader::StartElement) {
            ++nProfondita;
            if (nProfondita == 1 && xml.name() != QLatin1String("actions"))
                return std::nullopt;
            if (nProfondita == 1)
                nInizioRadice = nInizio;
            if (nProfondita == 2 && xml.name() == QLatin1String("action")) {
                nInizioAzione = nInizio;
                bNostra = false;
            }
            if (nProfondita == 3 && xml.name() == QLatin1String("unique-id")) {
                // Reading the text also consumes the end tag, so the loop never sees it. A child
                // element in here is an error to the reader, and the document is refused below.
                bNostra = xml.readElementText() == QLatin1String(uniqueId);
                --nProfondita;  // read up to and with its end tag
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Only the first action with our id is recorded.
            if (nProfondita == 2 && bNostra && !layout.ours) {
                // The line break after the end tag belongs to the element, as ActionElement writes
                // it; left behind, it would add a blank line with each removal.
                const bool bACapo = nFine < strTesto.size() && strTesto.at(nFine) == QLatin1Char('\n');
                layout.ours = std::make_pair(nInizioAzione, nFine + (bACapo ? 1 : 0));
            }
            if (nProfondita == 1) {
                // The reader reports "<actions/>" as a start and an end with the same offset, so
                // both begin at the same "<". Standing alone, it gives insertAt 0 and rootEnd 10;
                // "<actions></actions>" has its end tag at 9 and does not count as empty.
                layout.emptyRoot = nInizio == nInizioRadice;
                layout.insertAt = nInizio;
                layout.rootEnd = nFine;
            }
            --nProfondita;
        }
    }
    if (xml.hasError() || layout.insertAt < 0)
        return std::nullopt;
    return layout;
}

// Tries the folders in their listed order and takes the first file that parses. A missing file
// reads as empty text, fails Analyse and passes the turn to the next folder; when none is left, an
// empty document is the start.
QString ThunarActions::StartingText()
{
    QString strCartelle = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (strCartelle.isEmpty())
        strCartelle = QStringLiteral("/etc/xdg");
    for (const QString& strCartella : strCartelle.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString strTesto = ReadText(strCartella + QStringLiteral("/Thunar/uca.xml"));
        if (Analyse(strTesto))
            return strTesto;
    }
    return emptyDocument;
}

bool ThunarActions::Install(const QString& strComando) const
{
    QString strTesto = QFileInfo::exists(m_strFile) ? ReadText(m_strFile) : StartingText();
    std::optional<Layout> layout = Analyse(strTesto);
    if (!layout)
        return false;
    if (layout->ours) {
        // An earlier element is cut out first, so installing again renews the command without a
        // duplicate. The cut moves what follows: with ours at 10 to 210, an insertAt of 300
        // becomes 100.
        strTesto.remove(layout->ours->first, layout->ours->second - layout->ours->first);
        layout = Analyse(strTesto);
        if (!layout)
            return false;
    }
    const QString strElemento = ActionElement(strComando);
    // A self-closed root has no end tag to insert before, so the whole tag gives way to an opening
    // and closing pair around the element.
    if (layout->emptyRoot)
        strTesto.replace(layout->insertAt, layout->rootEnd - layout->insertAt,
                         QStringLiteral("<actions>\n") + strElemento + QStringLiteral("</actions>"));
    else
        strTesto.insert(layout->insertAt, strElemento);
    return Save(strTesto);
}

bool ThunarActions::Remove() const
{
    if (!QFileInfo::exists(m_strFile))
        return true;
    QString strTesto = ReadText(m_strFile);
    const std::optional<Layout> layout = Analyse(strTesto);
    // A text that does not parse is not edited; removal counts as done only if our id occurs
    // nowhere in it.
    if (!layout)
        return !strTesto.contains(QLatin1String(uniqueId));
    if (!layout->ours)
        return true;
    strTesto.remove(layout->ours->first, layout->ours->second - layout->ours->first);
    return Save(strTesto);
}

bool ThunarActions::Save(const QString& strTesto) const
{
    if (!QDir().mkpath(QFileInfo(m_strFile).absolutePath()))
        return false;
    // The text goes to a temporary file that takes the real one's place on commit. An earlier
    // write error makes commit fail, and the old file then stays.
    QSaveFile file(m_strFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(strTesto.toUtf8());
    return file.commit();
}
