/*
 * Builds, for one selection of paths, the contents of the Kerbo submenu without touching the file
 * system: everything is decided from the path strings and the flags passed in. The constructor
 * first classifies the selection, then derives the proposed name from that case, and only then
 * adds the items, whose texts and verb lines use that name. An item's offset is its position in
 * the list, and the help texts are looked up by the same offset, so the order in which items are
 * added is shared knowledge between the item builders and TestoAiuto.
 */
#include "CMenuKerbo.h"
#include "VerbLine.h"

#include <algorithm>
#include <iterator>

namespace {

const QString estensioneZip = QStringLiteral(".zip");
const QString nomeSenzaNome = QStringLiteral("Archivio.zip");
const QString prefissoAiuto = QStringLiteral("Lumvane Kerbo: ");
// Shared by the constructor and AiutoRipara, which recognises the repair item by this text because
// its offset varies.
const QString testoRipara = QStringLiteral("Ripara lo Zip danneggiato");

// "X:\..." names a file on a drive, with "\" between its folders; other paths use "/".
bool PercorsoUnita(const QString& strPercorso)
{
    // "C:" alone counts too, since CartellaDi returns it for "C:\a.zip"; "C:a.zip" does not and is
    // treated as a "/" path.
    return strPercorso.size() >= 2 && strPercorso.at(1) == QLatin1Char(':') &&
           (strPercorso.size() == 2 || strPercorso.at(2) == QLatin1Char('\\'));
}

QChar Separatore(const QString& strPercorso)
{
    return PercorsoUnita(strPercorso) ? QLatin1Char('\\') : QLatin1Char('/');
}

// A separator is added only when the folder lacks one: "/" and "foto" give "/foto", "C:" and
// "foto" give "C:\foto".
QString Unisci(const QString& strCartella, const QString& strNome)
{
    const QChar separatore = Separatore(strCartella);
    if (strCartella.endsWith(separatore))
        return strCartella + strNome;
    return strCartella + separatore + strNome;
}

QString Virgolette(const QString& strTesto)
{
    return QLatin1Char('"') + strTesto + QLatin1Char('"');
}

bool FinisceCon(const QString& strPercorso, const QString& strFine)
{
    return strPercorso.endsWith(strFine, Qt::CaseInsensitive);
}

// A name + ".zip", or the name for an archive without a name of its own.
QString NomeZip(const QString& strNome)
{
    return strNome.isEmpty() ? nomeSenzaNome : strNome + estensioneZip;
}

}  // namespace

QString CMenuKerbo::Nome(const QString& strPercorso)
{
    // Dropping the three characters of "C:\" makes a drive root come out empty, as "/" does. When
    // no separator is left, lastIndexOf gives -1 and the whole rest is the name: "C:\a.zip" gives
    // "a.zip".
    const QString strResto = PercorsoUnita(strPercorso) ? strPercorso.mid(3) : strPercorso;
    return strResto.mid(strResto.lastIndexOf(Separatore(strPercorso)) + 1);
}

QString CMenuKerbo::CartellaDi(const QString& strPercorso)
{
    const auto nUltimo = strPercorso.lastIndexOf(Separatore(strPercorso));
    // An item at the top of the tree is in the root, which keeps its "/".
    if (nUltimo == 0 && !PercorsoUnita(strPercorso))
        return QStringLiteral("/");
    // A drive's top folder comes back without its "\": "C:\a.zip" gives "C:". A bare name without
    // a separator gives an empty string.
    return nUltimo < 0 ? QString() : strPercorso.left(nUltimo);
}

bool CMenuKerbo::SuFloppy(const QString& strPercorso)
{
    // The backslash is part of the test, so "a:\x.zip" matches but a bare "A:" does not.
    return strPercorso.toUpper().startsWith(QStringLiteral("A:\\"));
}

CMenuKerbo::CMenuKerbo(const QStringList& aSelezione, const QString& strLuogo, bool bVociSmart, bool bSuFloppy,
                       bool bPrimoCartella, bool bDanneggiato)
{
    // An empty selection keeps the default members: case Nessuno, no name, no items. Everything
    // below may therefore call first().
    if (aSelezione.isEmpty())
        return;
    // Must come before ScegliNome, which switches on m_caso, and before the choice between the two
    // sets of items.
    m_caso = CasoDi(aSelezione, bPrimoCartella);
    m_bMenuArchivio = m_caso == Caso::Archivio;
    m_bSuFloppy = bSuFloppy;
    ScegliNome(aSelezione);
    // A shortcut keeps its case but gets no items, which callers see as an empty Voci().
    if (m_caso == Caso::Collegamento)
        return;

    // Without a place from the host, the action takes place in the folder of the first item.
    const QString strLuogoAzione = strLuogo.isEmpty() ? CartellaDi(aSelezione.first()) : strLuogo;
    if (m_bMenuArchivio)
        VociArchivio(strLuogoAzione, aSelezione, bVociSmart, bSuFloppy);
    else
        VociArchiviazione(strLuogoAzione, aSelezione);
    // Last, so that every other item keeps its place.
    if (m_bMenuArchivio && bDanneggiato && !bSuFloppy)
        Aggiungi(testoRipara, BitmapKerbo, platform::VerbLine::make(QStringLiteral("Ripara"), aSelezione));
}

CMenuKerbo::Caso CMenuKerbo::CasoDi(const QStringList& aSelezione, bool bPrimoCartella)
{
    // Several items are one case whatever they are; bPrimoCartella and the extension tests matter
    // for a single item only.
    if (aSelezione.size() > 1)
        return Caso::Diversi;
    const QString& strElemento = aSelezione.first();
    // Tested before the extension, so a folder called "dati.zip" is offered for zipping, not for
    // extraction.
    if (bPrimoCartella)
        return Caso::Cartella;
    if (FinisceCon(strElemento, estensioneZip))
        return Caso::Archivio;
    for (const char* collegamento : {".lnk", ".url", ".pif"}) {
        if (FinisceCon(strElemento, QLatin1String(collegamento)))
            return Caso::Collegamento;
    }
    return Caso::File;
}

// Sets the name that the item texts, verb lines and help texts share: a Zip name with ".zip" when
// archiving, a folder name without it when extracting. chopped must not be asked for more
// characters than the string has, hence each std::min.
void CMenuKerbo::ScegliNome(const QStringList& aSelezione)
{
    const QString strNome = Nome(aSelezione.first());
    switch (m_caso) {
    case Caso::Cartella:
        m_strNomeProposto = NomeZip(strNome);
        break;
    case Caso::Archivio:
        // "foto.zip" proposes the folder "foto"; a file called just ".zip" leaves an empty name.
        m_strNomeProposto = strNome.chopped(std::min<qsizetype>(4, strNome.size()));
        break;
    case Caso::File:
        // The last four characters go whatever they are: "Makefile" proposes "Make.zip".
        m_strNomeProposto = NomeZip(strNome.chopped(std::min<qsizetype>(4, strNome.size())));
        break;
    case Caso::Diversi: {
        // Several items take the name of the folder holding the first one: "/home/foto/a.jpg"
        // gives "foto.zip". For items in a root that name is empty, so NomeZip falls back to
        // "Archivio.zip".
        m_strNomeProposto = NomeZip(Nome(CartellaDi(aSelezione.first())));
        m_bTuttiArchivi = std::all_of(aSelezione.cbegin(), aSelezione.cend(), [](const QString& strElemento) {
            return FinisceCon(strElemento, estensioneZip);
        });
        const QString& strPrimo = aSelezione.first();
        // The first path without its last four characters, so "/dati/uno.zip" gives "/dati/uno".
        // It is computed for every multiple selection, but the menu uses it only when all the
        // names end in ".zip".
        m_strCartellaEstraiTutti = strPrimo.chopped(std::min<qsizetype>(4, strPrimo.size()));
        break;
    }
    case Caso::Collegamento:
    case Caso::Nessuno:
        break;
    }
}

void CMenuKerbo::Aggiungi(const QString& strTesto, int nBitmap, const QString& strRiga)
{
    // The size before the append is the new offset, so offsets run from 0 without gaps and equal
    // the positions in the popup.
    m_aVoci.append({static_cast<UINT>(m_aVoci.size()), strTesto, nBitmap, strRiga});
}

// Fills offsets 0 to 2, and 3 when every selected name ends in ".zip"; TestoAiuto's switch follows
// this order. In the verb lines the place comes first, then the name if there is one, then the
// selected items.
void CMenuKerbo::VociArchiviazione(const QString& strLuogo, const QStringList& aElementi)
{
    using platform::VerbLine;
    const QString& strNome = m_strNomeProposto;
    Aggiungi(QStringLiteral("Zippa..."), BitmapArchivia,
             VerbLine::make(QStringLiteral("Archivia"), QStringList{strLuogo} + aElementi));
    Aggiungi(QStringLiteral("Zippa come ") + Virgolette(strNome), BitmapArchivia,
             VerbLine::make(QStringLiteral("ArchiviaPath"), QStringList{strLuogo, strNome} + aElementi));
    Aggiungi(QStringLiteral("Zippa come ") + Virgolette(strNome) + QStringLiteral(" e Invia"), BitmapArchivia,
             VerbLine::make(QStringLiteral("ArchiviaPathInvia"), QStringList{strLuogo, strNome} + aElementi));
    if (m_caso == Caso::Diversi && m_bTuttiArchivi) {
        Aggiungi(QStringLiteral("Estrai Tutti in ") + Virgolette(m_strCartellaEstraiTutti), BitmapEstrai,
                 VerbLine::make(QStringLiteral("EstraiTutti"), QStringList{m_strCartellaEstraiTutti} + aElementi));
    }
}

// Fills offsets 0 to 4, and 5 and 6 when the smart items are wanted. The table in TestoAiuto is
// indexed by these positions, so an item moved or inserted here needs the same change there.
void CMenuKerbo::VociArchivio(const QString& strLuogo, const QStringList& aElementi, bool bVociSmart, bool bSuFloppy)
{
    using platform::VerbLine;
    const QString& strNome = m_strNomeProposto;
    Aggiungi(QStringLiteral("Estrai in questa cartella"), BitmapEstrai,
             VerbLine::make(QStringLiteral("Estrai"), QStringList{strLuogo} + aElementi));
    Aggiungi(QStringLiteral("Estrai nella cartella ") + Virgolette(strNome), BitmapEstrai,
             VerbLine::make(QStringLiteral("EstraiPath"), QStringList{Unisci(strLuogo, strNome)} + aElementi));
    Aggiungi(QStringLiteral("Estrai nella cartella ..."), BitmapEstrai,
             VerbLine::make(QStringLiteral("EstraiScegli"), aElementi));
    // Both branches add exactly one item, so offset 3 is the move in either direction and the
    // later items do not shift.
    if (bSuFloppy) {
        Aggiungi(QStringLiteral("Sposta Zip su Disco Fisso"), BitmapFloppy,
                 VerbLine::make(QStringLiteral("Sposta2HD"), aElementi));
    } else {
        Aggiungi(QStringLiteral("Sposta Zip su Floppy"), BitmapFloppy,
                 VerbLine::make(QStringLiteral("Sposta2Floppy"), aElementi));
    }
    Aggiungi(QStringLiteral("Apri con Lumvane Kerbo"), BitmapKerbo, VerbLine::make(QStringLiteral("Apri"), aElementi));
    if (!bVociSmart)
        return;
    Aggiungi(QStringLiteral("Estrai Intelligente in Questa Cartella"), BitmapKerbo,
             VerbLine::make(QStringLiteral("SmartEstrai"), QStringList{strLuogo} + aElementi));
    Aggiungi(QStringLiteral("Estrai Intelligente nella cartella ") + Virgolette(strNome), BitmapKerbo,
             VerbLine::make(QStringLiteral("SmartEstraiPath"), QStringList{Unisci(strLuogo, strNome)} + aElementi));
}

// The pointer refers into m_aVoci and is valid only as long as this menu is neither replaced nor
// destroyed.
const CMenuKerbo::Voce* CMenuKerbo::VoceA(UINT nOffset) const
{
    for (const Voce& voce : m_aVoci) {
        if (voce.nOffset == nOffset)
            return &voce;
    }
    return nullptr;
}

std::optional<QString> CMenuKerbo::AiutoRipara(UINT nOffset) const
{
    const Voce* pVoce = VoceA(nOffset);
    // The repair item sits at offset 5 without the smart items and at 7 with them, so the text
    // identifies it rather than a number.
    if (!pVoce || pVoce->strTesto != testoRipara)
        return std::nullopt;
    return prefissoAiuto + QStringLiteral("Scrive accanto allo Zip danneggiato una copia riparata con i file integri");
}

std::optional<QString> CMenuKerbo::TestoAiuto(UINT nOffset) const
{
    // Asked first: without the smart items the repair item is at offset 5, where the table below
    // holds a smart extraction text.
    if (std::optional<QString> strRipara = AiutoRipara(nOffset))
        return strRipara;
    const QString strSmart = QStringLiteral("Estrai in modo intelligente lo Zip nella cartella corrente");
    if (m_bMenuArchivio) {
        const QString aTesti[] = {
            QStringLiteral("Estrai lo Zip nella cartella corrente"),
            QStringLiteral("Estrai lo Zip nella cartella ") + Virgolette(m_strNomeProposto),
            QStringLiteral("Estrai lo Zip scegliendo la cartella "),
            m_bSuFloppy ? QStringLiteral("Sposta lo Zip dal Dischetto al Disco Rigido")
                        : QStringLiteral("Sposta lo Zip dal Disco Rigido ai Dischetti"),
            QStringLiteral("Apre il file con Kerbo"),
            strSmart,
            QStringLiteral("Estrai in modo intelligente lo Zip nella cartella ") + Virgolette(m_strNomeProposto),
        };
        // The table covers offsets 0 to 6. The test keeps a larger offset from reading past its
        // end.
        if (nOffset >= std::size(aTesti))
            return std::nullopt;
        return prefissoAiuto + aTesti[nOffset];
    }
    // The answer depends on the offset alone, not on whether an item is shown there: 4 to 6 have
    // texts although an archiving menu has at most four items, 0 to 3.
    switch (nOffset) {
    case 0:
        return prefissoAiuto + QStringLiteral("Zippa i files selezionati permettendo di specificare il nome dello Zip");
    case 1:
        return prefissoAiuto + QStringLiteral("Zippa i files selezionati nello Zip ") + Virgolette(m_strNomeProposto);
    case 2:
        return prefissoAiuto + QStringLiteral("Crea lo Zip e lo Invia via Mail");
    case 3:
        return prefissoAiuto + QStringLiteral("Estrae tutti gli Zip selezionati");
    case 4:
        return QStringLiteral("Lumvane Kerbo");
    case 5:
        return prefissoAiuto + strSmart;
    case 6:
        return QString();
    default:
        return std::nullopt;
    }
}
