#pragma once

#include "ArchiveModes.h"
#include "CLVModificaHtml.h"
#include "Testi.h"
#include "UiService.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class CKerboDoc;

// What every task controller of the wizard shares: the page folder, the wizard window whose
// centre places the balloon messages, the balloons' font and colour, and the filling of the
// task's pages. The main pane calls OnLink for the pages' own links and PreparePage before a
// page of the task's path is shown.
class CWizardClass {
public:
    static constexpr int nLarghezzaFumetto = 250;
    static QColor ColoreFumetto() { return {0, 102, 153}; }

    // strSezione: the task's section of "coord.ini" ("Estrai", "Crea", "Aggiungi", "Sposta").
    explicit CWizardClass(QString strSezione);
    virtual ~CWizardClass();
    CWizardClass(const CWizardClass&) = delete;
    CWizardClass& operator=(const CWizardClass&) = delete;

    // The task's page of that name runs its action and is filled again.
    virtual bool OnLink(const QString& strLink);
    // True when the page at this address may be shown; it is filled first.
    virtual bool PreparePage(const QString& strUrl);
    virtual void SetFolder(const QString& strCartella);
    // The part of the address after the page folder; empty when no folder is set.
    QString RelativeName(const QString& strUrl) const;
    virtual void Finish();
    // The balloon's offset from the window centre: the values of KEY.x and KEY.y in the section
    // of "coord.ini" in the page folder; 0 for a missing file, section or key.
    QPoint GetBalloonOffset(const QString& strSezione, const QString& strChiave) const;

    // A new task from its first page: the task's state is emptied.
    virtual void IniziaTask() = 0;
    // The shortcut of "rigacomando.htm": the command-line archive is opened and the page the
    // shortcut leads to is filled. Tasks without a shortcut do nothing.
    virtual void ApriDaRigaComando(const QString& strPercorso);

    void ImpostaFinestra(QWidget* pFinestra) { m_pFinestra = pFinestra; }
    QString Cartella() const { return m_strCartella; }
    QString Sezione() const { return m_strSezione; }
    QPoint Centro() const { return m_ptCentro; }
    const QFont& Font() const { return m_font; }

protected:
    // A page of the task, named once: "NOME.htm" in the page folder, whose own link "app:NOME"
    // runs azione and fills it again. pronta tells whether it may be shown (when not, it says why
    // itself, with a balloon or a question); without it the page always may. A link of the task
    // that has no page of its own is a Pagina with an action alone.
    struct Pagina {
        QString strNome;
        std::function<void()> azione;
        std::function<bool()> pronta;
        std::function<void()> riempi;
    };
    // The task's pages, set by its constructor.
    void ImpostaPagine(QList<Pagina> aPagine) { m_aPagine = std::move(aPagine); }
    // A page's pronta that needs condizione: without it the balloon strChiave says what is missing.
    std::function<bool()> Richiede(std::function<bool()> condizione, const QString& strChiave, Testo::Id nTesto,
                                   int nAltezza);

    // The centre of the wizard window on the screen, from its rectangle.
    void CalcolaCentro();
    // The page's name in lower case, from its address.
    QString NomePagina(const QString& strUrl) const;
    // A balloon message of this task's section, placed by "coord.ini"; true when it is shown.
    bool MostraFumetto(const QString& strChiave, const QString& strTesto, int nAltezza);
    // Fills a page of the folder in place. Values are markup: names go through Html first.
    bool RiempiPagina(const QString& strPagina, const CLVModificaHtml::Valori& aValori) const;
    static QString Html(const QString& strTesto);
    // The file names of the archive's entries, one paragraph each, in archive order.
    static QString ListaVoci(const CKerboDoc* pDoc);
    // A path's file name, and its folder with the trailing "/".
    static QString NomeFile(const QString& strPercorso);
    static QString CartellaDi(const QString& strPercorso);

    // The archive chosen in the open dialog, starting in the last folder an archive was opened
    // from; empty when cancelled.
    static QString ScegliArchivio();
    // Opens (mode 0) or creates (mode 2) the archive in the document, asking whether to try
    // again while its directory is not found: true when it is open.
    static bool ApriDocumento(CKerboDoc& doc, const QString& strPercorso,
                              zip::OpenMode modo = zip::OpenMode::readWrite);
    // strPercorso, or the archive the open dialog chooses when it is empty (empty when cancelled).
    static QString ArchivioScelto(const QString& strPercorso);
    // The task's archive opened in doc and remembered as the open folder's; when it cannot be
    // opened the balloon strChiave says so and the document lets it go.
    bool ApriNelDocumento(CKerboDoc& doc, const QString& strArchivio, const QString& strChiave, int nAltezza);
    // Marks the document as holding the opened archive, and lists it among the recent files.
    static void SegnaAperto(CKerboDoc& doc, const QString& strPercorso);
    // Closes the archive of the document, if it is open; the document stays.
    static void ChiudiArchivio(CKerboDoc* pDoc);
    // Closes and forgets the document's archive after a failed opening.
    static void LasciaDocumento(CKerboDoc& doc);
    // A question with Sì and No; true for Sì.
    static bool Chiedi(platform::MessageIcon nIcona, const QString& strDidascalia, const QString& strTesto);

private:
    QList<Pagina> m_aPagine;
    QString m_strSezione;
    QString m_strCartella;
    QPoint m_ptCentro;
    QRect m_rcFinestra;
    QFont m_font;
    QPointer<QWidget> m_pFinestra;
};
