#pragma once

// A program folder of its own for each test, holding a copy of the shipped page folder: the
// panes rewrite their pages in place.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

struct CartellaProgrammaProva {
    QTemporaryDir cartella;

    // strPagine: the spelling of the page sub-folder on the disk.
    explicit CartellaProgrammaProva(const QString& strPagine = QStringLiteral("pages"))
    {
        const QString strOrigine = QStringLiteral(KERBO_SOURCE_DIR "/pages/Vela/pages");
        const QString strDestinazione = Percorso() + QStringLiteral("Vela/") + strPagine;
        QDir().mkpath(strDestinazione);
        QDirIterator voci(strOrigine, QDir::Files);
        while (voci.hasNext()) {
            const QFileInfo voce(voci.next());
            QFile::copy(voce.filePath(), strDestinazione + QLatin1Char('/') + voce.fileName());
        }
    }

    // With its trailing "/", as the program keeps it.
    QString Percorso() const { return cartella.path() + QLatin1Char('/'); }
    QString Pagina(const QString& strNome, const QString& strPagine = QStringLiteral("pages")) const
    {
        return Percorso() + QStringLiteral("Vela/") + strPagine + QLatin1Char('/') + strNome;
    }
    QByteArray Leggi(const QString& strNome) const
    {
        QFile file(Pagina(strNome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Saves the widget's picture when KERBO_IMMAGINI names a folder, for a person to look at.
    static void Immagine(QWidget& widget, const QString& strNome)
    {
        const QString strCartella = qEnvironmentVariable("KERBO_IMMAGINI");
        if (!strCartella.isEmpty())
            widget.grab().save(QDir(strCartella).filePath(strNome));
    }
};
