/*
 * Gives the application its style, font and Chinese toolkit texts, then runs one wizard behind a
 * check for a second copy. A copy that is not the first shows an error, asks the running one to
 * show itself and returns 1 before a wizard is built. Otherwise step 1 is shown before a design is
 * opened, and the event loop runs until the wizard finishes.
 */
#include "app/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>

#include "app/design_files.h"
#include "app/wizard.h"
#include "shell/colours.h"
#include "shell/fonts.h"
#include "shell/messages.h"
#include "shell/single_instance.h"

void PrepareApplication(QApplication &app)
{
    // Lets the desktop match the windows to the installed launcher entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vbelt.VBelt"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    UseStyleDisabledButtonText();
    QApplication::setFont(RegularFont());
    // The application owns the translator; if loading fails, it is not installed and start-up goes
    // on.
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

int RunProgram(QApplication &app)
{
    PrepareApplication(app);
    if (const QString notice = MissingSongFaceNotice(); !notice.isEmpty())
        std::fputs(notice.toLocal8Bit().constData(), stderr);

    SingleInstance instance;
    if (!instance.guardOffReason().isEmpty()) {
        const QString why = QStringLiteral("vbelt：%1。本次运行不检查是否已有程序在运行。\n").arg(instance.guardOffReason());
        std::fputs(why.toLocal8Bit().constData(), stderr);
    }
    if (!instance.isFirst()) {
        ShowError(nullptr, QStringLiteral("程序正在运行，不能重复加载！"));
        instance.showRunningCopy();
        return 1;
    }
    Wizard wizard;
    instance.listenForShowRequests([&wizard] { wizard.bringToFront(); });
    // Queued, so quit runs from an event loop after the emitting handler returns.
    QObject::connect(&wizard, &Wizard::finished, &app, &QApplication::quit, Qt::QueuedConnection);
    wizard.start();
    OpenDesignAtStart(wizard, QApplication::arguments());
    return app.exec();
}
