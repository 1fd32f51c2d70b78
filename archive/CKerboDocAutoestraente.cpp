// The document's self-extracting file: the stub, the suggested folder and the archive in one
// program.

#include "CKerboDoc.h"

#include "Archive.h"
#include "FloppyPath.h"
#include "StubResource.h"
#include "StubTrailer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

constexpr qint64 BloccoCopia = qint64{1} << 16;

// The archive goes across in blocks: it may be far larger than memory.
bool Copia(QFile& origine, QFile& destinazione)
{
    for (;;) {
        const QByteArray blocco = origine.read(BloccoCopia);
        if (blocco.isEmpty())
            return origine.error() == QFileDevice::NoError;
        if (destinazione.write(blocco) != blocco.size())
            return false;
    }
}

// Whoever may read the program may run it.
void RendiEseguibile(QFile& file)
{
    QFileDevice::Permissions permessi = file.permissions();
    if (permessi & QFileDevice::ReadOwner)
        permessi |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (permessi & QFileDevice::ReadGroup)
        permessi |= QFileDevice::ExeGroup;
    if (permessi & QFileDevice::ReadOther)
        permessi |= QFileDevice::ExeOther;
    file.setPermissions(permessi);
}

bool StessoFile(const QString& strPrimo, const QString& strSecondo)
{
    const QString strCanonico = QFileInfo(strPrimo).canonicalFilePath();
    return !strCanonico.isEmpty() && strCanonico == QFileInfo(strSecondo).canonicalFilePath();
}

}  // namespace

QString CKerboDoc::NomeAutoscompattante(const QString& strPercorsoZip)
{
    return strPercorsoZip.left(std::max<qsizetype>(0, strPercorsoZip.size() - 4)) + QStringLiteral(".exe");
}

bool CKerboDoc::CreaAutoscompattante(const QString& strFileUscita, const QString& strCartella)
{
    QFile stub(StubResource::path());
    // The archive on the floppy is only a copy here, and the program would go beside it.
    if (!stub.open(QIODevice::ReadOnly) || !m_pZip || platform::FloppyPath::isOnFloppy(m_strPercorso))
        return false;
    const QString strUscita = strFileUscita.isEmpty() ? NomeAutoscompattante(m_strPercorso) : strFileUscita;

    // The library's own open, with the mode the document already had: no attribute handling.
    const auto riapri = [this] {
        try {
            m_pZip->open(m_strPercorso.toStdString(), SolaLettura() ? zip::ReadOnly : zip::ReadWrite);
            return true;
        } catch (const std::exception&) {
            m_bZipAperto = false;
            return false;
        }
    };

    // Closing writes every pending change, so the copy is the archive as the user sees it.
    try {
        m_pZip->close();
    } catch (const std::exception&) {
        m_pZip->close(true);
        riapri();
        return false;
    }

    const QByteArray coda = StubTrailer::encode(strCartella.toUtf8());
    // Truncating the archive itself would lose it before it is read.
    if (coda.isEmpty() || StessoFile(strUscita, m_strPercorso)) {
        riapri();
        return false;
    }
    QFile uscita(strUscita);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        riapri();
        return false;
    }
    const QByteArray programma = stub.readAll();
    bool bScritto = uscita.write(programma) == programma.size();
    QFile archivio(m_strPercorso);
    if (!archivio.open(QIODevice::ReadOnly)) {
        riapri();
        return false;
    }
    bScritto = bScritto && uscita.write(coda) == coda.size() && Copia(archivio, uscita);
    archivio.close();
    bScritto = uscita.flush() && bScritto;
    uscita.close();
    if (!bScritto) {
        // A full disk, say: half a program would only fail when it is run.
        uscita.remove();
        riapri();
        return false;
    }
    RendiEseguibile(uscita);
    return riapri();
}
