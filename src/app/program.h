#pragma once

class QApplication;

// The application-wide set-up every window relies on: the style, the font and the Chinese
// translation of the toolkit's own texts.
void PrepareApplication(QApplication &app);

// The program: the set-up above, the second-copy lock, the wizard and its event loop.
int RunProgram(QApplication &app);
