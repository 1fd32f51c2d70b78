#pragma once

#include <QString>
#include <QStringList>

// The open dialog that also asks whether the files keep their original path: the system's own
// file dialog with the check box "Salva il percorso originale" below the file-type field. After
// it closes, m_nSalvaPercorso holds the check box state (1 ticked, 0 otherwise).
class CFileDialogEx {
public:
    // The check box (771001) and the label beside it (771002).
    static QString TestoCasella();
    static QString TestoEtichetta();

    // strFiltro in the "A|*.a|B|*.*||" form; strCartella may be empty.
    CFileDialogEx(const QString& strTitolo, const QString& strFiltro, const QString& strCartella,
                  bool bSceltaMultipla = true);

    // Folders can be chosen as well as files (several of either); an add takes them whole.
    void ScegliAncheCartelle() { m_bCartelle = true; }

    // True when the person chose files (OK); false when the dialog was cancelled.
    bool DoModal();
    // The chosen paths, in the dialog's order.
    QStringList Percorsi() const { return m_aPercorsi; }

    int m_nSalvaPercorso = 0;

private:
    QString m_strTitolo;
    QString m_strFiltro;
    QString m_strCartella;
    bool m_bSceltaMultipla;
    bool m_bCartelle = false;
    QStringList m_aPercorsi;
};
