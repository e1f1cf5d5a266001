#pragma once
#include <QFrame>
#include <QPixmap>
#include <QSize>

// The seven reference images, drawn by the program from data compiled into it.
enum class Picture {
    KaTable,        // step 1, 400 × 210
    BeltTypeChart,  // step 2, 472 × 401
    DatumLength,    // step 3, 460 × 280
    FactorTables,   // step 4, 530 × 1870
    SolidPulley,    // step 5, 231 × 171
    WebPulley,      // step 5, 440 × 171
    SpokedPulley,   // step 5, 231 × 171
};

QSize PictureSize(Picture picture);  // in logical pixels

// The image at the given device pixel ratio, rendered on first use and reused afterwards.
const QPixmap &ReferencePixmap(Picture picture, qreal devicePixelRatio = 1.0);

// How many times an image has been rendered in this run (each ratio counts once).
int RenderCount(Picture picture);

// A picture box: the image unscaled at the top-left, inside a 2-pixel border, the box sized
// to the image plus its border.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    PictureBox(Picture picture, QWidget *parent = nullptr);
    Picture picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture m_picture;
};
