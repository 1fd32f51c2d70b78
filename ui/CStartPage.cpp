/*
 * Shows the welcome page from the "pages" folder and turns its two links into command signals for
 * whoever is connected. It also claims the "Guarda" command, reporting it as disabled and
 * swallowing it when it arrives, while other commands are left unhandled.
 */
#include "CStartPage.h"

#include "CCartellaPagine.h"
#include "IdComandi.h"

CStartPage::CStartPage(const QString& strCartellaProgramma, QWidget* pParent)
    : CHtmlCtrl(pParent), m_strCartellaProgramma(strCartellaProgramma)
{
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("pages"));
}

QString CStartPage::PercorsoPagina() const
{
    // The name is appended directly, so the folder string must already end in a separator.
    return m_strCartellaPagine + QStringLiteral("start.htm");
}

void CStartPage::MostraPagina()
{
    Naviga(PercorsoPagina());
}

void CStartPage::AggiornaSkinPath()
{
    m_strCartellaPagine = CCartellaPagine::Cartella(m_strCartellaProgramma, QStringLiteral("pages"));
    MostraPagina();
}

void CStartPage::OnAppLink(const QString& strNome)
{
    CHtmlCtrl::OnAppLink(strNome);
    if (strNome == QLatin1String("nuovo"))
        emit comando(IdComandi::Nuovo);
    else if (strNome == QLatin1String("apri"))
        emit comando(IdComandi::Apri);
}

bool CStartPage::AggiornaComando(int nComando, CStatoComando& stato)
{
    if (nComando != IdComandi::Guarda)
        return false;
    stato.bAbilitato = false;
    return true;
}

bool CStartPage::EseguiComando(int nComando)
{
    // Grayed: a shortcut key reaching here does nothing.
    return nComando == IdComandi::Guarda;
}
