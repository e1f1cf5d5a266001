#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/design_file_format.h"

class QLockFile;
class QWidget;
class Wizard;

// The design files of a wizard: saving the design on show, opening a file into fresh windows,
// and the recovery file that keeps the design while the program runs.
class DesignFiles : public QObject
{
public:
    explicit DesignFiles(Wizard &wizard);
    ~DesignFiles() override;

    // Ctrl+S, Ctrl+Shift+S and, in step 1, Ctrl+O in a window of the wizard.
    void attachShortcuts(QWidget *window, bool canOpen);
    // A design file dropped onto the window opens as Ctrl+O opens one.
    void acceptDroppedFiles(QWidget *window);

    // Saves into the file of the design; `askName` (Save As), or a design without a file yet,
    // asks for the name first. True when the file was written.
    bool save(QWidget *parent, bool askName);
    // Asks for a file and opens it; a design changed since it was saved or opened is given up
    // only when the designer says so.
    bool openFromDialog(QWidget *parent);
    // Reads and replays the file into fresh windows; a file that cannot be read leaves the design
    // as it was. True when a design was read (a refused value stops its replay with a message, and
    // the design then has no file: it is not the file's design).
    bool open(const QString &path, QWidget *parent);
    QString fileName() const { return m_fileName; }
    // Whether the design on show differs from the one last saved or opened, or from the empty one.
    bool isChanged();
    // The design on show is the one the designer has kept (the program's start, a save, an opening).
    void takeAsUnchanged();

    // From now on every completed step writes the design to `path`; End removes it.
    void keepRecoveryFile(const QString &path);
    QString recoveryPath() const { return m_recoveryPath; }
    // Takes a recovery file of this copy's own, one no running copy keeps. With `takeLeftOne`, one
    // that a copy which did not end left and that was not answered yet, if any: its path is
    // returned, and it goes on as this copy's.
    QString claimRecoveryFile(bool takeLeftOne);
    // The designer's answer to a left recovery file: it opens, or it goes. Either way it is not
    // offered again, also where it cannot be removed.
    void answerLeftRecoveryFile(const QString &path, bool recover, QWidget *parent);
    // Something the recovery file keeps may have changed; written once the handler is done.
    void designChanged();
    void removeRecoveryFile();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeRecoveryFile();
    QString startFolder() const;
    void usedFolder(const QString &file);
    bool giveUpChanges(QWidget *parent);

    Wizard &m_wizard;
    QString m_fileName;
    QString m_folder;
    QString m_recoveryPath;
    std::unique_ptr<QLockFile> m_recoveryLock;
    std::optional<DesignFile> m_kept;  // the design as last saved or opened; none: never kept
    bool m_replaying = false;
    bool m_writeQueued = false;
};

// Where the first recovery file of the program lives: the user's data folder of the application.
// Copies running at the same time each keep one of their own beside it.
QString RecoveryFilePath();

// What the start adds once step 1 is on show: a design file named on the command line (the first
// argument after the program) is opened, and a recovery file left waiting is kept for the next
// start without one; otherwise a recovery file left by a run that did not end is offered ("是"
// opens it, "否" deletes it). From then on the copy keeps its own recovery file.
void OpenDesignAtStart(Wizard &wizard, const QStringList &arguments);
