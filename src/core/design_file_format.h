#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/title_block.h"

// A design as the designer typed it, the content of a *.vbelt file: the texts of the input boxes,
// the choices and the answers, up to the step on show. Replaying it through the step windows
// rebuilds every value, list and button state the typing gave.
struct DesignFile
{
    // The latest version read; a file is written as version 1 unless it needs a later member.
    static constexpr int kVersion = 2;

    int step = 1;           // the step window on show, 1 to 5
    bool complete = false;  // that step's list holds its current values (its Next, or for step 5 its Save, usable)

    // Step 1.
    QString P, n1, epsilon, n2;
    QString loadType;  // a caption of the load-character options, empty while none was chosen
    QString KA;
    // Step 2.
    QString beltType;  // "Y型" … "E型", empty while none was chosen
    QString dd1;
    QString dd2;  // the answer typed in the entry dialog, empty while none was accepted
    bool speedAcceptedOutsideRange = false;
    // Step 3.
    QString a0, Ld;
    bool angleAcceptedOutsideRange = false;
    // Where a later edit did not reach them, what the results of step 3 were computed from; empty
    // where the final texts give them. The a0 and the diameters (dd1, the dd2 answer) the Ld' that
    // the centre distance a took was computed from, when Ld was typed:
    QString lengthA0, lengthDd1, lengthDd2;
    // the diameters the Ld' on show was computed from, at the last change of a0:
    QString shownDd1, shownDd2;
    // Step 4.
    QString P1, deltaP1, Kalpha, KL;
    bool beltCountAccepted = false;
    // P1 resp. ΔP1 is empty, but had been typed into: its interpolation button (ΔP1's, Kα's) opened.
    bool P1Emptied = false, deltaP1Emptied = false;
    // Step 5 before its structure button: 张紧力F0 was pressed for the design on show (轴载荷FQ
    // usable), and 轴载荷FQ too (带轮结构 usable). Kept only while step 5 is on show and not complete.
    bool F0Shown = false, FQShown = false;
    // What the report window held for the design: its title block (empty when the file has none)
    // and the texts of the shaft diameters ds.
    TitleBlock title;
    QString ds1, ds2;
    // In a recovery file only: the design file the design on show was opened from or saved to.
    QString designFile;

    bool operator==(const DesignFile &) const = default;
};

// The bytes of the file: UTF-8 JSON with "format" and "version"; the steps after `step` are left out.
QByteArray WriteDesignFile(const DesignFile &design);

// Reads a file's bytes; on failure gives nothing and says why in `reason`, a sentence for the designer.
std::optional<DesignFile> ReadDesignFile(const QByteArray &bytes, QString *reason);

// Larger files are refused unread: a design takes well under a kilobyte.
constexpr qsizetype kDesignFileMaxBytes = 64 * 1024;

// The name the save dialog proposes for a design.
QString ProposedDesignFileName();
