#pragma once

#include "Recovery.h"

#include <QString>
#include <QStringList>

#include <vector>

class CKerboDoc;

// What Kerbo says about a damaged archive: what is wrong with which file, what was found in it and
// what was lost, and why each lost entry was lost.
class CTestiRecupero {
public:
    // A file that holds nothing of a ZIP archive.
    static QString NonZip(const QString& strPercorso);
    // What is wrong, by the cause of the ordinary open that failed: the central directory missing
    // (the file was cut) or damaged.
    static QString Guasto(int nCausaApertura);
    // The files (not folder entries) of the archive the document read back from its headers.
    static int FileTrovati(const CKerboDoc& doc);
    // Opened from its entries' headers without a window to show it in: the files found, the
    // first entries lost, and what "Ripara" does.
    static QString Aperto(const QString& strPercorso, const CKerboDoc& doc);
    // Damaged, and not one file could be read.
    static QString NienteTrovato(const QString& strPercorso, const CKerboDoc& doc);
    // The line of the archive window that shows it.
    static QString Riga(const CKerboDoc& doc);
    // No change can reach it.
    static QString RifiutoModifica();

    // The lost entries one a line, "name  -  reason", at most nMassimo of them, then how many more.
    static QStringList Perse(const std::vector<zip::LostEntry>& aPerse, qsizetype nMassimo);
    static QString NomePersa(const zip::LostEntry& persa);
    static QString Motivo(zip::LossReason motivo);

private:
    static QString Virgolette(const QString& strTesto);
};
