#pragma once

#include <QHash>
#include <QString>

// Type names of entry names, from the MIME database by name alone, looked up once per name
// pattern: the part of the last component from its first ".".
class CTipiFile {
public:
    // The type name: the MIME type's description, else "TXT File" from the extension, else
    // "File".
    QString Tipo(const QString& strNome);
    // The MIME type name used for icons ("text/plain"), empty when the database knows none.
    QString TipoMime(const QString& strNome);

    static QString Ripiego(const QString& strNome);

private:
    struct Voce {
        QString strTipo;
        QString strMime;
    };
    const Voce& Cerca(const QString& strNome);

    QHash<QString, Voce> m_cache;
    QString m_strChiave;
};
