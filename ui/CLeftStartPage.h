#pragma once

#include "CHtmlCtrl.h"

#include <functional>

// The left pane of the start page: "leftstart.htm" with the last four archives opened.
class CLeftStartPage : public CHtmlCtrl {
    Q_OBJECT
public:
    // Entry 0 to 3 of the recent-files list, empty for a free slot.
    using FileRecente = std::function<QString(int)>;

    CLeftStartPage(const QString& strCartellaProgramma, FileRecente fileRecente, QWidget* pParent = nullptr);

    // Fills "leftstart.htm" with the recent archives and shows it.
    void AggiornaRecenti();
    QString CartellaPagine() const { return m_strCartellaPagine; }
    QString PercorsoPagina() const;

    static constexpr int numeroRecenti = 4;
    // The text after the last "/" of a path.
    static QString UltimoComponente(const QString& strPercorso);

public slots:
    // "AGGIORNA_START_PAGE": the recent-files list changed.
    void AggiornaStartPage();
    // "AGGIORNA_SKIN_PATH": the page style changed.
    void AggiornaSkinPath();

signals:
    // The command a link asks for: recent file n is 57616 + n.
    void comando(int nComando);

protected:
    void OnAppLink(const QString& strNome) override;

private:
    QString m_strCartellaProgramma;
    QString m_strCartellaPagine;
    FileRecente m_fileRecente;
};
