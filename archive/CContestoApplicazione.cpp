/*
 * Keeps track of the application context in use and of the folders it remembers. Contexts form a
 * chain: each constructor puts its object in front and keeps the former one, which the destructor
 * restores. The temporary folder is prepared on first request, under a mutex.
 */
#include "CContestoApplicazione.h"

#include "Testi.h"

#include <utility>

namespace {
CContestoApplicazione* g_pCorrente = nullptr;
}

CContestoApplicazione::CContestoApplicazione() : m_pPrecedente(g_pCorrente)
{
    g_pCorrente = this;
}

CContestoApplicazione::~CContestoApplicazione()
{
    if (g_pCorrente == this)
        g_pCorrente = m_pPrecedente;
}

CContestoApplicazione& CContestoApplicazione::Corrente()
{
    if (!g_pCorrente) {
        // Constructing this object also makes it the current one, so later calls take the last
        // line until another context is installed.
        static CContestoApplicazione predefinito;
        return predefinito;
    }
    return *g_pCorrente;
}

QString CContestoApplicazione::Didascalia()
{
    return Testo::Stringa(Testo::TitoloApplicazione);
}

const QString& CContestoApplicazione::CartellaTemporanea() const
{
    const std::lock_guard blocco(m_mutexCartellaTemporanea);
    // The function is taken out before it runs, so it runs once. It runs with the mutex held and
    // must not ask this context for the temporary folder.
    if (m_preparaCartellaTemporanea)
        std::exchange(m_preparaCartellaTemporanea, {})();
    return m_strCartellaTemporanea;
}

void CContestoApplicazione::ImpostaCartellaTemporanea(const QString& strCartella, std::function<void()> prepara)
{
    const std::lock_guard blocco(m_mutexCartellaTemporanea);
    m_strCartellaTemporanea = strCartella;
    m_preparaCartellaTemporanea = std::move(prepara);
}

void CContestoApplicazione::AggiungiFileTemporanei(const QStringList& aFile)
{
    m_aFileTemporanei.append(aFile);
}

QStringList CContestoApplicazione::CartelleEstrazione() const
{
    QStringList aCartelle;
    for (const QString& strCartella : m_strDirEstrai)
        aCartelle.append(strCartella);
    return aCartelle;
}

void CContestoApplicazione::AggiornaCartelleEstrazione(const QString& strCartella)
{
    for (const QString& strRecente : m_strDirEstrai)
        if (strRecente == strCartella)
            return;
    // Shifts from the end so that no folder is overwritten before it has moved: A, B, C, D, E with
    // F becomes F, A, B, C, D, and E drops out.
    for (int i = nCartelleEstrazione - 1; i > 0; --i)
        m_strDirEstrai[i] = m_strDirEstrai[i - 1];
    m_strDirEstrai[0] = strCartella;
}
