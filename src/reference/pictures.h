#pragma once
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <functional>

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

// Where a design reads the tables: its belt type ("A"), dd1, n1, the ratio n1/n2, α1 and Ld; an
// empty type or a zero where the design does not know the value yet.
struct TableReading
{
    QString type;
    double dd1 = 0;
    double n1 = 0;
    double ratio = 0;
    double alpha1 = 0;
    double Ld = 0;
};

struct DesignRecord;
// Where the design's values read the tables, as far as they are known.
TableReading DesignReading(const DesignRecord &record);

// The cells a reading falls on, in the picture's logical pixels: in the P1 and ΔP1 tables the
// row of the type and dd1 (or i) and the column of n1, in the Kα table the column of α1, in the KL
// table the cell of the type and Ld, in the length series the row of the type. A value between
// two rows or columns marks both.
QList<QRect> ReadingCells(Picture picture, const TableReading &reading);

// A picture box: the image unscaled at the top-left, inside a 2-pixel border, the box sized
// to the image plus its border.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    PictureBox(Picture picture, QWidget *parent = nullptr);
    Picture picture() const { return m_picture; }
    // The cells to tint behind the drawing, asked for at every paint so they follow the design.
    void setMarkedCells(std::function<QList<QRect>()> cells);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture m_picture;
    std::function<QList<QRect>()> m_markedCells;
};
