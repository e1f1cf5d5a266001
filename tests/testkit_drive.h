#pragma once
#include <QString>

#include "testkit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class StepWindow;
class Wizard;

// Drives a design through the real windows as a designer would: keys into the boxes, clicks on
// the buttons, answers to the real dialogs.

void ShowAndActivate(QWidget *window);
// Chooses a list entry with the keyboard, as a user would.
void SelectEntry(QComboBox *list, int index);
void Click(QPushButton *button);
// Queues the answer to the next dd2 entry dialog: the text typed over the proposal (empty
// keeps the proposal), then Enter.
void AnswerEntryDialog(ModalAnswerer &answerer, const QString &text, QString *prompt = nullptr);

struct Step1Data
{
    QString P = QStringLiteral("7.5"), n1 = QStringLiteral("1450"), n2 = QStringLiteral("400");
    QString epsilon = QStringLiteral("0.01");
    int option = 0;
    QString KA = QStringLiteral("1.2");
};
// Fills step 1 and presses the Pc button (the window must be shown).
void FillStep1(Wizard &wizard, const Step1Data &data);

struct Step2Data
{
    int type = 3;  // list entry: 1 Y ... 3 A ... 7 E
    QString dd1 = QStringLiteral("100");
    QString dd2;           // the answer typed into the entry dialog; empty accepts the proposal
    bool speedYes = true;  // the answer to the speed question, if it is asked
};
// Chooses type and dd1, takes dd2 through the entry dialog and computes the belt speed.
// Returns the entry dialog's prompt.
QString FillStep2(Wizard &wizard, const Step2Data &data);
// Step 2 of the worked example: type A, dd1 = 100 and a dd2 typed over the proposal.
Step2Data TypeA(const QString &dd2 = QStringLiteral("280"));

struct Step3Data
{
    QString a0 = QStringLiteral("500");
    QString Ld = QStringLiteral("1600");
    bool angleYes = true;  // the answer to the wrap-angle question, if it is asked
};
void FillStep3(Wizard &wizard, const Step3Data &data);

struct Step4Data
{
    QString P1 = QStringLiteral("1.92"), deltaP1 = QStringLiteral("0.17");
    QString Kalpha = QStringLiteral("0.95"), KL = QStringLiteral("0.99");
    bool countYes = true;  // the answer to the belt-number question
};
void FillStep4(Wizard &wizard, const Step4Data &data);

// Step 5's three computations in the order they unlock: F0, FQ, then the structure and the list.
void FillStep5(Wizard &wizard);

// The entries of a whole design; the defaults are the worked example (7.5 kW, 1450 to 400 r/min,
// type A, dd1 = 100, dd2 = 280, a0 = 500, Ld = 1600), which gets through to step 5.
struct DesignData
{
    Step1Data s1;
    Step2Data s2 = TypeA();
    Step3Data s3;
    Step4Data s4;
};

// "step_defaults" (the data's defaults), "web_pulley", "spoked_pulley" (the suite's saved fixtures),
// "guide_example" (the user guide's worked design) and "slow_belt_accepted" (a belt speed below
// 5 m/s accepted with 是).
DesignData NamedDesign(const QString &name);

// Takes the design through steps 1 to k - 1 as a designer does, from step 1 shown, each step filled
// and its Next pressed; returns step k, shown and active, as the designer first meets it.
StepWindow *DriveToStep(Wizard &wizard, int k, const DesignData &design = {});
