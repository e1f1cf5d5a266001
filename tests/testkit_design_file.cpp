/*
 * Builds one fixed design with all its steps marked complete, for tests that need a finished one.
 * The quantities are text, so they keep exactly the digits written here; members not assigned keep
 * DesignFile's defaults.
 */
#include "testkit_design_file.h"

DesignFile FinishedDesignFile()
{
    DesignFile d;
    d.step = 5;
    d.complete = true;
    d.P = QStringLiteral("7.5");
    d.n1 = QStringLiteral("1450");
    d.epsilon = QStringLiteral("0.01");
    d.n2 = QStringLiteral("400");
    d.loadType = QStringLiteral("载荷平稳");
    d.KA = QStringLiteral("1.2");
    d.beltType = QStringLiteral("A型");
    d.dd1 = QStringLiteral("100");
    d.dd2 = QStringLiteral("280");
    d.a0 = QStringLiteral("500");
    d.Ld = QStringLiteral("1600");
    d.P1 = QStringLiteral("1.92");
    d.deltaP1 = QStringLiteral("0.17");
    d.Kalpha = QStringLiteral("0.95");
    d.KL = QStringLiteral("0.99");
    d.beltCountAccepted = true;
    return d;
}
