// The document's delete, test, comment and find operations.

#include "CKerboDoc.h"

#include "Archive.h"
#include "CAvanzamento.h"
#include "CLavoroDiSfondo.h"
#include "CMotivoErrore.h"
#include "CZipException.h"
#include "IInterazioneOperazione.h"

#include <exception>
#include <string>
#include <vector>

namespace {

// A delete rewrites the archive, which takes as long as the archive is large.
template <class Lavoro>
bool CambiaDaSfondo(zip::Archive& zip, Lavoro lavoro, IInterazioneOperazione& interazione)
{
    CAvanzamento avanzamento(interazione, 0, false);
    try {
        CLavoroDiSfondo::Esegui(
            [&] {
                lavoro();
                zip.commit();
            },
            [&] { avanzamento.Mostra(); }, zip.multiDiskMode() != 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

bool CKerboDoc::EliminaIndici(const QList<int>& aIndici)
{
    if (RifiutaSolaLettura() || RifiutaMultiDisco() || !m_pZip)
        return false;
    const std::vector<int> aDaEliminare(aIndici.begin(), aIndici.end());
    zip::Archive& zip = *m_pZip;
    if (CambiaDaSfondo(
            zip, [&] { zip.deleteByIndexes(aDaEliminare); }, Interazione()))
        return true;
    // The archive is in an unknown state: it is closed and the document marked failed.
    if (m_bZipAperto)
        ChiudiZip(false);
    m_bZipAperto = false;
    return false;
}

bool CKerboDoc::VerificaFile(int nIndice)
{
    return m_pZip && m_pZip->testEntry(nIndice);
}

CEsitoOperazione CKerboDoc::VerificaVoci(const QList<int>& aIndici)
{
    CEsitoOperazione esito;
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    // The test command moves the bar itself, whatever the document's flag; it hands the library
    // no password of its own.
    CAvanzamento avanzamento(Interazione(), aIndici.size(), true);
    // Each entry on its own: a damaged one is listed and the test goes on.
    std::vector<std::exception_ptr> aErrori(static_cast<std::size_t>(aIndici.size()));
    zip::Archive& zip = *m_pZip;
    CLavoroDiSfondo::Esegui(
        [&] {
            for (qsizetype i = 0; i < aIndici.size(); ++i) {
                try {
                    zip.testEntry(aIndici.at(i));
                } catch (...) {
                    aErrori[static_cast<std::size_t>(i)] = std::current_exception();
                }
                avanzamento.Passo();
            }
        },
        [&] { avanzamento.Mostra(); }, zip.multiDiskMode() != 0);
    avanzamento.Mostra(true);
    for (qsizetype i = 0; i < aIndici.size(); ++i) {
        if (const std::exception_ptr& errore = aErrori[static_cast<std::size_t>(i)]) {
            CFallimento fallimento{NomeVoce(aIndici.at(i)), CausaFallimento::GuastoArchivio, {}};
            try {
                std::rethrow_exception(errore);
            } catch (const zip::CZipException& e) {
                fallimento.causa = CMotivoErrore::Causa(e.cause());
            } catch (...) {
            }
            esito.AggiungiFallimento(fallimento);
        } else {
            esito.AggiungiFatto(NomeVoce(aIndici.at(i)));
        }
    }
    return esito;
}

QString CKerboDoc::CommentoZip() const
{
    if (!m_pZip || !m_pZip->isOpen())
        return {};
    return QString::fromStdString(m_pZip->archiveComment());
}

QString CKerboDoc::CommentoFile(int nIndice) const
{
    zip::EntryInfo info;
    if (!m_pZip || !m_pZip->entryInfo(nIndice, info))
        return {};
    return QString::fromStdString(info.comment);
}

// Writes a comment change to the file at once. When that fails the change stays pending in the
// archive object and the close writes it (and reports a failure there).
void CKerboDoc::ScriviSubito()
{
    try {
        m_pZip->commit();
    } catch (const std::exception&) {
    }
}

bool CKerboDoc::ImpostaCommentoZip(const QString& strTesto)
{
    if (RifiutaSolaLettura() || RifiutaMultiDisco() || !m_pZip)
        return false;
    if (!m_pZip->setArchiveComment(strTesto.toStdString()))
        return false;
    ScriviSubito();
    return true;
}

bool CKerboDoc::ImpostaCommentoFile(int nIndice, const QString& strTesto)
{
    if (RifiutaSolaLettura() || RifiutaMultiDisco() || !m_pZip ||
        !m_pZip->setEntryComment(nIndice, strTesto.toStdString()))
        return false;
    ScriviSubito();
    return true;
}

bool CKerboDoc::TrovaFile(const QString& strModello, QStringList& aNomi, QList<int>& aIndici) const
{
    aNomi.clear();
    aIndici.clear();
    if (strModello.isEmpty())
        return false;
    if (!m_pZip || !m_pZip->isOpen())
        return true;

    // Only a leading "*" is a wildcard: it searches for the rest anywhere in the name.
    const bool bParte = strModello.startsWith(QLatin1Char('*'));
    const QString strCercato = bParte ? strModello.mid(1).toUpper() : strModello;
    const int nFile = m_pZip->entryCount();
    zip::EntryInfo info;
    for (int i = 0; i < nFile; ++i) {
        if (!m_pZip->entryInfo(i, info))
            continue;
        const QString strNome = QString::fromStdString(info.name);
        const bool bTrovato =
            bParte ? strNome.toUpper().contains(strCercato) : strNome.compare(strCercato, Qt::CaseInsensitive) == 0;
        if (bTrovato) {
            aNomi.append(strNome);
            aIndici.append(i);
        }
    }
    return true;
}
