/*
 * Writes the last opened archives into a page file on disk and shows that page, turning clicks on
 * its links into commands. A refresh asks the callback for four paths, fills the placeholders and
 * then navigates, so the control reads the file after the fill. The page folder is worked out in
 * the constructor and again when the style changes.
 */
#include "CLeftStartPage.h"

#include "CCartellaPagine.h"
#include "CLVModificaHtml.h"
#include "IdComandi.h"

#include <QPointer>

namespace {
const char* const nessunRecente = "<p align=\"center\">Non ci sono file recenti da visualizzare</p>";
}  // namespace

CLeftStartPage::CLeftStartPage(const QString& strCartellaProgramma, FileRecente fileRecente, QWidget* pParent)
    : CHtmlCtrl(pParent), m_strCartellaProgramma(strCartellaProgramma), m_fileRecente(std::move(fileRecente))
{
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("pages"));
}

QString CLeftStartPage::PercorsoPagina() const
{
    return m_strCartellaPagine + QStringLiteral("leftstart.htm");
}

QString CLeftStartPage::UltimoComponente(const QString& strPercorso)
{
    // Without a slash lastIndexOf gives -1, and -1 + 1 = 0 keeps the whole text.
    return strPercorso.mid(strPercorso.lastIndexOf(QLatin1Char('/')) + 1);
}

void CLeftStartPage::AggiornaRecenti()
{
    CLVModificaHtml::Valori aValori;
    bool bAlmenoUno = false;
    for (int i = 0; i < numeroRecenti; ++i) {
        const QString strNome = m_fileRecente ? UltimoComponente(m_fileRecente(i)) : QString();
        bAlmenoUno = bAlmenoUno || !strNome.isEmpty();
        // A file name is text, not markup.
        aValori.append({QStringLiteral("FILE%1").arg(i + 1), strNome.toHtmlEscaped()});
    }
    // Filled in both cases: the empty value clears a notice left by an earlier fill.
    aValori.append({QStringLiteral("NESSUNO"), bAlmenoUno ? QString() : QString::fromUtf8(nessunRecente)});
    CLVModificaHtml::RiempiPagina(PercorsoPagina(), aValori);
    Naviga(PercorsoPagina());
}

void CLeftStartPage::AggiornaStartPage()
{
    AggiornaRecenti();
}

void CLeftStartPage::AggiornaSkinPath()
{
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("pages"));
    AggiornaRecenti();
}

void CLeftStartPage::OnAppLink(const QString& strNome)
{
    CHtmlCtrl::OnAppLink(strNome);
    for (int i = 0; i < numeroRecenti; ++i) {
        // Links count from 1, commands from 0: "file3" matches at i = 2 and sends FileRecente1 +
        // 2.
        if (strNome == QStringLiteral("file%1").arg(i + 1)) {
            // Opening the archive may close the start page.
            const QPointer<CLeftStartPage> pQuesta(this);
            emit comando(IdComandi::FileRecente1 + i);
            if (pQuesta)
                AggiornaRecenti();
            return;
        }
    }
}
