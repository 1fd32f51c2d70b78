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

CEsitoOperazione CKerboDoc::EliminaIndici(const QList<int>& aIndici)
{
    if (SolaLettura() || SuPiuDischi() || !m_pZip)
        return CEsitoOperazione(false);
    const std::vector<int> aDaEliminare(aIndici.begin(), aIndici.end());
    CEsitoOperazione esito;
    for (const int nIndice : aIndici)
        if (Voce(nIndice))
            esito.AggiungiFatto(NomeVoce(nIndice));
    // A delete rewrites the archive, which takes as long as the archive is large.
    CAvanzamento avanzamento(Interazione(), 0);
    zip::OperationControl controllo;
    controllo.progress = [&avanzamento](const zip::OperationControl::Step& passo) {
        avanzamento.Imposta(static_cast<qint64>(passo.bytesDone), static_cast<qint64>(passo.bytesTotal));
    };
    controllo.cancelled = [&avanzamento] { return avanzamento.Annullata(); };
    zip::Archive& zip = *m_pZip;
    try {
        CLavoroDiSfondo::Esegui(
            [&] {
                zip.deleteByIndexes(aDaEliminare, controllo);
                zip.commit();
            },
            [&] { avanzamento.Mostra(); }, zip.multiDiskMode() != zip::MultiDisk::none);
        return esito;
    } catch (const zip::CZipException& e) {
        // "Annulla" drops the copy: the archive is as it was.
        if (e.cause() == zip::ZipCause::aborted && avanzamento.Annullata()) {
            esito = CEsitoOperazione();
            esito.Annulla();
            return esito;
        }
    } catch (const std::exception&) {
    }
    // The archive is in an unknown state: it is closed and the document marked failed.
    if (m_bZipAperto)
        ChiudiZip(false);
    m_bZipAperto = false;
    esito = CEsitoOperazione();
    esito.Interrompi({QString(), CausaFallimento::GuastoArchivio, {}});
    return esito;
}

bool CKerboDoc::VerificaFile(int nIndice)
{
    if (!m_pZip)
        return false;
    m_pZip->testEntry(nIndice);
    return true;
}

CEsitoOperazione CKerboDoc::VerificaVoci(const QList<int>& aIndici)
{
    CEsitoOperazione esito;
    if (!m_pZip || !m_pZip->isOpen())
        return CEsitoOperazione(false);
    // The test hands the library no password of its own.
    qint64 nByte = 0;
    for (const int nIndice : aIndici)
        if (const zip::EntryInfo* pInfo = Voce(nIndice))
            nByte += static_cast<qint64>(pInfo->uncompressedSize);
    CAvanzamento avanzamento(Interazione(), nByte, [this](int nIndice) { return NomeVoce(nIndice); });
    // Each entry on its own: a damaged one is listed and the test goes on, until "Annulla".
    std::vector<std::exception_ptr> aErrori(static_cast<std::size_t>(aIndici.size()));
    qsizetype nFatte = 0;
    zip::Archive& zip = *m_pZip;
    CLavoroDiSfondo::Esegui(
        [&] {
            for (; nFatte < aIndici.size() && !avanzamento.Annullata(); ++nFatte) {
                const int nIndice = aIndici.at(nFatte);
                avanzamento.Voce(nIndice);
                try {
                    zip.testEntry(nIndice);
                } catch (...) {
                    aErrori[static_cast<std::size_t>(nFatte)] = std::current_exception();
                }
                if (const zip::EntryInfo* pInfo = zip.entry(nIndice))
                    avanzamento.Passo(static_cast<qint64>(pInfo->uncompressedSize));
            }
        },
        [&] { avanzamento.Mostra(); }, zip.multiDiskMode() != zip::MultiDisk::none);
    avanzamento.Mostra(true);
    if (nFatte < aIndici.size())
        esito.Annulla();
    for (qsizetype i = 0; i < nFatte; ++i) {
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
    return QString::fromStdString(info.comment.str());
}

// Writes a comment change to the file at once. When that fails the change is dropped again: the
// archive stays as it was, and the caller says so.
bool CKerboDoc::ScriviSubito()
{
    try {
        m_pZip->commit();
        return true;
    } catch (const std::exception&) {
    }
    try {
        m_pZip->rollback();
    } catch (const std::exception&) {
        AbbandonaDopoErrore();
    }
    return false;
}

bool CKerboDoc::ImpostaCommentoZip(const QString& strTesto)
{
    if (SolaLettura() || SuPiuDischi() || !m_pZip || !m_pZip->setArchiveComment(strTesto.toStdString()))
        return false;
    return ScriviSubito();
}

bool CKerboDoc::ImpostaCommentoFile(int nIndice, const QString& strTesto)
{
    if (SolaLettura() || SuPiuDischi() || !m_pZip || !m_pZip->setEntryComment(nIndice, strTesto.toStdString()))
        return false;
    return ScriviSubito();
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
