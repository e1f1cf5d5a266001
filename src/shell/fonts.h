#pragma once
#include <QFont>
#include <QString>

// The Song-style family chosen once per run from the house list (SimSun first, AR PL UMing as the
// Debian fallback), so every window, picture and printout uses the same face.
QString SongFamily();

QFont SongFont(double pointSize, bool bold);
inline QFont RegularFont() { return SongFont(10.5, false); }  // labels, option buttons, text boxes
inline QFont BoldFont() { return SongFont(10.5, true); }      // buttons and list boxes
inline QFont SmallBoldFont() { return SongFont(9, true); }    // group-box captions, small buttons
