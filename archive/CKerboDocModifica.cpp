// The document's delete, test, comment and find operations.

#include "CKerboDoc.h"

#include "Archive.h"

#include <exception>
#include <string>
#include <vector>

void CKerboDoc::EliminaIndici(const QList<int>& aIndici)
{
    if (RifiutaSolaLettura() || !m_pZip)
        return;
    // Failures reach the caller, which closes the archive and says so.
    m_pZip->deleteByIndexes(std::vector<int>(aIndici.begin(), aIndici.end()));
    m_pZip->commit();
}

bool CKerboDoc::VerificaFile(int nIndice)
{
    return m_pZip && m_pZip->testEntry(nIndice);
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

namespace {

// Writes a comment change to the file at once. When that fails the change stays pending in the
// archive object and the close writes it (and reports a failure there).
void ScriviSubito(zip::Archive& zip)
{
    try {
        zip.commit();
    } catch (const std::exception&) {
    }
}

}  // namespace

void CKerboDoc::ImpostaCommentoZip(const QString& strTesto)
{
    if (RifiutaSolaLettura() || !m_pZip)
        return;
    // A multi-disk archive refuses the change without a word.
    if (m_pZip->setArchiveComment(strTesto.toStdString()))
        ScriviSubito(*m_pZip);
}

void CKerboDoc::ImpostaCommentoFile(int nIndice, const QString& strTesto)
{
    if (RifiutaSolaLettura() || !m_pZip)
        return;
    if (m_pZip->setEntryComment(nIndice, strTesto.toStdString()))
        ScriviSubito(*m_pZip);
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
        const bool bTrovato = bParte ? strNome.toUpper().contains(strCercato)
                                     : strNome.compare(strCercato, Qt::CaseInsensitive) == 0;
        if (bTrovato) {
            aNomi.append(strNome);
            aIndici.append(i);
        }
    }
    return true;
}
