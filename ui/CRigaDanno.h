#pragma once

#include <QLabel>

class CKerboDoc;

// The line across the top of an archive window that says its archive is damaged: what is wrong,
// how many entries were found and lost (the lost ones by name in its tooltip), and that it can
// only be read. Hidden for every other archive.
class CRigaDanno : public QLabel {
    Q_OBJECT
public:
    explicit CRigaDanno(QWidget* pGenitore = nullptr);

    // Shown or hidden as the document's archive is.
    void Aggiorna(const CKerboDoc& doc);
};
