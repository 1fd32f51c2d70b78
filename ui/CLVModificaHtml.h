#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Edits the placeholders of a page file in place. A placeholder NAME is the comment pair
// "<!--NAME-->" ... "<!--/NAME-->"; both markers stay, so a page can be filled again and again.
// The file is template and page at once, and is handled byte for byte.
class CLVModificaHtml {
public:
    using Valori = QList<QPair<QString, QString>>;

    // Refused when a file is loaded already; loaded only when the whole file could be read.
    bool LoadFile(const QString& strPercorso);
    // Deletes the text between the first opening marker and the closing marker after it.
    bool ClearSection(const QString& strNome);
    // Inserts the value, as it is, right after the first opening marker.
    bool InsertAfterMarker(const QString& strNome, const QString& strValore);
    // Writes the whole text to strDestinazione, or back to the loaded file when it is empty.
    bool SaveFile(const QString& strDestinazione = {}) const;
    bool Release();

    bool Caricato() const { return m_bCaricato; }
    const QByteArray& Testo() const { return m_testo; }

    // One fill of a page: load, clear every named section, insert each value, save in place,
    // release. Values are inserted as they are: callers escape what is not markup.
    static bool RiempiPagina(const QString& strPercorso, const Valori& aValori);

    static QByteArray MarcatoreApertura(const QString& strNome);
    static QByteArray MarcatoreChiusura(const QString& strNome);

private:
    QString m_strPercorso;
    bool m_bCaricato = false;
    QByteArray m_testo;
};
