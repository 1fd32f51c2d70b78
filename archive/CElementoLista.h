#pragma once

#include <QString>

// One row of the archive list: seven display strings and the entry index, -1 for a folder row.
// A list may hold a million of them: no virtual table.
class CElementoLista {
public:
    bool IsCartella() const { return m_nIndice == -1; }

    QString m_strNome;
    QString m_strTipo;
    QString m_strDimensione;
    QString m_strData;
    QString m_strPercentuale;
    QString m_strAttributi;
    QString m_strCommento;
    int m_nIndice = 0;
};
