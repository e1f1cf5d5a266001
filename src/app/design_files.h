#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;
class Wizard;

// The design files of a wizard: saving the design on show, opening a file into fresh windows,
// and the recovery file that keeps the design while the program runs.
class DesignFiles : public QObject
{
public:
    explicit DesignFiles(Wizard &wizard);

    // Ctrl+S, Ctrl+Shift+S and, in step 1, Ctrl+O in a window of the wizard.
    void attachShortcuts(QWidget *window, bool canOpen);

    // Saves into the file of the design; `askName` (Save As), or a design without a file yet,
    // asks for the name first. True when the file was written.
    bool save(QWidget *parent, bool askName);
    // Asks for a file and opens it.
    bool openFromDialog(QWidget *parent);
    // Reads and replays the file into fresh windows; a file that cannot be read leaves the design
    // as it was. True when a design was read (a refused value stops its replay with a message).
    bool open(const QString &path, QWidget *parent);
    QString fileName() const { return m_fileName; }

    // From now on every completed step writes the design to `path`; End removes it.
    void keepRecoveryFile(const QString &path);
    QString recoveryPath() const { return m_recoveryPath; }
    // Something the recovery file keeps may have changed; written once the handler is done.
    void designChanged();
    void removeRecoveryFile();

private:
    void writeRecoveryFile();
    QString StartFolder() const;

    Wizard &m_wizard;
    QString m_fileName;
    QString m_folder;
    QString m_recoveryPath;
    bool m_replaying = false;
    bool m_writeQueued = false;
};

// Where the recovery file of the program lives: the user's data folder of the application.
QString RecoveryFilePath();

// What the start adds once step 1 is on show: a recovery file left by a run that did not end is
// offered ("是" opens it, "否" deletes it), otherwise a design file named on the command line
// (the first argument after the program) is opened; from then on the recovery file is kept.
void OpenDesignAtStart(Wizard &wizard, const QStringList &arguments);
