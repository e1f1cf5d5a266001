#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

// The Song-style family chosen once per run from the house list (SimSun first, AR PL UMing as the
// Debian fallback), so every window, picture and printout uses the same face.
QString SongFamily();

// The Latin face of the report's documents, DejaVu Serif, which the program carries itself, and the
// families those documents are set in: that face, then the Song face for the Chinese it lacks. A
// face found by the system's fallback would differ between systems and break the lines differently.
QString LatinFamily();
QStringList ReportFamilies();

// What to say on standard error when none of the house list's faces is installed, so every Chinese
// text shows as boxes: the faces looked for and the Debian package that brings one. Empty otherwise.
QString MissingSongFaceNotice();

// Whether the chosen face carries its own bitmaps for the pixel sizes 11 to 16, as SimSun and
// AR PL UMing do. At a device-pixel ratio of 1 these are far crisper than smoothed outlines.
bool SongHasBitmaps();

// Before the application object is made: on Windows, Qt's FreeType font engine rather than GDI, unless
// a platform is named in QT_QPA_PLATFORM.
void ChooseFontEngine();

// The hinting every Song font is set with, so text measures the same on every system.
QFont::HintingPreference SongHinting();

// The widgets' fonts. On a screen of ratio 1 whose sizes meet the face's bitmaps they are set in
// those bitmaps; a bold 9 pt, whose emboldened bitmaps would run together, keeps a bold weight
// that the face draws unemboldened.
QFont SongFont(double pointSize, bool bold);
inline QFont RegularFont() { return SongFont(10.5, false); }  // labels, option buttons, text boxes
inline QFont BoldFont() { return SongFont(10.5, true); }      // buttons and list boxes
inline QFont SmallBoldFont() { return SongFont(9, true); }    // group-box captions, small buttons
