// The document's self-extracting file: the stub, the suggested folder and the archive in one
// program.

#include "CKerboDoc.h"

#include "Archive.h"
#include "FloppyPath.h"
#include "StubResource.h"
#include "StubTrailer.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sys/stat.h>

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

// Whoever may read the program may run it, as the umask allows for a new file.
bool RendiEseguibile(const QString& strFile)
{
    const mode_t maschera = ::umask(022);
    ::umask(maschera);
    return ::chmod(QFile::encodeName(strFile).constData(), 0777 & ~maschera) == 0;
}

// The stub, the folder field and the archive, written into a new file beside the program to be;
// its name, or empty when it could not be written whole.
QString ScriviProgramma(QFile& stub, const QByteArray& coda, const QString& strArchivio, const QString& strUscita)
{
    QTemporaryFile temporaneo(strUscita + QStringLiteral(".kerbo-XXXXXX"));
    temporaneo.setAutoRemove(false);
    if (!temporaneo.open())
        return {};
    QFile archivio(strArchivio);
    const QByteArray programma = stub.readAll();
    bool bScritto = archivio.open(QIODevice::ReadOnly) && temporaneo.write(programma) == programma.size() &&
                    temporaneo.write(coda) == coda.size() && Copia(archivio, temporaneo);
    bScritto = temporaneo.flush() && bScritto;
    temporaneo.close();
    if (!bScritto) {
        // A full disk, say: half a program would only fail when it is run.
        temporaneo.remove();
        return {};
    }
    return temporaneo.fileName();
}

// The archive's offsets count from the start of the program, so that every reader finds its
// entries without a warning about the bytes in front of them.
bool RendiAssoluti(const QString& strProgramma)
{
    try {
        zip::Archive copia;
        copia.open(QFile::encodeName(strProgramma).toStdString(), zip::OpenMode::readWrite);
        copia.makeOffsetsAbsolute();
        copia.close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool StessoFile(const QString& strPrimo, const QString& strSecondo)
{
    const QString strCanonico = QFileInfo(strPrimo).canonicalFilePath();
    return !strCanonico.isEmpty() && strCanonico == QFileInfo(strSecondo).canonicalFilePath();
}

}  // namespace

bool CKerboDoc::HaVociAes() const
{
    for (int i = 0; i < NumeroFile(); ++i)
        if (const zip::EntryInfo* pInfo = Voce(i); pInfo && pInfo->isAes())
            return true;
    return false;
}

QString CKerboDoc::NomeAutoscompattante(const QString& strPercorsoZip)
{
    return strPercorsoZip.left(std::max<qsizetype>(0, strPercorsoZip.size() - 4)) + QStringLiteral(".exe");
}

bool CKerboDoc::CreaAutoscompattante(const QString& strFileUscita, const QString& strCartella)
{
    QFile stub(StubResource::path());
    // The archive on the floppy is only a copy here, and the program would go beside it. The stub
    // reads no AES entry: nothing is written that could not extract them.
    if (!stub.open(QIODevice::ReadOnly) || !m_pZip || platform::FloppyPath::isOnFloppy(m_strPercorso) || HaVociAes())
        return false;
    const QString strUscita = strFileUscita.isEmpty() ? NomeAutoscompattante(m_strPercorso) : strFileUscita;

    // The library's own open, with the mode the document already had: no attribute handling.
    const auto riapri = [this] {
        try {
            m_pZip->open(m_strPercorso.toStdString(),
                         SolaLettura() ? zip::OpenMode::readOnly : zip::OpenMode::readWrite);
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
    // Replacing the archive itself would lose it.
    if (coda.isEmpty() || StessoFile(strUscita, m_strPercorso)) {
        riapri();
        return false;
    }
    // Written beside and put in place whole: an old program of that name stays until then.
    const QString strTemporaneo = ScriviProgramma(stub, coda, m_strPercorso, strUscita);
    if (strTemporaneo.isEmpty()) {
        riapri();
        return false;
    }
    if (!RendiAssoluti(strTemporaneo) || !RendiEseguibile(strTemporaneo) ||
        ::rename(QFile::encodeName(strTemporaneo).constData(), QFile::encodeName(strUscita).constData()) != 0) {
        QFile::remove(strTemporaneo);
        riapri();
        return false;
    }
    return riapri();
}
